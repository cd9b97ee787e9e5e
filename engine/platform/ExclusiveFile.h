#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Creates a new, empty file in folder named "." + stem + "." + <pid>-<n>-<random> + ".tmp",
// exclusively: a file or link already under the name is never opened, let alone written
// through. Returns its descriptor (the name in path), or -1.
int createExclusiveTemporary(const std::filesystem::path& folder, const std::string& stem,
                             std::filesystem::path& path);

// Writes the whole text to fd, through interrupted and partial writes; false on an error.
bool writeAll(int fd, std::string_view text);

// Replaces target with text: written to an exclusive temporary file beside it, flushed, then
// renamed over it, so target is either the old file or the whole new one. The new file gets the
// permission bits mode when it is given (those of a file replaced, say), else 0644 less the
// umask. False with the reason in error.
bool replaceFile(const std::filesystem::path& target, std::string_view text, std::string& error,
                 int mode = -1);

}  // namespace eng
