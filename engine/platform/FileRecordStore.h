#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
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
    // READ_ONLY: records are read, nothing else: no lock is taken (so nothing is said about
    // another copy), nothing is written, set aside or removed, the folder is never created.
    enum class Access { READ_WRITE, READ_ONLY };

    // The folder is created on the first write when it is missing. The clock names records
    // moved aside; it defaults to the system clock.
    explicit FileRecordStore(std::filesystem::path folder, Clock clock = {},
                             Access access = Access::READ_WRITE);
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
    void allowMerge(const std::string& name) override { _mergeable.insert(name); }
    bool changedElsewhere(const std::string& name) override { return _changed.count(name) != 0; }
    std::optional<std::string> lastKnown(const std::string& name) override;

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
    // Where the folder cannot be locked, one copy at a time compares and renames: the turn is
    // a file created exclusively (waited for up to 2 s; one older than 20 s is stale).
    class WriteTurn {
      public:
        explicit WriteTurn(std::filesystem::path path);  // empty: no turn needed
        ~WriteTurn();
        WriteTurn(const WriteTurn&) = delete;
        WriteTurn& operator=(const WriteTurn&) = delete;
        bool taken() const { return _taken; }

      private:
        std::filesystem::path _path;
        bool _taken = false;
    };
    // Where the folder cannot be locked: whether the record on disk differs from what this
    // store last read or wrote (another copy wrote it); if so a record that may be merged waits
    // for its owner to merge (changedElsewhere), and for any other this store stops writing.
    bool changedMeanwhile(const std::string& name);

    std::filesystem::path _folder;
    Clock _clock;
    std::function<void()> _beforeReplace;
    Access _access = Access::READ_WRITE;
    Lock _lock = Lock::NOT_TAKEN;
    int _lockFd = -1;
    // Without a lock: each record's text as this store last read or wrote it (none: absent).
    std::map<std::string, std::optional<std::string>> _onDisk;
    // Records read as absent before the lock could be taken (the folder did not exist yet).
    std::vector<std::string> _seenAbsent;
    // Records their owner merges (allowMerge), and those of them refused as changed meanwhile.
    std::set<std::string> _mergeable;
    std::set<std::string> _changed;
};

}  // namespace eng
