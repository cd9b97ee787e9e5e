// The generator's pieces: grid neighbours, the wall estimator and the limits rule.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "missiongen/Generator.h"
#include "missiongen/Grid.h"
#include "missiongen/Limits.h"
#include "missiongen/Wall.h"
#include "missiongen/WallStats.h"

namespace {

using namespace missiongen;

// Even rows hold eight cells and odd rows seven, so two rows take 15 ids. The six entries are the
// two cells above, the two beside and the two below, left before right, with -1 past an edge: cell
// 8 opens row 1 and touches 0 and 1 above, 9 beside it, and 15 and 16 below.
TEST(MissionGrid, NeighboursFollowTheStaggeredRows) {
    struct Case {
        int id;
        std::array<int, 6> neighbours;
    };
    for (const Case& c : {Case{0, {-1, -1, -1, 1, -1, 8}}, Case{7, {-1, -1, 6, -1, 14, -1}},
                          Case{8, {0, 1, -1, 9, 15, 16}}, Case{14, {6, 7, 13, -1, 21, 22}},
                          Case{16, {8, 9, 15, 17, 23, 24}}}) {
        EXPECT_EQ(grid::neighbourIds(c.id), c.neighbours) << "cell " << c.id;
    }
    // Three rows are 8 + 7 + 8 = 23 cells. Mirroring stays within the row: 8 goes to 14, the other
    // end of row 1.
    EXPECT_EQ(grid::cellCount(3), 23);
    EXPECT_EQ(grid::cellCount(2), 15);
    EXPECT_EQ(grid::cellCount(32), 240);
    EXPECT_EQ(grid::rowOf(22), 2);
    EXPECT_EQ(grid::colOf(22), 7);
    EXPECT_EQ(grid::mirroredId(8), 14);
    EXPECT_EQ(grid::mirroredId(3), 4);
}

// Top: one blue; below it a green pair holding a lilac crystal at the left edge.
Cells fallingWall() {
    Cells cells(23, EMPTY);
    cells[0] = 1;
    cells[8] = 2;
    cells[16] = 2;
    cells[15] = 3;
    return cells;
}

TEST(MissionWallStats, CountsGroupsAndThrowsWithFalls) {
    WallStats stats = measureWall(fallingWall());
    EXPECT_EQ(stats.crystals, 4);
    EXPECT_EQ(stats.groups, 3);
    EXPECT_EQ(stats.colours, 3);
    EXPECT_EQ(stats.rows, 3);
    // The green pair goes first (lowest, nearer the middle) and the lilac crystal falls with it.
    EXPECT_EQ(stats.bottomUpThrows, 2);

    // The rock takes the place of one green crystal and the bomb that of an empty cell, so four
    // crystals become three.
    Cells cells = fallingWall();
    cells[16] = ROCK;
    cells[4] = BOMB_BLAST;
    stats = measureWall(cells);
    EXPECT_EQ(stats.crystals, 3);
    EXPECT_EQ(stats.rocks, 1);
    EXPECT_EQ(stats.bombs, 1);
}

TEST(MissionWallStats, FindsItemsThatHangFromNothing) {
    Cells cells = fallingWall();
    EXPECT_TRUE(floatingItems(cells).empty());
    cells[8] = EMPTY;
    cells[16] = EMPTY;
    EXPECT_EQ(floatingItems(cells), std::vector<int>{15});
    cells[8] = IRON;  // iron never falls and holds what hangs from it
    // With the top cell empty too, the iron itself touches nothing above it, yet neither it nor
    // the crystal in cell 15 is reported.
    cells[0] = EMPTY;
    EXPECT_TRUE(floatingItems(cells).empty());
}

TEST(MissionLimits, LeaveRoomOnEasyAndRewardTheAce) {
    for (int groups : {2, 5, 12, 40}) {
        for (LimitKind kind : {LimitKind::BUBBLES, LimitKind::SECONDS}) {
            WallStats stats;
            stats.crystals = 3 * groups;
            stats.groups = groups;
            // A quarter of the groups, rounded down, fall without a throw of their own: 5 groups
            // take 4 throws, while 2 groups still take 2.
            stats.bottomUpThrows = groups - groups / 4;
            Limits limits = deriveLimits(stats, kind);
            SCOPED_TRACE("groups " + std::to_string(groups));
            EXPECT_GE(limits.limit[0], limits.limit[1]);
            EXPECT_GE(limits.limit[1], limits.limit[2]);
            int perThrow = kind == LimitKind::BUBBLES ? 1 : 4;
            EXPECT_GT(limits.limit[2], groups * perThrow);
            // Doubling both sides keeps "one and a half times" in whole numbers: 5 groups ask for
            // at least 8 bubbles or 30 seconds on easy.
            EXPECT_GE(2 * limits.limit[0], 3 * groups * perThrow);
            EXPECT_LT(limits.stars[0], limits.stars[1]);
            EXPECT_LT(limits.stars[1], limits.stars[2]);
            // An ace reaches three stars on genius; a win keeps more than the one-star bar.
            EXPECT_GT(referenceScore(stats, limits, 3, stats.bottomUpThrows, 4), limits.stars[2]);
            EXPECT_GT(referenceScore(stats, limits, 3, stats.groups + 1, 4), limits.stars[0]);
        }
    }
}

TEST(MissionWalls, RejectUnfairDesigns) {
    WallSpec spec;
    spec.palette = {1, 2};
    spec.rows = 33;
    EXPECT_THROW(buildWall(spec), std::logic_error);
    spec.rows = 1;
    spec.rocks = 9;  // a single row has no room for obstacles
    EXPECT_THROW(buildWall(spec), std::logic_error);
    // The same palette builds now, so it was not what the two calls above refused.
    spec.rocks = 0;
    EXPECT_EQ(buildWall(spec).size(), 8u);
}

// The comparison of the committed files with the generator's output rests on this: text that
// varied between runs could not match a stored file.
TEST(MissionGenerator, IsDeterministic) {
    std::vector<GeneratedFile> first = generateMissionFiles();
    std::vector<GeneratedFile> second = generateMissionFiles();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].name, second[i].name);
        EXPECT_EQ(first[i].text, second[i].text);
    }
}

// The markers stay and what lies between them goes, so a later replacement finds its place again.
// Text without markers comes back unchanged.
TEST(MissionGenerator, ReplacesOnlyTheSummarySection) {
    std::string doc = std::string("intro\n") + SUMMARY_BEGIN + "\nold\n" + SUMMARY_END + "\nend\n";
    EXPECT_EQ(replaceSummary(doc, "new\n"),
              std::string("intro\n") + SUMMARY_BEGIN + "\n\nnew\n" + SUMMARY_END + "\nend\n");
    EXPECT_EQ(replaceSummary("no markers", "new"), "no markers");
}

}  // namespace
