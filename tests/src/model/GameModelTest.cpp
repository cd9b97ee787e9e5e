/*
 * Checks the rules of one attempt at a mission as GameModel keeps them: counter, score, stars,
 * streak, status and the current question. SetUp loads the fixture missions and resets the game,
 * after which a test picks a mission and usually starts it with a difficulty from 1 to 3. That
 * order matters because startGame() takes its starting counter from the mission already set. A
 * KeyRecorder attached after the preparation shows which changes are announced, and in what order.
 */
#include "model/GameModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/RecordStoreTestSupport.h"
#include "general/Translator.h"
#include "model/MissionsModel.h"
#include "src/model/ModelTestSupport.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/SubGame.h"

namespace {

// Missions of the fixture file used below.
constexpr int32_t THROWS_MISSION = 0;          // "bubbles" [10, 8, 4], "numberCount" [4, 8, 9]
constexpr int32_t TIMED_MISSION = 1;           // "seconds" [120, 90, 60], "numberCount" 12
constexpr int32_t BOTH_MISSION = 2;            // "seconds" [60, 45, 30] and "bubbles" [20, 15, 10]
constexpr int32_t NEGATIVE_COUNT_MISSION = 3;  // "numberCount" -2
// A mission without the key falls back to a count of 7.
constexpr int32_t NO_COUNT_MISSION = 4;

// A topic whose single objective asks "? + 1 = n" for a value n - 1.
class PlusOneLogic : public BaseSublevelLogic {
  public:
    // The single level has id 1, which is the id the question test has to activate.
    std::vector<std::unique_ptr<Level>> getLevels() override {
        std::vector<std::unique_ptr<Level>> levels;
        levels.push_back(std::make_unique<Level>(1, "Plus one", "+1", LevelData()));
        return levels;
    }
    // Turns the chosen value into the question it answers: an endValue of 4 gives "? + 1 = 5" and
    // keeps 4 as the right answer. The level is ignored because there is only one.
    void addCompatibleAnswers(const Level&, const ValueData& chosen) override {
        ValueData& q = _compatibleAnswers.add();
        q.endValue = chosen.endValue;
        q.display = "? + 1 = " + std::to_string(int(chosen.endValue) + 1);
    }
};

class GameModelTest : public ::testing::Test {
  protected:
    // The assertion stops the test here if the fixture does not load, since the mission numbers
    // above would then mean nothing. The reset clears what an earlier test left in the game.
    void SetUp() override {
        ASSERT_TRUE(MissionsModel::model().loadText(
            testsupport::readFile(std::string(SHARDMINE_FIXTURES_DIR) +
                                  "/missions/missions_good.json"),
            "missions_good.json"));
        game.reset();
    }

    GameModel& game = GameModel::model();
};

}  // namespace

TEST_F(GameModelTest, TheMissionIdBringsItsRecordAndPattern) {
    game.setMissionId(TIMED_MISSION);
    ASSERT_NE(game.mission(), nullptr);
    EXPECT_EQ(game.mission()->pattern, "07");
    EXPECT_EQ(game.pattern().size(), 23u);
    EXPECT_EQ(game.leftWallX(), 6);
    EXPECT_EQ(game.rightWallX(), 327);
    EXPECT_EQ(game.ceilY(), 33);

    game.setMissionId(99);  // no such mission: no record, no pattern, nothing breaks
    EXPECT_EQ(game.mission(), nullptr);
    EXPECT_TRUE(game.pattern().empty());
    // Starting without a record is allowed: the counter stays at 0, the count takes its default of
    // 7 and the counter text is empty.
    game.startGame(2);
    EXPECT_EQ(game.timer(), 0);
    EXPECT_EQ(game.getNumberCount(), 7);
    EXPECT_EQ(game.getTimerString(), "");
}

TEST_F(GameModelTest, StarsComeFromScoresStrictlyAboveTheThresholds) {
    game.setMissionId(THROWS_MISSION);  // stars [10, 1600, 2200]
    // Each threshold is tried at its exact value and one above: 1600 still gives one star, 1601
    // gives two.
    const std::vector<std::pair<double, int32_t>> cases = {
        {0, 0}, {10, 0}, {11, 1}, {1600, 1}, {1601, 2}, {2200, 2}, {2201, 3}, {5000, 3}};
    for (const auto& [score, stars] : cases) {
        game.setScore(score);
        EXPECT_EQ(game.stars(), stars) << "score " << score;
    }
    game.setScore(1500);
    // 1500 + 101 = 1601, just past the second threshold, so adding points updates the stars as
    // setting them does.
    game.addScore(101);
    EXPECT_EQ(game.score(), 1601);
    EXPECT_EQ(game.stars(), 2);
}

TEST_F(GameModelTest, StartingAnAttemptSetsTheCounterAndAnnouncesInOrder) {
    game.setMissionId(THROWS_MISSION);
    // A leftover score and streak, set before the recorder listens, show that starting clears them
    // without adding their own keys to the list.
    game.setScore(900);
    game.addStreak(1);
    testsupport::KeyRecorder recorder;
    testsupport::Listening listening(game, recorder);
    game.startGame(3);
    // Difficulty 3 reads the third entry of [10, 8, 4].
    EXPECT_EQ(game.timer(), 4);
    EXPECT_EQ(game.score(), 0);
    EXPECT_EQ(game.stars(), 0);
    EXPECT_EQ(game.streak(), 0);
    EXPECT_EQ(game.difficulty(), 3);
    // Score and timer are each announced twice, and the counter is both the first and the last
    // key. Listeners may depend on this order.
    EXPECT_EQ(recorder.keys,
              (std::vector<std::string>{"timer", "score", "streak", "score", "timer"}));

    game.setMissionId(TIMED_MISSION);
    game.startGame(1);
    EXPECT_EQ(game.timer(), 120);
    game.setMissionId(BOTH_MISSION);  // both keys: the start comes from "seconds"
    game.startGame(2);
    EXPECT_EQ(game.timer(), 45);
}

TEST_F(GameModelTest, ThrowsAndSecondsAreCountedDownToZeroOnly) {
    game.setMissionId(THROWS_MISSION);
    game.startGame(3);
    testsupport::KeyRecorder recorder;
    testsupport::Listening listening(game, recorder);
    game.addTimerSecond();  // not a timed mission
    EXPECT_EQ(game.timer(), 4);
    EXPECT_TRUE(recorder.keys.empty());
    for (int i = 0; i < 4; ++i) {
        game.addTimerBullet();
    }
    EXPECT_EQ(game.timer(), 0);
    // One throw more than the counter holds: the value stays at 0.
    game.addTimerBullet();
    EXPECT_EQ(game.timer(), 0);
    // Five throws give five announcements, so the last one is announced although the counter did
    // not move. The ignored second added nothing.
    EXPECT_EQ(recorder.keys, std::vector<std::string>(5, "timer"));

    game.setMissionId(TIMED_MISSION);
    game.startGame(3);
    // A throw does not touch the counter of a purely timed mission.
    game.addTimerBullet();
    EXPECT_EQ(game.timer(), 60);
    game.addTimerSecond();
    EXPECT_EQ(game.timer(), 59);

    game.setMissionId(BOTH_MISSION);  // counted down by both
    game.startGame(1);
    game.addTimerSecond();
    game.addTimerBullet();
    // 60 minus one second and one throw.
    EXPECT_EQ(game.timer(), 58);

    // Negative values are raised to 0.
    game.setTimer(-5);
    EXPECT_EQ(game.timer(), 0);
}

TEST_F(GameModelTest, TheCounterTextShowsMinutesOrThrowsLeft) {
    game.setMissionId(TIMED_MISSION);
    // Below 60 the seconds stand alone without padding. From 60 on, minutes come first and seconds
    // take two digits: 65 = 1 x 60 + 5 gives "1:05".
    const std::vector<std::pair<int32_t, std::string>> timed = {
        {0, "0"},     {5, "5"},     {45, "45"},    {59, "59"},
        {60, "1:00"}, {65, "1:05"}, {125, "2:05"}, {600, "10:00"}};
    for (const auto& [seconds, text] : timed) {
        game.setTimer(seconds);
        EXPECT_EQ(game.getTimerString(), text);
    }
    EXPECT_EQ(game.timerLegend(), "");

    game.setMissionId(THROWS_MISSION);
    game.setTimer(8);
    EXPECT_EQ(game.getTimerString(), "8");
    // Without a loaded language the English text itself is shown. The legend is looked up at each
    // call, so the translation appears without setting the mission again.
    EXPECT_EQ(game.timerLegend(), "shots left");
    Translator::instance().initFromText(
        {"es"},
        testsupport::readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/lang/lang_small.json"));
    EXPECT_EQ(game.timerLegend(), "tiros restantes");
}

TEST_F(GameModelTest, TheNumberCountFollowsTheMissionAndDifficulty) {
    struct Case {
        int32_t mission;
        int32_t difficulty;
        int32_t count;
    };
    // In a list, difficulty d reads entry d - 1, so [4, 8, 9] gives 8 for difficulty 2. A single
    // number such as 12 holds for any difficulty, and a count below one or an absent one becomes
    // 7.
    const std::vector<Case> cases = {
        {THROWS_MISSION, 1, 4}, {THROWS_MISSION, 2, 8},         {THROWS_MISSION, 3, 9},
        {TIMED_MISSION, 2, 12}, {NEGATIVE_COUNT_MISSION, 1, 7}, {NO_COUNT_MISSION, 3, 7},
        {THROWS_MISSION, 0, 4},  // a difficulty never chosen reads the first entry
    };
    for (const Case& c : cases) {
        game.setMissionId(c.mission);
        game.startGame(c.difficulty);
        EXPECT_EQ(game.getNumberCount(), c.count) << c.mission << " " << c.difficulty;
    }
}

// Counts far below zero are read like any other count below one, never converted out of range.
TEST_F(GameModelTest, HugeNegativeNumberCountsMeanTheDefault) {
    ASSERT_TRUE(MissionsModel::model().loadText(
        R"({"patterns": {"1": [1, 2]}, "levels": [
            {"pattern": "1", "bubbles": [1, 2, 3], "stars": [1, 2, 3], "numberCount": [-1e300, 0.5, 2.9]},
            {"pattern": "1", "bubbles": [1, 2, 3], "stars": [1, 2, 3], "numberCount": -1e300}]})",
        "huge_counts.json"));
    // In the list, -1e300 and 0.5 are both below one and give 7, while 2.9 loses its fraction and
    // gives 2. The second mission has one number for all three difficulties.
    const int32_t expected[2][3] = {{7, 7, 2}, {7, 7, 7}};
    for (int32_t mission = 0; mission < 2; ++mission) {
        for (int32_t difficulty = 1; difficulty <= 3; ++difficulty) {
            game.setMissionId(mission);
            game.startGame(difficulty);
            EXPECT_EQ(game.getNumberCount(), expected[mission][difficulty - 1])
                << mission << " " << difficulty;
        }
    }
}

TEST_F(GameModelTest, StatusChangesFollowThePauseRules) {
    testsupport::KeyRecorder recorder;
    testsupport::Listening listening(game, recorder);
    struct Step {
        int32_t set;
        int32_t expected;
    };
    // The order of the steps matters, since each result depends on the status left by the step
    // before.
    const std::vector<Step> steps = {
        {GameModel::PREPARE, GameModel::PREPARE},    // accepted from anywhere
        {GameModel::PAUSE, GameModel::PREPARE},      // no pause while preparing
        {GameModel::CONTINUE, GameModel::PREPARE},   // nothing to continue
        {GameModel::START, GameModel::START},        //
        {GameModel::CONTINUE, GameModel::START},     // not paused
        {GameModel::START, GameModel::START},        // same status: nothing
        {GameModel::PAUSE, GameModel::PAUSE},        //
        {GameModel::CONTINUE, GameModel::CONTINUE},  //
        {GameModel::PAUSE, GameModel::PAUSE},        //
        {GameModel::CONTINUE, GameModel::CONTINUE},  //
        {GameModel::LOST, GameModel::LOST},          //
        {GameModel::PREPARE, GameModel::PREPARE},    // a retry
        {GameModel::QUIT, GameModel::QUIT},
    };
    for (const Step& step : steps) {
        game.setStatus(step.set);
        EXPECT_EQ(game.status(), step.expected) << "set " << step.set;
    }
    // Of the 13 steps, four are refused or repeat the current status and announce nothing, which
    // leaves nine.
    EXPECT_EQ(recorder.keys.size(), 9u);
}

TEST_F(GameModelTest, StreaksCountRunsAndAWrongAnswerClearsARightRun) {
    struct Step {
        int32_t sign;
        int32_t streak;
    };
    // Only the sign counts: 5 adds one and -7 takes the run of 1 to 0. Zero counts as a wrong
    // answer, moving -1 to -2. Changing direction stops at 0 first, so after three right answers
    // one wrong gives 0 and the next gives -1.
    const std::vector<Step> steps = {{1, 1},   {1, 2}, {1, 3}, {-1, 0}, {-1, -1}, {0, -2},
                                     {-1, -3}, {1, 0}, {1, 1}, {-1, 0}, {5, 1},   {-7, 0}};
    for (const Step& step : steps) {
        game.addStreak(step.sign);
        EXPECT_EQ(game.streak(), step.streak);
    }
}

TEST_F(GameModelTest, StreakMarksRewardAndPunishRunsOfThree) {
    struct Case {
        int32_t streak;
        int32_t mark;
        int32_t streakAfter;
        double percent;
    };
    // Marks come at multiples of three and stop at 3 either way, so -12 still gives -3. Reading
    // the mark at 9 sets the streak back to 0, while -9 stays. The percentage is streak / 9 and
    // goes no lower than -1.
    const std::vector<Case> cases = {
        {0, 0, 0, 0},           {1, 0, 1, 1 / 9.0}, {2, 0, 2, 2 / 9.0},     {3, 1, 3, 3 / 9.0},
        {6, 2, 6, 6 / 9.0},     {9, 3, 0, 1},       {-3, -1, -3, -3 / 9.0}, {-4, 0, -4, -4 / 9.0},
        {-6, -2, -6, -6 / 9.0}, {-9, -3, -9, -1},   {-12, -3, -12, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        game.resetStreak();
        // The run is built one answer at a time because addStreak() ignores the size of its
        // argument.
        for (int i = 0; i < std::abs(c.streak); ++i) {
            game.addStreak(c.streak > 0 ? 1 : -1);
        }
        // The percentage has to be read before the mark, since reading the mark at 9 clears the
        // streak.
        EXPECT_DOUBLE_EQ(game.getStreakPercent(), c.percent);
        testsupport::KeyRecorder recorder;
        testsupport::Listening listening(game, recorder);
        EXPECT_EQ(game.streakMark(), c.mark);
        EXPECT_EQ(game.streak(), c.streakAfter);
        EXPECT_TRUE(recorder.keys.empty());  // reading the mark announces nothing
    }
    // The mark stays as long as the streak does.
    game.resetStreak();
    for (int i = 0; i < 3; ++i) {
        game.addStreak(1);
    }
    EXPECT_EQ(game.streakMark(), 1);
    EXPECT_EQ(game.streakMark(), 1);
}

TEST_F(GameModelTest, AQuestionIsAskedAboutAReachableValueAndAnswersAreTested) {
    SubGame topic("Plus", 99, std::make_unique<PlusOneLogic>());
    // Activates the one level that PlusOneLogic offers.
    topic.setActiveLevelIds({1});
    game.setSubGame(&topic);
    EXPECT_EQ(game.subGame(), &topic);

    ValueData four;
    four.endValue = 4;
    ValueData five;
    five.endValue = 5;
    testsupport::KeyRecorder recorder;
    testsupport::Listening listening(game, recorder);

    // With one reachable value and one level there is a single possible question, so its text can
    // be compared exactly.
    game.newQuestion({&four});
    EXPECT_EQ(game.question().display, "? + 1 = 5");
    const ValueData* record = &game.question();
    game.newQuestion({&five});
    EXPECT_EQ(&game.question(), record);  // the same record, refilled
    EXPECT_EQ(game.question().display, "? + 1 = 6");

    // The question was built from the value 5, so 5 is right although the text ends in 6.
    EXPECT_TRUE(game.testAnswer(&five));
    EXPECT_TRUE(game.isAnswerCorrect());
    EXPECT_FALSE(game.testAnswer(&four));
    EXPECT_FALSE(game.isAnswerCorrect());
    EXPECT_FALSE(game.testAnswer());              // no value: a wrong answer
    EXPECT_TRUE(game.testAnswer(nullptr, true));  // a bomb counts whatever the question
    EXPECT_TRUE(game.testAnswer(&four, true));
    // Two questions and five answers; wrong answers and bombs are announced like right ones.
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"question", "question", "answer", "answer",
                                                       "answer", "answer", "answer"}));
}
