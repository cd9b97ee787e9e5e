#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "records/PupilRecords.h"

// A pupil's progress file: one pupil's saved games, stars, high-score entries and learning facts,
// written by "Save my progress" and merged in by "Load progress" (docs/progress-file.md). Reading
// refuses anything damaged, oversized or out of range with a message for the pupil or teacher,
// and gives nothing then, so a refused file changes nothing.
namespace records {

struct ProgressFile {
    static constexpr const char* FORMAT = "shardmine-progress";
    static constexpr int VERSION = 1;
    // Far above a pupil's records (400 facts of 200 characters, five saved games).
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;
    static constexpr size_t MAX_FACTS = 5000;
    static constexpr size_t MAX_SAVED_GAMES = 100;
    static constexpr size_t MAX_HIGH_SCORES = 5000;
    static constexpr size_t MAX_DEVICES = 200;
    static constexpr size_t MAX_TEXT = 200;  // a question, a value, an id
    static constexpr size_t MAX_SETTINGS = 32;
    static constexpr size_t MAX_SETTING_BYTES = 40;  // a setting's name, a word as its value
    static constexpr size_t MAX_NAME = 100;          // a player's name, in bytes
    static constexpr int32_t MAX_MISSIONS = 10000;

    Stamp savedAt;
    std::string device;  // the device that wrote the file
    PupilRecords pupil;
};

struct ProgressRead {
    std::optional<ProgressFile> file;
    std::string error;  // why it was refused, in plain words; empty when read
};

// The file's text (compact JSON with a final line break).
std::string writeProgress(const ProgressFile& file);
ProgressRead readProgress(const std::string& text);

// A date as written in records: "YYYY-MM-DDTHH:MM:SSZ", or empty.
bool isStamp(const std::string& text);

}  // namespace records
