#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/RecordStore.h"

namespace eng {

// Records as files in one folder, "<folder>/<name>.json". A write goes to a temporary file in
// the same folder, is flushed to the disk, and then renamed over the old file, so a crash at
// any moment leaves either the old record or the new one. Record names are the game's own
// identifiers: only letters, digits, "_" and "-" are accepted, so no name can leave the folder.
class FileRecordStore : public RecordStore {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The folder is created on the first write when it is missing. The clock names records
    // moved aside; it defaults to the system clock.
    explicit FileRecordStore(std::filesystem::path folder, Clock clock = {});

    std::optional<std::string> load(const std::string& name) override;
    bool save(const std::string& name, const std::string& text) override;
    // Renames the record to "<name>.corrupt-<UTC time>[-n].json", never over an earlier one.
    bool setAside(const std::string& name) override;

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path recordPath(const std::string& name) const;
    static bool isValidName(const std::string& name);

    // Runs after the temporary file is complete and flushed, just before it replaces the
    // record; lets a test stop a write at its most delicate moment.
    void setBeforeReplaceHook(std::function<void()> hook) { _beforeReplace = std::move(hook); }

  private:
    bool ensureFolder() const;
    void syncFolder() const;

    std::filesystem::path _folder;
    Clock _clock;
    std::function<void()> _beforeReplace;
};

}  // namespace eng
