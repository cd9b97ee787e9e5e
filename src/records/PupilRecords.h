#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A pupil's records as they travel between copies: this device's store, another device's, a
// progress file, the class server. Plain data, no models, so the game, the web page and the class
// server share one definition and one merge (RecordMerge.h).
//
// Dates are UTC texts "2027-01-04T18:40:05Z", which sort as they read; "" stands for a date not
// known (records written before dates were kept) and sorts before every real one.
namespace records {

using Stamp = std::string;

// What one device counted of one fact. A device's own counts only grow, and it dates them with a
// date that never goes back, so the later of two copies is also the larger.
struct DeviceCount {
    int64_t asked = 0;
    int64_t right = 0;
    Stamp at;  // the device's latest answer to the fact
    // The UTC days ("2027-01-04") of the device's latest misses, at most MAX_MISSED_DAYS, oldest
    // first: a fact missed on several recent days needs help.
    std::vector<std::string> missedOn;

    static constexpr size_t MAX_MISSED_DAYS = 5;
    bool operator==(const DeviceCount&) const = default;
};

// One fact a pupil was asked, counted per device so that two devices' answers add up and the same
// copy merged twice adds nothing.
struct FactRecord {
    // Identity: the topic and the question, whichever objective asked it.
    int32_t topic = 0;
    std::string question;
    // The objective that asked it last (part of the state below).
    int32_t objective = 0;
    // Device id -> its counts.
    std::map<std::string, DeviceCount> byDevice;
    // The fact's state after its latest answer on any device.
    Stamp lastSeen;
    std::string lastWrong;
    int32_t box = 1;
    std::array<double, 8> numbers{};

    int64_t asked() const;
    int64_t right() const;
    bool operator==(const FactRecord&) const = default;
};

// The best result of one mission of a saved game.
struct MissionResult {
    std::optional<int64_t> score;
    std::optional<int32_t> stars;

    bool operator==(const MissionResult&) const = default;
};

// One saved game: a topic with its chosen objectives and difficulty and the best result of each
// mission. The id is never reused, so a deleted game's tombstone names only that game; the id
// and the date of creation together are the game's identity.
struct SavedGameRecord {
    std::string id;
    Stamp createdAt;
    int32_t subgameId = 0;
    // The choices: the latest one wins.
    std::optional<std::vector<int32_t>> levels;
    std::optional<int32_t> difficulty;
    Stamp chosenAt;
    // By mission index: the best of every copy.
    std::vector<MissionResult> results;

    bool operator==(const SavedGameRecord&) const = default;
};

// One row of a high-score table, with an identity so that the same row from two copies is kept
// once.
struct HighScoreEntry {
    std::string id;
    int32_t topic = 0;
    int32_t mission = 0;
    int32_t difficulty = 0;
    std::string playerName;  // the player's key
    std::string playerDisplayName;
    std::vector<int32_t> levels;
    double score = 0;
    Stamp at;
    bool calm = false;  // played without a time limit (written only when true)

    bool operator==(const HighScoreEntry&) const = default;
};

// How long a pupil played on one device, in seconds, as of a date.
struct PlayedTime {
    int64_t seconds = 0;
    Stamp at;

    bool operator==(const PlayedTime&) const = default;
};

// One setting of a device (sound, music, worked lines ...), the latest change winning.
struct Setting {
    std::string value;  // the setting's JSON text, compact
    Stamp at;

    bool operator==(const Setting&) const = default;
};
using Settings = std::map<std::string, Setting>;

// Everything of one pupil. A pupil deleted at deletedAt keeps only what is dated after it (a
// pupil who went on playing on another device after being deleted here comes back with that).
struct PupilRecords {
    std::string key;  // the player's key, the pupil's identity
    std::string displayName;
    Stamp nameAt;
    std::vector<SavedGameRecord> savedGames;    // by id
    std::map<std::string, Stamp> deletedGames;  // saved game id -> when it was deleted
    std::vector<FactRecord> facts;              // by topic and question
    std::vector<HighScoreEntry> highScores;     // by id
    std::map<std::string, PlayedTime> played;   // device id -> time played there
    // The play-help switches the pupil plays with (read aloud, switches, calm, less motion),
    // each as last changed.
    Settings settings;
    Stamp deletedAt;

    bool operator==(const PupilRecords&) const = default;
};

}  // namespace records
