#pragma once

#include <optional>
#include <string>

#include "records/ProgressFile.h"

// "Save my progress" and "Load progress": one pupil's saved games, stars, high-score entries,
// facts and time played as a progress file, and a progress file merged into this device's
// records (records::merge), so that nothing is lost or counted twice and loading the same file
// again changes nothing.
namespace progresstransfer {

// The player's progress file; none for an unknown player.
std::optional<std::string> progressText(const std::string& player);
// The name a file of the player's progress is offered under: "Ann.shardmine-progress.json",
// the name's letters and digits only.
std::string suggestedFileName(const std::string& player);

struct Loaded {
    bool ok = false;
    std::string error;        // why nothing was loaded, for the pupil or teacher
    std::string player;       // the player's key
    std::string displayName;  // the player's name
    bool changed = false;     // false: the device held all of it already
};

// Merges a progress file's text into the device's records; a refused file changes nothing.
Loaded loadProgressText(const std::string& text);

}  // namespace progresstransfer
