#include "controller/DialogController.h"

#include <gtest/gtest.h>

#include "model/UserSettingsModel.h"
#include "src/views/dialogs/DialogTestKit.h"
#include "views/dialogs/GameEnd.h"

using dialogtest::DialogTest;

namespace {

class DialogControllerTest : public DialogTest {
  protected:
    // The base set-up comes first, since start and playTopic build on it. The pointer to the
    // dialog is borrowed from the controller. A failed assertion here keeps the test body from
    // running, so the tests use end without checking it.
    void SetUp() override {
        DialogTest::SetUp();
        start();
        playTopic(2, 1);
        end = dialogs->gameEnd();
        ASSERT_TRUE(end);
    }
    GameEnd* end = nullptr;
};

}  // namespace

TEST_F(DialogControllerTest, IsTheTopLayerAndShowsNothingUntilAMissionEnds) {
    AppView* view = main->root()->view();
    // The last child is drawn above its siblings, so being last is what makes this the top layer.
    EXPECT_EQ(view->hold()->getChildAt(view->hold()->numChildren() - 1), dialogs);
    EXPECT_EQ(dialogs->getView(DialogController::GAME_END), end);
    EXPECT_FALSE(end->showing());
    GameModel& g = GameModel::model();
    g.setMissionId(0);
    // QUIT is among the statuses that show nothing: leaving a mission is not a result to report.
    for (int32_t s : {GameModel::PREPARE, GameModel::START, GameModel::PAUSE, GameModel::CONTINUE,
                      GameModel::QUIT}) {
        g.setStatus(s);
        EXPECT_FALSE(end->showing()) << s;
    }
}

TEST_F(DialogControllerTest, ALostMissionSaysSoWithOnlyExitRetryAndTheHighScores) {
    // The score of 300 is passed on purpose: the score label must be hidden because the mission
    // was lost, not because there is nothing to show.
    endMission(4, GameModel::LOST, 300);
    ASSERT_TRUE(end->showing());
    EXPECT_EQ(end->message().text(), "Mission Failed");
    EXPECT_TRUE(end->exitButton().visible());
    EXPECT_TRUE(end->retryButton().visible());
    EXPECT_TRUE(end->highScoresButton().visible());
    EXPECT_FALSE(end->nextButton().visible());
    EXPECT_FALSE(end->stars().visible());
    EXPECT_FALSE(end->scoreLabel().visible());
    // The two buttons left make one row centred on the frame.
    EXPECT_FLOAT_EQ(end->exitButton().x(),
                    GameEnd::WIDTH - end->retryButton().x() - GameEnd::BUTTON_WIDTH);
    // The check above makes the left margin of Exit equal to the right margin of Retry. With this
    // distance of one width and one gap, the hidden Next button leaves no hole in the row.
    EXPECT_FLOAT_EQ(end->retryButton().x() - end->exitButton().x(),
                    GameEnd::BUTTON_WIDTH + GameEnd::BUTTON_GAP);
    screenshot("game_end_lost_ld");
}

TEST_F(DialogControllerTest, TheHighScoresAndReviewButtonsAreCentredTogetherOrAlone) {
    for (bool review : {true, false}) {
        UserSettingsModel::model().setSetting(UserSettingsModel::REVIEW_ACTIVE, review);
        endMission(4, GameModel::LOST, 300);
        ASSERT_TRUE(end->showing());
        const eng::Button& trophy = end->highScoresButton();
        const eng::Button& reviewButton = end->reviewButton();
        EXPECT_EQ(reviewButton.visible(), review);
        const float left = trophy.x();
        const float right =
            review ? reviewButton.x() + reviewButton.width() : trophy.x() + trophy.width();
        EXPECT_NEAR((left + right) / 2, GameEnd::WIDTH / 2, 0.01f) << review;
        if (review) {
            EXPECT_GT(reviewButton.x(), trophy.x() + trophy.width());
        }
        end->exitButton().trigger();
        ASSERT_FALSE(end->showing());
    }
}

TEST_F(DialogControllerTest, ACompletedMissionShowsScoreStarsAndLeadsToTheNextOne) {
    // Twelve missions: the real ten and two more of the same kind.
    nlohmann::json file = *Assets::model().missionsOf(2);
    // The file is a copy of the loaded data, so adding levels leaves the assets as they were.
    // Repeating the first two levels turns ten missions into twelve.
    file["levels"].push_back(file["levels"][0]);
    file["levels"].push_back(file["levels"][1]);
    ASSERT_TRUE(MissionsModel::model().load(file, "twelve"));
    ASSERT_EQ(MissionsModel::model().getMissionCount(), 12);
    // Taken after the load, so that the thresholds are those of the missions now in play.
    const auto& stars = MissionsModel::model().getMission(2)->stars;

    // One point above the second threshold fills the first two stars and leaves the third empty.
    endMission(2, GameModel::COMPLETE, stars[1] + 1);
    ASSERT_TRUE(end->showing());
    EXPECT_EQ(end->message().text(), "Mission Completed");
    EXPECT_EQ(end->scoreLabel().text(), "Score: " + scoreText(stars[1] + 1));
    EXPECT_TRUE(end->scoreLabel().visible());
    EXPECT_TRUE(end->stars().visible());
    EXPECT_TRUE(end->stars().full(0));
    EXPECT_TRUE(end->stars().full(1));
    EXPECT_FALSE(end->stars().full(2));
    for (eng::Button* b : {&end->exitButton(), &end->retryButton(), &end->nextButton()})
        EXPECT_TRUE(b->visible());
    screenshot("game_end_completed_ld");

    game->statuses.clear();
    tap(end->nextButton());
    EXPECT_FALSE(end->showing());
    // The tap moves from id 2 to id 3, the mission that titles call number 4.
    EXPECT_EQ(GameModel::model().missionId(), 3);
    EXPECT_EQ(GameModel::model().mission(), MissionsModel::model().getMission(3));
    // Announced again although the status stays GAME: the game layer starts mission 4.
    EXPECT_EQ(game->statuses, std::vector<int32_t>{AppModel::GAME});
}

TEST_F(DialogControllerTest, AScoreNotAboveTheFirstThresholdShowsThreeEmptyStars) {
    const auto& stars = MissionsModel::model().getMission(0)->stars;
    // The score equals the first threshold exactly. A star needs more than its threshold, so none
    // is filled, yet the row still shows because the mission was completed.
    endMission(0, GameModel::COMPLETE, stars[0]);
    ASSERT_TRUE(end->stars().visible());
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(end->stars().full(k)) << k;
}

TEST_F(DialogControllerTest, TheLastMissionSaysAllAreDoneAndOffersNoNextMission) {
    // Ids start at zero, so the last of ten missions has id 9.
    int32_t last = MissionsModel::model().getMissionCount() - 1;
    endMission(last, GameModel::COMPLETE, 5000);
    ASSERT_TRUE(end->showing());
    EXPECT_EQ(end->message().text(),
              "Well done, you completed all the missions.\nWhy not try again on a harder level");
    // Two lines mean that the line break in the text is kept and that neither sentence wraps.
    EXPECT_EQ(end->message().textField().numLines(), 2);
    EXPECT_FALSE(end->nextButton().visible());
    EXPECT_TRUE(end->scoreLabel().visible());
    screenshot("game_end_all_missions_ld");
}

TEST_F(DialogControllerTest, RetryAfterTwoLossesStartsTheMissionAfreshEachTime) {
    // The second pass matters: the dialog must open again after it was hidden, and the retry must
    // be announced again although it leads to the same status and mission id.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        endMission(5, GameModel::LOST);
        ASSERT_TRUE(end->showing());
        // Cleared in each pass, so the comparison below also shows that one tap announces GAME
        // exactly once.
        game->statuses.clear();
        tap(end->retryButton());
        EXPECT_FALSE(end->showing());
        EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);
        EXPECT_EQ(game->statuses, std::vector<int32_t>{AppModel::GAME});
        EXPECT_EQ(GameModel::model().missionId(), 5);
    }
}

TEST_F(DialogControllerTest, ExitAndAnyStatusChangeHideTheDialog) {
    endMission(1, GameModel::LOST);
    game->statuses.clear();
    tap(end->exitButton());
    EXPECT_FALSE(end->showing());
    // Back to the mission screen (the menus then show their remembered screen).
    ASSERT_FALSE(game->statuses.empty());
    // Only the first status is compared, since the menus may announce more while they return to
    // their screen.
    EXPECT_EQ(game->statuses.front(), AppModel::MISSION_MENU);

    // The top bar's menu button while the dialog shows.
    endMission(1, GameModel::COMPLETE, 100);
    ASSERT_TRUE(end->showing());
    // The status changes from outside, with no button of the dialog tapped, and that alone must
    // hide it.
    AppModel::model().setAppStatus(AppModel::MISSION_MENU);
    EXPECT_FALSE(end->showing());

    // Sent to the background.
    endMission(1, GameModel::LOST);
    ASSERT_TRUE(end->showing());
    // Deactivation sets the status to INACTIVE, so the dialog goes by the same rule as with the
    // menu button.
    host->deactivate();
    EXPECT_FALSE(end->showing());
}

TEST_F(DialogControllerTest, AShowingDialogIsNotFilledAgain) {
    endMission(0, GameModel::LOST);
    ASSERT_TRUE(end->showing());
    // The rules model moves on behind it (a stray status): the dialog keeps what it said.
    GameModel::model().setStatus(GameModel::COMPLETE);
    // Filling it again would have replaced this text with that of a completed mission.
    EXPECT_EQ(end->message().text(), "Mission Failed");
}

TEST_F(DialogControllerTest, TheHighScoresButtonOpensTheTableWithTheScoreJustMade) {
    // The 2 and the 3 are the topic and the mission id in play, so the entry lands in the table
    // that the button opens. Id 3 is titled Mission 4.
    HighScoresModel::model().addScore("amy", "Amy", 2, 3, 1, {1, 2}, 1234);
    endMission(3, GameModel::COMPLETE, 1234);
    tap(end->highScoresButton());
    HighScores& table = HighScores::instance();
    ASSERT_TRUE(table.isOpen());
    EXPECT_TRUE(end->showing());  // stays beneath
    EXPECT_EQ(table.title().text(), "Addition - Mission 4 easy high scores");
    EXPECT_EQ(table.row(0).player().text(), "1. Amy");
    EXPECT_EQ(table.row(0).score().text(), "1234");
    screenshot("game_end_high_scores_ld");
    // Closes the table, which lay above the end dialog.
    tap(table.closeButton());
    EXPECT_FALSE(table.isOpen());
}

TEST_F(DialogControllerTest, OpensTheMenusDialogsForTheScreensAndTheTopBar) {
    // The screens and the top bar reach the dialogs through current(), so it has to be this
    // controller.
    ASSERT_EQ(MenuDialogs::current(), dialogs);
    dialogs->showSettings(true);
    ASSERT_TRUE(SettingsDlg::instance().isOpen());
    EXPECT_EQ(SettingsDlg::instance().closeButton().label(), "Play");
    // The dialogs are shared instances, so one is closed before the next is opened and checked.
    SettingsDlg::instance().close();
    dialogs->showHighScores(1);
    EXPECT_EQ(HighScores::instance().title().text(), "Addition - Mission 2 easy high scores");
    HighScores::instance().close();
    dialogs->showHelp();
    EXPECT_TRUE(HelpDlg::instance().isOpen());
    HelpDlg::instance().close();
}
