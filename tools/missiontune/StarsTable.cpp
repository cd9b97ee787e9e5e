/*
 * Derives a mission's star thresholds from bot scores and keeps them in a text table that is read
 * back row by row.
 */
#include "missiontune/StarsTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace missiontune {

namespace {

// Takes a copy to sort. The list must not be empty; an even count gives the upper middle value.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int downToFifty(double score) {
    return int(std::floor(score / 50)) * 50;
}

}  // namespace

std::optional<std::array<int, 3>> starsFromScores(const MissionScores& scores) {
    if (scores.rightOnGenius.empty() || scores.wins.empty()) {
        return std::nullopt;
    }
    const int three = downToFifty(median(scores.rightOnGenius));
    const double good =
        scores.goodOnGenius.empty() ? median(scores.rightOnGenius) : median(scores.goodOnGenius);
    // With medians 1240 and 1190, three is 1200 and two is min(1150, 1100) = 1100. With 24
    // crystals and a lowest win of 730, one is min(1200, 700, 1000) = 700.
    const int two = std::min(downToFifty(good), three - 100);
    const double lowestWin = *std::min_element(scores.wins.begin(), scores.wins.end());
    const int one = std::min({50 * scores.crystals, downToFifty(lowestWin), two - 100});
    if (one <= 0) {
        return std::nullopt;
    }
    return std::array<int, 3>{one, two, three};
}

StarsTable readStarsTable(const std::filesystem::path& path) {
    StarsTable table;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        int topic = 0, mission = 0;
        std::array<int, 3> stars{};
        // Only a line giving all five numbers counts, which passes over the comment lines; a
        // missing file gives an empty table.
        if (std::sscanf(line.c_str(), " {{%d, %d}, {%d, %d, %d}},", &topic, &mission, &stars[0],
                        &stars[1], &stars[2]) == 5) {
            table[{topic, mission}] = stars;
        }
    }
    return table;
}

bool writeStarsTable(const std::filesystem::path& path, const StarsTable& table) {
    std::ofstream out(path, std::ios::trunc);
    out << "// Written by missiontune --stars-out; one row per topic and mission: {{topic, "
           "mission}, {one,\n// two, three}}.\n";
    for (const auto& [key, stars] : table) {
        out << "{{" << key.first << ", " << key.second << "}, {" << stars[0] << ", " << stars[1]
            << ", " << stars[2] << "}},\n";
    }
    out.flush();
    return bool(out);
}

}  // namespace missiontune
