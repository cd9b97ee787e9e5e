#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace eng {

// Reads a whole file that must be a regular one of at most maxBytes: a folder, a FIFO, a device
// (such as /dev/zero) or a larger file is refused without waiting for a writer and without
// reading on for ever. False with the reason, a few words for a message ("it is a folder"), in
// error.
bool readSmallFile(const std::filesystem::path& path, size_t maxBytes, std::string& text,
                   std::string& error);

}  // namespace eng
