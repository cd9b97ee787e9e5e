#pragma once

#include <optional>
#include <string>

namespace eng {

// Named stored records of plain text (the game keeps JSON in them). Implementations write
// atomically: after a crash a record is either the old one or the new one, never half of one.
// The game reaches its records one way: the host's (Host::records()), which the run of the
// program hands its models.
class RecordStore {
  public:
    virtual ~RecordStore() = default;

    // The record's text, or nullopt when it does not exist or cannot be read.
    virtual std::optional<std::string> load(const std::string& name) = 0;
    // Replaces the record; false when the write was refused (the old record stays).
    virtual bool save(const std::string& name, const std::string& text) = 0;
    // Moves a record that its owner cannot parse out of the way under a new name, so that
    // it is kept for a human to look at and never silently overwritten.
    virtual bool setAside(const std::string& name) = 0;
};

}  // namespace eng
