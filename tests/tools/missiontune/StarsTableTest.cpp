#include "missiontune/StarsTable.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/RecordStoreTestSupport.h"
#include "missiongen/TunedStars.h"

using missiontune::MissionScores;
using missiontune::starsFromScores;

TEST(StarsTable, TheBotsScoresSetTheThresholds) {
    struct Case {
        MissionScores scores;
        std::optional<std::array<int, 3>> stars;
    };
    const Case cases[] = {
        // Medians down to whole fifties; one star at half the crystal points, below every win.
        {{{5020, 5390, 5160}, {4630, 4810}, {4630, 4810, 5020, 5160, 5390, 3320}, 40},
         std::array<int, 3>{2000, 4800, 5150}},
        // A good pupil close to the ace: two stars kept 100 below three.
        {{{4000, 4000, 4000}, {3990}, {3990, 4000}, 30}, std::array<int, 3>{1500, 3900, 4000}},
        // No 80 % win: its bar comes from the ace's; one star at the lowest win.
        {{{3000}, {}, {2500, 3000}, 100}, std::array<int, 3>{2500, 2900, 3000}},
        // Nothing won: no thresholds from these plays.
        {{{800}, {}, {}, 20}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto stars = starsFromScores(c.scores);
        EXPECT_EQ(stars, c.stars);
        if (stars) {
            EXPECT_TRUE(missiongen::starsFit(*stars, c.scores.crystals));
        }
    }
}

TEST(StarsTable, TheTableIsWrittenAndReadBackAsTheGeneratorIncludesIt) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path());
    const std::filesystem::path file = folder.path() / "TunedStars.inc";
    const missiontune::StarsTable table = {{{1, 10}, {11050, 29500, 35800}},
                                           {{13, 2}, {1500, 4350, 5450}}};
    ASSERT_TRUE(missiontune::writeStarsTable(file, table));
    EXPECT_EQ(missiontune::readStarsTable(file), table);
    EXPECT_TRUE(missiontune::readStarsTable(folder.path() / "missing.inc").empty());
}
