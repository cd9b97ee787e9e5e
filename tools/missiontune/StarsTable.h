#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace missiontune {

// What the bots scored on one mission, for setting its star thresholds.
struct MissionScores {
    std::vector<double> rightOnGenius;  // the always-right bot, every play on genius
    std::vector<double> goodOnGenius;   // the 80 % bot's won plays on genius
    std::vector<double> wins;           // every won play of every bot and difficulty
    int crystals = 0;                   // crystals of the mission's wall
};

// The rule: three stars at the always-right bot's median on genius (so a pupil who answers
// everything right, at its pace, earns them on genius half the time, and more often on the
// larger limits of medium and easy); two stars at the 80 % bot's median win on genius, at least
// 100 below; one star no higher than the lowest win of any bot and half the crystal points, at
// least 100 below two. Thresholds are whole fifties. None when the plays cannot give an
// ascending set above 0 (no win at all, for instance).
std::optional<std::array<int, 3>> starsFromScores(const MissionScores& scores);

// The table missiongen compiles in (TunedStars.inc): {topic, mission (1-based)} -> stars.
using StarsTable = std::map<std::pair<int, int>, std::array<int, 3>>;
StarsTable readStarsTable(const std::filesystem::path& path);
bool writeStarsTable(const std::filesystem::path& path, const StarsTable& table);

}  // namespace missiontune
