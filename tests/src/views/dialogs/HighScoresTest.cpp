/*
 * The tests fill the scores model, choose a saved game with playTopic and open the table for a
 * mission, then read its rows back as text. The topic and the difficulty come from the current
 * saved game, so playTopic has to run before showDialog. The table is one shared object whose rows
 * are reused between openings, which is why several tests look for leftovers. The rest covers
 * modality and the fitting of long texts.
 */
#include "views/dialogs/HighScores.h"

#include <gtest/gtest.h>

#include "src/views/dialogs/DialogTestKit.h"
#include "views/dialogs/GameEnd.h"

using dialogtest::DialogTest;

namespace {

class HighScoresTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        start();
    }
    // A blank row has no rank number either, as the rank is part of the player's text.
    static void expectBlank(const HighScore& row) {
        EXPECT_EQ(row.player().text(), "");
        EXPECT_EQ(row.levels().text(), "");
        EXPECT_EQ(row.score().text(), "");
    }
};

}  // namespace

// The mission is an index from 0, so 2 is shown as "Mission 3". Difficulties 1 to 3 have names; 0
// has none, and its empty word leaves two spaces in the title.
TEST(HighScoresTitle, NamesTopicMissionAndDifficulty) {
    struct Case {
        int32_t mission, difficulty;
        const char* title;
    };
    const Case cases[] = {{2, 1, "Addition - Mission 3 easy high scores"},
                          {0, 2, "Addition - Mission 1 medium high scores"},
                          {9, 3, "Addition - Mission 10 genius high scores"},
                          {4, 0, "Addition - Mission 5  high scores"}};
    for (const Case& c : cases)
        EXPECT_EQ(HighScores::titleText("Addition", c.mission, c.difficulty), c.title);
}

TEST_F(HighScoresTest, AnEmptyTableShowsTitleHeadingsAndTenBlankRows) {
    playTopic(2, 1);
    HighScores& table = HighScores::instance();
    table.showDialog(2);
    ASSERT_TRUE(table.isOpen());
    EXPECT_TRUE(table.visible());
    // Being modal is what keeps touches from the views beneath, so it has to begin with opening
    // and end with closing.
    EXPECT_TRUE(eng::PopUpManager::instance().hasModalPopUp());
    EXPECT_EQ(table.title().text(), "Addition - Mission 3 easy high scores");
    for (int32_t k = 0; k < HighScores::ROWS; ++k)
        expectBlank(table.row(k));
    // Centred on the stage.
    eng::Rect r = table.getBounds(main->root()->view()->hold());
    EXPECT_NEAR(r.x, (425 - HighScores::WIDTH) / 2, 0.5);
    EXPECT_NEAR(r.y, (320 - HighScores::HEIGHT) / 2, 0.5);
    tap(table.closeButton());
    EXPECT_FALSE(table.isOpen());
    EXPECT_FALSE(eng::PopUpManager::instance().hasModalPopUp());
}

TEST_F(HighScoresTest, TwoRowsAfterFiveLeaveRowsThreeToFiveEmpty) {
    playTopic(2, 1);
    HighScoresModel& scores = HighScoresModel::model();
    // Five results of one player for the same mission are all kept, not merged into the best one.
    // They run from 1000 down to 600, so the fifth row shows 600.
    for (int i = 0; i < 5; ++i)
        scores.addScore("amy", "Amy", 2, 0, 1, {1, 2}, 1000 - i * 100);
    // Bob is added first but Cy scored more, so the order in the table comes from the score and
    // not from the order of adding.
    scores.addScore("bob", "Bob", 2, 1, 1, {3}, 700);
    scores.addScore("cy", "Cy", 2, 1, 1, {1, 4, 5}, 900);

    HighScores& table = HighScores::instance();
    table.showDialog(0);
    EXPECT_EQ(table.row(4).player().text(), "5. Amy");
    EXPECT_EQ(table.row(4).score().text(), "600");
    screenshot("high_scores_five_ld");
    table.close();

    table.showDialog(1);
    EXPECT_EQ(table.row(0).player().text(), "1. Cy");
    EXPECT_EQ(table.row(0).levels().text(), "1, 4, 5");
    EXPECT_EQ(table.row(0).score().text(), "900");
    EXPECT_EQ(table.row(1).player().text(), "2. Bob");
    EXPECT_EQ(table.row(1).levels().text(), "3");
    // Rows 2 to 4 showed Amy at the last opening, so filling just the two new rows would leave her
    // there.
    for (int32_t k = 2; k < HighScores::ROWS; ++k)
        expectBlank(table.row(k));
}

// Both scores share topic and mission and differ only in difficulty. showDialog gets just the
// mission, so which of them appears depends on the saved game that playTopic made current.
TEST_F(HighScoresTest, TheTableFollowsTheSavedGamesDifficulty) {
    HighScoresModel& scores = HighScoresModel::model();
    scores.addScore("amy", "Amy", 7, 0, 1, {1}, 500);
    scores.addScore("amy", "Amy", 7, 0, 3, {1}, 2500);
    HighScores& table = HighScores::instance();

    playTopic(7, 1);
    table.showDialog(0);
    EXPECT_EQ(table.title().text(), "Multiplication - Mission 1 easy high scores");
    EXPECT_EQ(table.row(0).score().text(), "500");
    table.close();

    playTopic(7, 3);  // a second saved game of the same topic, on genius
    table.showDialog(0);
    EXPECT_EQ(table.title().text(), "Multiplication - Mission 1 genius high scores");
    EXPECT_EQ(table.row(0).score().text(), "2500");
    // The easy score of 500 must not appear below the genius one.
    expectBlank(table.row(1));
    table.close();
}

TEST_F(HighScoresTest, NothingBeneathTheTableCanBeTouched) {
    playTopic(2, 1);
    // A lost mission brings up the end view, which gives the test a live button beneath the table.
    endMission(0, GameModel::LOST);
    GameEnd* end = dialogs->gameEnd();
    HighScores::instance().showDialog(0);
    // The exit button lies under the table; its left end is clear of the table's "close".
    tap(end->exitButton(), 0.1f);
    // Had the touch gone through, the exit button would have closed the end view and left the game
    // status.
    EXPECT_TRUE(end->showing());
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);
    EXPECT_TRUE(HighScores::instance().isOpen());
}

TEST_F(HighScoresTest, LongRowsStayOnOneLineAtOneSize) {
    playTopic(2, 1);
    HighScoresModel& scores = HighScoresModel::model();
    std::vector<int32_t> all;
    for (int32_t id = 1; id <= 20; ++id)
        all.push_back(id);
    // Thirty wide letters overflow the player column and all twenty levels overflow theirs, so
    // this row tests both ways of shortening. The falling scores fix the order: this row first,
    // then Amy, then Bo.
    scores.addScore("w", "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 2, 0, 1, all, 900);
    // The list has fifteen levels with gaps. 1 to 3 and 9 to 19 become ranges, while 7 has no
    // neighbour and stays a single number.
    scores.addScore("amy", "Amy", 2, 0, 1, {1, 2, 3, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},
                    800);
    scores.addScore("bo", "Bo", 2, 0, 1, {1, 2, 5}, 700);
    HighScores& table = HighScores::instance();
    table.showDialog(0);
    struct Case {
        int32_t row;
        const char* levels;
    };
    // A list that fits stays as it is; one that does not writes its runs as ranges.
    for (const Case& c : {Case{0, "1-20"}, Case{1, "1-3, 7, 9-19"}, Case{2, "1, 2, 5"}})
        EXPECT_EQ(table.row(c.row).levels().text(), c.levels);
    const std::string& name = table.row(0).player().text();
    // The size is asserted first because size() - 3 would wrap round on a shorter text and substr
    // would throw.
    ASSERT_GE(name.size(), 4u);
    EXPECT_EQ(name.substr(0, 4), "1. W");
    // A long name is cut at its end, so the rank and the first letters survive.
    EXPECT_EQ(name.substr(name.size() - 3), "...");
    EXPECT_EQ(table.row(1).player().text(), "2. Amy");
    // One line each, at the size of the other rows.
    for (int32_t k = 0; k < 3; ++k) {
        const HighScore& row = table.row(k);
        EXPECT_LE(row.player().textField().textBounds().width, HighScore::PLAYER_WIDTH) << k;
        EXPECT_LE(row.levels().textField().textBounds().width, HighScore::LEVELS_WIDTH) << k;
        // Two lines would be at least about twice the font size high, so a height under 1.5 times
        // proves a single line.
        EXPECT_LT(row.levels().textField().textBounds().height,
                  1.5f * table.row(2).levels().textField().fontSize())
            << k;
        // Bo's short row is the measure: an equal font size shows that the long texts were
        // shortened and not shrunk to fit.
        EXPECT_EQ(row.player().textField().fontSize(),
                  table.row(2).player().textField().fontSize());
        EXPECT_EQ(row.levels().textField().fontSize(),
                  table.row(2).levels().textField().fontSize());
    }
}
