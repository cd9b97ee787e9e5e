// Every dialog drawn over its screen in the high resolution set, written to
// <build>/screenshots for looking at; the checks keep the pictures honest.
#include <gtest/gtest.h>

#include "engine/display/OverlayLayer.h"
#include "src/views/dialogs/DialogTestKit.h"
#include "views/dialogs/GameEnd.h"

using dialogtest::DialogTest;

TEST_F(DialogTest, EveryDialogDrawsAtHd) {
    start({2048, 1536});
    ASSERT_EQ(Settings::resId, "hd");
    playTopic(2, 2);

    const auto& stars = MissionsModel::model().getMission(2)->stars;
    HighScoresModel::model().addScore("amy", "Amy", 2, 2, 2, {1, 2}, stars[2] + 50);
    endMission(2, GameModel::COMPLETE, stars[2] + 50);
    GameEnd* end = dialogs->gameEnd();
    ASSERT_TRUE(end->showing());
    EXPECT_TRUE(end->stars().full(2));
    screenshot("game_end_completed_hd");

    tap(end->highScoresButton());
    ASSERT_TRUE(HighScores::instance().isOpen());
    EXPECT_EQ(HighScores::instance().row(0).player().text(), "1. Amy");
    screenshot("high_scores_hd");
    tap(HighScores::instance().closeButton());

    tap(end->retryButton());
    endMission(2, GameModel::LOST);
    screenshot("game_end_lost_hd");
    tap(end->exitButton());

    SettingsDlg::instance().showDialog(true);
    screenshot("settings_start_form_hd");
    tap(SettingsDlg::instance().closeButton());

    HelpDlg::instance().showDialog();
    host->step(300);  // five seconds in: the throw has hit
    ASSERT_TRUE(HelpDlg::instance().animation());
    screenshot("help_hd");
    tap(HelpDlg::instance().closeButton());
    EXPECT_FALSE(HelpDlg::instance().isOpen());
}
