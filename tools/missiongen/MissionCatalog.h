#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "missiongen/Limits.h"
#include "missiongen/Wall.h"
#include "missiongen/WallStats.h"

namespace missiongen {

constexpr int TOPIC_COUNT = 13;
constexpr int MISSIONS_PER_FILE = 10;

struct MissionRecord {
    int pattern = 1;     // key in the file's patterns
    std::string design;  // what the wall looks like, for the summary
    std::optional<std::array<int, 3>> numberCount;
    Limits limits;
    WallStats stats;
    bool tunedStars = false;  // the stars come from the bots' plays, not the estimate
};

struct MissionsFile {
    int topic = 1;
    bool test = false;
    std::vector<Cells> patterns;  // pattern key k is patterns[k - 1]
    std::vector<MissionRecord> levels;
};

// The topic names as the game shows them in English, for the summary.
std::string topicName(int topic);

// Topics whose generator makes its own number of values, so "numberCount" is left out.
bool topicFixesValueCount(int topic);

struct BuiltMission {
    Cells cells;
    MissionRecord record;
};

// How many missions a topic's file holds: ten, or a few in the quick-check file.
int missionCount(bool test);

// One mission of a topic (index from 0), its wall laid out and its limits worked out. Throws
// std::logic_error, naming the mission, when its design breaks a rule of a fair wall.
BuiltMission buildMission(int topic, int index, bool test);

// The ten missions of a topic, or its few short missions for quick checks.
MissionsFile buildMissionsFile(int topic, bool test);

}  // namespace missiongen
