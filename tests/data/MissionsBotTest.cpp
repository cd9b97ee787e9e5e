#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "missiontune/PlayBench.h"
#include "model/GameModel.h"

namespace {

using missiontune::BotSkill;
using missiontune::PlayBench;
using missiontune::PlayRequest;
using missiontune::PlayResult;

// The shipped missions files played by bots through the real game, one topic per test.
class MissionsBot : public ::testing::TestWithParam<int32_t> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        bench = std::make_unique<PlayBench>(SHARDMINE_ASSETS_DIR,
                                            std::string(SHARDMINE_DATA_SRC_DIR) + "/json");
        ASSERT_EQ(bench->problem(), "");
    }
    void TearDown() override { bench.reset(); }

    std::unique_ptr<PlayBench> bench;
};

// A quick pupil: the limits must hold for the always-right bot at the slow end of its
// thinking time too, so it thinks the longest time on every throw.
const BotSkill ALWAYS_RIGHT_SLOW{"always right, slow", 1.0, 6, 6};

}  // namespace

// Every mission of the topic on every difficulty, with the topic's usual objectives and one
// seed; missiontune (docs/missions.md) plays every objective set, more seeds and the other bots,
// and its exit status fails on any loss of the always-right bot.
TEST_P(MissionsBot, TheAlwaysRightBotWinsEveryMissionOnEveryDifficultyWithAStar) {
    const int32_t topic = GetParam();
    const auto objectives = bench->typicalObjectives(topic);
    ASSERT_FALSE(objectives.empty());
    const int32_t missions = bench->missionCount(topic);
    ASSERT_EQ(missions, 10);
    for (int32_t mission = 0; mission < missions; ++mission) {
        for (int32_t difficulty = 1; difficulty <= 3; ++difficulty) {
            const PlayRequest request{topic, objectives, mission, difficulty,
                                      uint32_t(1000 + topic * 31 + mission)};
            const PlayResult result = bench->play(request, ALWAYS_RIGHT_SLOW);
            SCOPED_TRACE("topic " + std::to_string(topic) + " mission " +
                         std::to_string(mission + 1) + " difficulty " + std::to_string(difficulty));
            EXPECT_FALSE(result.stuck);
            ASSERT_TRUE(result.won)
                << result.throws << " throws, " << result.seconds << " s of " << result.limit;
            EXPECT_GE(result.stars, 1) << "score " << result.score;
            if (result.timed) {
                EXPECT_LT(result.seconds, result.limit);
            } else {
                EXPECT_LE(result.throws, result.limit);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllTopics, MissionsBot, ::testing::Range(1, 14));

TEST(MissionsBotSkills, AlwaysWrongBotLosesAndTheReportSkillsAreOrdered) {
    if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images")) {
        GTEST_SKIP() << "the data folder has not been built";
    }
    PlayBench bench(SHARDMINE_ASSETS_DIR, std::string(SHARDMINE_DATA_SRC_DIR) + "/json");
    ASSERT_EQ(bench.problem(), "");
    const auto skills = missiontune::standardSkills();
    ASSERT_EQ(skills.size(), 3u);
    EXPECT_GT(skills[0].rightRate, skills[1].rightRate);
    EXPECT_GT(skills[1].rightRate, skills[2].rightRate);
    // A bot that never answers right shatters nothing and loses the first mission.
    const PlayResult lost =
        bench.play({2, bench.typicalObjectives(2), 0, 1, 5}, BotSkill{"always wrong", 0.0});
    EXPECT_FALSE(lost.stuck);
    EXPECT_FALSE(lost.won);
    EXPECT_EQ(lost.stars, 0);
    EXPECT_EQ(GameModel::model().status(), GameModel::LOST);
    // Right plays are right: the same mission won with every throw a right answer.
    const PlayResult won = bench.play({2, bench.typicalObjectives(2), 0, 1, 5}, skills[0]);
    EXPECT_TRUE(won.won);
    EXPECT_EQ(won.rightThrows, won.throws);
    EXPECT_GT(won.score, lost.score);
}
