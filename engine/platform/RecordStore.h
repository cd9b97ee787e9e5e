#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace eng {

// Named stored records of plain text (the game keeps JSON in them). Implementations write
// atomically: after a crash a record is either the old one or the new one, never half of one.
// The game reaches its records one way: the host's (Host::records()), which the run of the
// program hands its models.
class RecordStore {
  public:
    // What reading a record found.
    enum class State {
        ABSENT,      // there is no such record
        READ,        // the text was read whole
        UNREADABLE,  // it exists but cannot be read now (permission, I/O error, a folder):
                     // it must be left exactly as it is, never replaced
        REJECTED,    // it is no record the game could have written (a special file such as a
                     // FIFO or a device, or far too large); it was not read
    };
    struct Loaded {
        State state = State::ABSENT;
        std::string text;    // READ: the record's text
        std::string reason;  // UNREADABLE, REJECTED: why, for the log
    };

    virtual ~RecordStore() = default;

    // The record's text, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> load(const std::string& name) = 0;
    // The record and what was found; stores that cannot tell the cases apart read absent
    // records and unreadable ones alike as absent.
    virtual Loaded read(const std::string& name);
    // Replaces the record; false when the write was refused (the old record stays).
    virtual bool save(const std::string& name, const std::string& text) = 0;
    // Moves a record that its owner cannot parse out of the way under a new name, so that
    // it is kept for a human to look at and never silently overwritten.
    virtual bool setAside(const std::string& name) = 0;

    // True when another program has these records open (a second copy of the game on the
    // same save folder): this store then reads them but refuses every write, so neither
    // program overwrites what the other keeps.
    virtual bool usedElsewhere() { return false; }

    // Where the folder cannot be locked (some network homes), two copies of the game may write
    // the same records. A record whose owner can merge copies is then not refused for good when
    // another copy changed it: save() fails, changedElsewhere(name) says why, and the owner
    // reads the record again, merges it into its own and saves that. Any other record changed
    // meanwhile stops this store's writes (usedElsewhere()).
    virtual void allowMerge(const std::string& name) { (void)name; }
    // True after a save of the record was refused because another copy had changed it, until
    // the record is read again.
    virtual bool changedElsewhere(const std::string& name) {
        (void)name;
        return false;
    }
    // Where copies compare before writing: the record's text as this store last read or wrote
    // it (none when absent or never seen).
    virtual std::optional<std::string> lastKnown(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
};

// A record kept aside is named <name>.corrupt-<utcStamp>[-n]: n up to this, so an earlier copy is
// never replaced.
constexpr int MAX_ASIDE_SUFFIX = 1000;

// The time in the names of records kept aside, e.g. "20261224T174512Z".
std::string utcStamp(std::chrono::system_clock::time_point when);

}  // namespace eng
