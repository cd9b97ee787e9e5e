#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/RecordStore.h"

namespace eng {

// Records as files in one folder, "<folder>/<name>.json". A write goes to a temporary file in
// the same folder, is flushed to the disk, and then renamed over the old file, so a crash at
// any moment leaves either the old record or the new one. Record names are the game's own
// identifiers: only letters, digits, "_" and "-" are accepted, so no name can leave the folder.
//
// One store at a time owns a folder: the first to touch it takes an advisory lock (flock) on
// the folder and holds it for its lifetime; a second store on the same folder, in this program
// or another, reads the records but refuses every write (usedElsewhere()). Temporary files are
// made exclusively under names of their own (never through a link someone planted), and only
// regular files of a sane size are read: a FIFO, a device or a huge file is never opened for
// long or read to its end.
class FileRecordStore : public RecordStore {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The folder is created on the first write when it is missing. The clock names records
    // moved aside; it defaults to the system clock.
    explicit FileRecordStore(std::filesystem::path folder, Clock clock = {});
    ~FileRecordStore() override;
    FileRecordStore(const FileRecordStore&) = delete;
    FileRecordStore& operator=(const FileRecordStore&) = delete;

    // A record larger than this is damaged: the game's own records stay far below it.
    static constexpr size_t MAX_RECORD_BYTES = size_t(16) << 20;

    std::optional<std::string> load(const std::string& name) override;
    Loaded read(const std::string& name) override;
    bool save(const std::string& name, const std::string& text) override;
    // Renames the record (whatever kind of file it is, but never a folder) to
    // "<name>.corrupt-<UTC time>[-n].json", never over an earlier one.
    bool setAside(const std::string& name) override;
    bool usedElsewhere() override;

    const std::filesystem::path& folder() const { return _folder; }
    std::filesystem::path recordPath(const std::string& name) const;
    static bool isValidName(const std::string& name);

    // Runs after the temporary file is complete and flushed, just before it replaces the
    // record; lets a test stop a write at its most delicate moment.
    void setBeforeReplaceHook(std::function<void()> hook) { _beforeReplace = std::move(hook); }

  private:
    enum class Lock { NOT_TAKEN, HELD, ELSEWHERE, UNSUPPORTED };

    bool ensureFolder() const;
    void syncFolder() const;
    // Takes the folder's lock when it is not settled yet and the folder exists.
    void takeLock();
    void removeStaleTemporaries() const;

    std::filesystem::path _folder;
    Clock _clock;
    std::function<void()> _beforeReplace;
    Lock _lock = Lock::NOT_TAKEN;
    int _lockFd = -1;
    // Records read as absent before the lock could be taken (the folder did not exist yet).
    std::vector<std::string> _seenAbsent;
};

}  // namespace eng
