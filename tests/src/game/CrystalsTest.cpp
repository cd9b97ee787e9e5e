#include "game/Crystals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "src/game/PlayTestSupport.h"

namespace {

std::string toJson(const std::vector<int32_t>& cells) {
    std::string text = "[";
    for (size_t i = 0; i < cells.size(); ++i) {
        text += (i ? "," : "") + std::to_string(cells[i]);
    }
    return text + "]";
}

class CrystalsTest : public ::testing::Test {
  protected:
    playtest::PlayWorld world;
    Crystals* field = nullptr;
    GameModel& rules = GameModel::model();

    void lay(const std::vector<int32_t>& pattern, int values = 5) {
        world.loadMissions("{\"1\": " + toJson(pattern) + "}",
                           R"([{"pattern": "1", "bubbles": [10, 8, 4], "stars": [1, 2, 3]}])");
        rules.setMissionId(0);
        rules.startGame(1);
        if (field == nullptr) {
            field = world.host.stage().addChild(std::make_unique<Crystals>());
            field->init();
        }
        world.fillValues(field->possibleValues(), values);
        field->startMission();
    }
    int settle() {
        int frames = 0;
        while (!field->isAnimationCompleted() && frames < 1000) {
            field->forwardAnimation();
            ++frames;
        }
        return frames;
    }
    Item* at(int32_t id) { return field->items()[size_t(id)]; }
    int countKind(int32_t kind) {
        return int(std::count_if(field->items().begin(), field->items().end(),
                                 [&](Item* i) { return i != nullptr && i->kind() == kind; }));
    }
};

std::vector<int32_t> filled(size_t cells, int32_t code) {
    return std::vector<int32_t>(cells, code);
}

}  // namespace

TEST_F(CrystalsTest, LayingOutGivesEveryCrystalAValueAndPlacesIt) {
    std::vector<int32_t> pattern = {1, 0, -1, -2, 100, 2, 3, 4, 5, 6, 7};
    lay(pattern, 4);
    ASSERT_EQ(field->items().size(), pattern.size());
    EXPECT_EQ(at(1), nullptr);
    EXPECT_EQ(field->availableValues().size(), 7u);  // codes 1 to 7
    for (size_t id = 0; id < pattern.size(); ++id) {
        Item* item = at(int32_t(id));
        if (pattern[id] == 0) {
            continue;
        }
        EXPECT_EQ(item->kind(), pattern[id]);
        const eng::Point p = Item::cellPosition(Item::rowOf(int32_t(id)), Item::colOf(int32_t(id)));
        EXPECT_FLOAT_EQ(item->x(), p.x);
        EXPECT_FLOAT_EQ(item->y(), p.y);
        EXPECT_EQ(item->value() != nullptr, pattern[id] >= 1 && pattern[id] <= 7);
    }
    EXPECT_EQ(field->clipRect()->width, 321);
    EXPECT_EQ(field->clipRect()->height, 287);
}

TEST_F(CrystalsTest, TheCeilingTargetsFollowTheWallsHeight) {
    struct Case {
        size_t cells;
        float target;
        int frames;
        int32_t firstVisible;
    };
    // 3 rows: H 62 stays. 16 rows: H 322, -162 in 17 frames, first visible cell 60.
    // 32 rows: H 642, n 32, target -482 (k 24 rows hidden, F 180).
    const std::vector<Case> cases = {
        {23, 0, 0, 0}, {120, -162, 17, 60}, {240, -482, 49, 180}, {15, 0, 0, 0}};
    for (const Case& c : cases) {
        lay(filled(c.cells, 1));
        EXPECT_FLOAT_EQ(field->ceilTarget(), c.target) << c.cells;
        std::vector<float> offsets;
        while (!field->isAnimationCompleted()) {
            field->forwardAnimation();
            offsets.push_back(field->offset());
        }
        EXPECT_EQ(int(offsets.size()), c.frames) << c.cells;
        if (c.cells == 120) {
            EXPECT_FLOAT_EQ(offsets[0], -10);
            EXPECT_FLOAT_EQ(offsets[15], -160);
        }
        EXPECT_FLOAT_EQ(field->offset(), c.target);
        EXPECT_EQ(field->firstVisibleCell(), c.firstVisible) << c.cells;
    }
}

TEST_F(CrystalsTest, ARightHitTakesTheWholeColourGroupAndDropsWhatNoLongerHangs) {
    // Blue crystals at 1, 8, 9, 16, 17; the lilac ones at 15 and 23 hang only from them.
    lay({2, 1, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 3, 1, 1, 3, 3, 3, 3, 3, 3});
    const size_t valuesBefore = field->availableValues().size();
    field->explodeItem({at(16)}, true);
    EXPECT_EQ(rules.score(), 700);  // five shattered, two falling
    for (int32_t id : {1, 8, 9, 16, 17}) {
        EXPECT_EQ(at(id), nullptr) << id;
    }
    EXPECT_TRUE(at(15)->isDropping());
    EXPECT_TRUE(at(23)->isDropping());
    EXPECT_FALSE(at(18)->isDropping());
    EXPECT_EQ(field->animHold().numChildren(), 5);
    EXPECT_EQ(world.sounds, std::vector{PlayEnvironment::Sound::CRASH});
    settle();
    EXPECT_EQ(field->animHold().numChildren(), 0);
    EXPECT_EQ(field->availableValues().size(), valuesBefore - 7);
    EXPECT_EQ(field->items().size(), 23u);  // trailing empty cells trimmed
    EXPECT_EQ(rules.score(), 700);
}

TEST_F(CrystalsTest, IronHoldsWhatHangsFromItAndIsNeverDestroyed) {
    // Row 1 holds an iron block at 9 with a crystal below it at 17; the top row is taken away.
    std::vector<int32_t> pattern = {1, 1, 1, 1, 1, 1, 1, 1, 0, -2, 0, 0, 0, 0, 0,
                                    0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
    pattern[25] = 3;  // hangs from 17
    lay(pattern);
    field->explodeItem({at(0)}, true);
    EXPECT_EQ(rules.score(), 800);
    EXPECT_FALSE(at(17)->isDropping());
    EXPECT_FALSE(at(25)->isDropping());
    EXPECT_NE(at(9), nullptr);

    // A bomb beside the iron leaves it standing.
    lay({3, 3, 3, 3, 3, 3, 3, 3, 100, -2, 3, 3, 3, 3, 3});
    field->explodeItem({at(8)}, true);
    ASSERT_NE(at(9), nullptr);
    EXPECT_EQ(at(9)->kind(), Item::IRON);
}

TEST_F(CrystalsTest, ABombSetsOffTheBombsItReaches) {
    std::vector<int32_t> pattern = filled(23, 4);
    pattern[9] = Item::BOMB_A;
    pattern[10] = Item::BOMB_C;
    pattern[12] = Item::IRON;
    lay(pattern);
    world.sounds.clear();
    field->explodeItem({at(9)}, true);
    // The first bomb takes 1, 2, 8, 10, 16, 17; the row bomb 8 to 14 (but the iron) and 3, 18.
    for (int32_t id : {1, 2, 3, 8, 9, 10, 11, 13, 14, 16, 17, 18}) {
        EXPECT_EQ(at(id), nullptr) << id;
    }
    EXPECT_NE(at(12), nullptr);
    EXPECT_EQ(world.sounds, std::vector{PlayEnvironment::Sound::EXPLODE});
    EXPECT_EQ(field->explossionsHold().numChildren(), 13);
    EXPECT_EQ(field->animHold().numChildren(), 10);  // the crystals among the victims
    EXPECT_TRUE(at(15)->isDropping());               // its every neighbour is gone
    EXPECT_FALSE(at(19)->isDropping());              // hangs from the iron
    EXPECT_EQ(rules.score(), 1300);                  // 12 blasted, 1 falling
    settle();
    EXPECT_EQ(field->explossionsHold().numChildren(), 0);
}

TEST_F(CrystalsTest, TheSweepFindsReachableValuesAndRocksHideWhatIsBehindThem) {
    // Crystals in the top row behind two full rows of rocks: nothing can be hit, so every
    // crystal counts.
    std::vector<int32_t> pattern = filled(8, 1);
    for (int i = 0; i < 15; ++i) {
        pattern.push_back(Item::ROCK);
    }
    lay(pattern, 30);
    const ValueList& values = field->getShootableValues(160.5f, 252, 6);
    EXPECT_EQ(values.size(), 8u);
    EXPECT_EQ(field->shootableCrystals().size(), 8u);

    // Open wall: only crystals nearest on some line count, each value once.
    lay(filled(23, 1), 1);
    const ValueList& single = field->getShootableValues(160.5f, 252, 6);
    EXPECT_EQ(single.size(), 1u);
    EXPECT_GT(field->shootableCrystals().size(), 1u);
    for (Item* item : field->shootableCrystals()) {
        EXPECT_GE(item->row(), 1) << "the lowest rows are nearest";
    }
}

TEST_F(CrystalsTest, ACrystalAboveTheCeilingIsNeverShootable) {
    // Rows 0 to 8 of crystals and a crystal in row 15 make a wall that scrolls by 162: rows 0
    // to 7 are hidden, row 8 shows.
    std::vector<int32_t> pattern = filled(68, 1);
    std::fill(pattern.begin() + 60, pattern.end(), 0);
    pattern[63] = 2;
    pattern.resize(114, 0);
    pattern[113] = 3;
    lay(pattern, 30);
    settle();
    ASSERT_FLOAT_EQ(field->offset(), -162);
    const ValueList& values = field->getShootableValues(160.5f, 252, 6);
    ASSERT_FALSE(values.empty());
    for (Item* item : field->shootableCrystals()) {
        EXPECT_GT(field->fieldPosition(*item).y, 0);
    }
    const auto& shootable = field->shootableCrystals();
    EXPECT_NE(std::find(shootable.begin(), shootable.end(), at(63)), shootable.end());
}

TEST_F(CrystalsTest, ObstaclesLeftBelowTheCrystalsDoNotHoldTheWallUp) {
    // Rows 0 to 15 of crystals and an iron block in row 30: the wall is placed by its lowest
    // crystal (-162), not by the iron (-482, which would hide every crystal).
    std::vector<int32_t> pattern = filled(120, 1);
    pattern.resize(229, 0);
    pattern[228] = Item::IRON;
    lay(pattern, 30);
    EXPECT_FLOAT_EQ(field->ceilTarget(), -162);
    settle();
    // Rows 8 to 15 gone: the wall comes down to show rows 0 to 7 (-2), the iron hangs below.
    for (int32_t id = 60; id < 120; ++id) {
        field->removeItem(at(id));
    }
    field->animateCeiling();
    settle();
    EXPECT_FLOAT_EQ(field->offset(), -2);
    EXPECT_EQ(field->firstVisibleCell(), 0);
    // With no crystal left the obstacles place it, as before: the lone iron comes to 0.
    for (int32_t id = 0; id < 60; ++id) {
        field->removeItem(at(id));
    }
    field->animateCeiling();
    EXPECT_FLOAT_EQ(field->ceilTarget(), 0);
}

namespace {

// Trial throws answered from a script: the items each direction (by its index in the sweep,
// -0.85 pi + 0.025 pi i, or in the finer one, 0.005 pi apart) touches first.
class ScriptedProbe : public ThrowProbe {
  public:
    std::vector<std::pair<float, std::vector<Item*>>> contacts;
    std::vector<float> asked;
    const std::vector<Item*>& firstContact(float angle) override {
        asked.push_back(angle);
        for (const auto& [at, items] : contacts) {
            if (std::fabs(at - angle) < 1e-4f) {
                return items;
            }
        }
        return none;
    }
    static float sweep(int i) { return float((-0.85 + 0.025 * i) * std::numbers::pi); }
    static float fine(int i) { return float((-0.85 + 0.005 * i) * std::numbers::pi); }

  private:
    std::vector<Item*> none;
};

}  // namespace

TEST_F(CrystalsTest, WithAThrowProbeTheSweepTakesWhatTheThrowsTouch) {
    lay({1, 2, 3, 4, 5, 6, 7, 1, 0, 0, 0, 0, 0, 0, 0, -1, 2}, 30);
    ScriptedProbe probe;
    field->setThrowProbe(&probe);
    // Two crystals touched at once both count; the rock does not; the crystal behind it, out
    // of every contact, is not shootable.
    probe.contacts = {{ScriptedProbe::sweep(3), {at(2), at(3)}},
                      {ScriptedProbe::sweep(10), {at(15)}},
                      {ScriptedProbe::sweep(20), {at(6)}}};
    field->getShootableValues(160.5f, 252, 10);
    EXPECT_EQ(probe.asked.size(), 28u);
    EXPECT_EQ(field->shootableCrystals(), (std::vector<Item*>{at(2), at(3), at(6)}));
    EXPECT_EQ(field->shootableAngles(),
              (std::vector<float>{ScriptedProbe::sweep(3), ScriptedProbe::sweep(3),
                                  ScriptedProbe::sweep(20)}));

    // No sweep direction reaches a crystal: the finer directions are thrown.
    probe.asked.clear();
    probe.contacts = {{ScriptedProbe::fine(7), {at(16)}}};
    field->getShootableValues(160.5f, 252, 10);
    EXPECT_EQ(probe.asked.size(), 28u + 140u);
    EXPECT_EQ(field->shootableCrystals(), std::vector<Item*>{at(16)});

    // None at all: every crystal in sight counts, so the question is about one the pupil sees.
    probe.contacts.clear();
    field->getShootableValues(160.5f, 252, 10);
    EXPECT_EQ(field->shootableCrystals().size(), 9u);
    field->setThrowProbe(nullptr);
}

TEST_F(CrystalsTest, StreakRewardsAndPenalties) {
    lay(filled(23, 1));
    const size_t values = field->availableValues().size();
    field->convertRandomCrystalTo(2);
    EXPECT_EQ(countKind(Item::BOMB_B), 1);
    EXPECT_EQ(field->availableValues().size(), values - 1);

    // On a wall without gaps the obstacle goes into the row below the lowest row.
    field->addRandomObstacle(-1);
    EXPECT_EQ(countKind(Item::ROCK), 1);
    EXPECT_GE(field->items().size(), 24u);
    for (size_t id = 23; id < field->items().size(); ++id) {
        if (at(int32_t(id))) {
            EXPECT_EQ(at(int32_t(id))->row(), 3);
        }
    }
    field->addRandomObstacle(-2);
    EXPECT_EQ(countKind(Item::IRON), 1);

    // A single crystal is never converted.
    lay({1, -1, -1});
    field->convertRandomCrystalTo(1);
    EXPECT_EQ(countKind(1), 1);
    EXPECT_EQ(countKind(Item::BOMB_A), 0);
}

TEST_F(CrystalsTest, ItemsOnARouteAreTheLowestSixNearTheLine) {
    lay(filled(120, 1));
    std::vector<Item*> route;
    field->getItemsOnRoute(160.5f, 252, 0, -1, 6, route);
    ASSERT_EQ(route.size(), 6u);
    for (size_t i = 1; i < route.size(); ++i) {
        EXPECT_GT(route[i - 1]->posId(), route[i]->posId());
    }
    for (Item* item : route) {
        EXPECT_LT(std::fabs(item->x() - 160.5f), 26);
    }
    EXPECT_FLOAT_EQ(Crystals::getAlignRotationRad(0, -1), -float(M_PI) / 2);
}

TEST_F(CrystalsTest, PoolsServeLaterMissions) {
    lay(filled(120, 1));
    field->explodeItem({at(119)}, true);
    settle();
    const int items = Item::itemsMade();
    const int animations = CrystalTextures::instance().animationsMade();
    for (int round = 0; round < 3; ++round) {
        lay(filled(120, 1));
        field->explodeItem({at(119)}, true);
        settle();
    }
    EXPECT_EQ(Item::itemsMade(), items);
    EXPECT_EQ(CrystalTextures::instance().animationsMade(), animations);
}
