/*
 * The tests open the settings dialog in a running program, tap its switches and compare what the
 * switch shows, what the settings model answers and what the record store holds. A change must
 * reach all of these at once, without waiting for the dialog to close. Others check that a running
 * mission is paused and continued, that the start form's label does not stick, and that music
 * turned off stays off in a new run on the same records.
 */
#include "views/dialogs/SettingsDlg.h"

#include <gtest/gtest.h>

#include "src/views/dialogs/DialogTestKit.h"

using dialogtest::DialogTest;

namespace {

class SettingsDlgTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        start();
    }
    // Reads the raw setting, where a missing value counts as false. isOn differs: it answers true
    // when nothing is stored. The type is checked first because get<bool> throws on a value that
    // is not a boolean.
    static bool stored(const char* key) {
        auto v = UserSettingsModel::model().getSetting(key);
        return v.is_boolean() && v.get<bool>();
    }
};

}  // namespace

TEST_F(SettingsDlgTest, TheSwitchesShowAndStoreTheSettingsAtOnce) {
    SettingsDlg& dlg = SettingsDlg::instance();
    dlg.showDialog();
    ASSERT_TRUE(dlg.isOpen());
    EXPECT_TRUE(dlg.sfxSwitch().isSelected());  // on when nothing is stored
    EXPECT_TRUE(dlg.musicSwitch().isSelected());
    EXPECT_EQ(dlg.sfxSwitch().label(), "Sound FX");
    EXPECT_EQ(dlg.musicSwitch().label(), "Music");
    EXPECT_TRUE(dlg.sfxSwitch().hasStyleName("small-toggle"));
    EXPECT_FLOAT_EQ(dlg.musicSwitch().y() - dlg.sfxSwitch().y(),
                    SettingsDlg::SWITCH_HEIGHT + SettingsDlg::SWITCH_GAP);
    // Opening stored nothing.
    EXPECT_TRUE(host->records().load(UserSettingsModel::RECORD).value_or("").find("sfxActive") ==
                std::string::npos);

    tap(dlg.sfxSwitch());
    EXPECT_FALSE(dlg.sfxSwitch().isSelected());
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
    // The record is checked while the dialog is still open, so the tap itself must have written
    // it.
    EXPECT_NE(host->records().load(UserSettingsModel::RECORD).value_or("").find("sfxActive"),
              std::string::npos);
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
    screenshot("settings_ld");
    tap(dlg.closeButton());
    EXPECT_FALSE(dlg.isOpen());

    dlg.showDialog();
    EXPECT_FALSE(dlg.sfxSwitch().isSelected());
    tap(dlg.sfxSwitch());
    // isOn would not do here, as it is also true for a missing setting; this proves that an
    // explicit true was written.
    EXPECT_TRUE(stored(UserSettingsModel::SFX_ACTIVE));
}

TEST_F(SettingsDlgTest, DuringAMissionItPausesAndCloseContinuesWhereItStopped) {
    playTopic(2, 1);
    GameModel& g = GameModel::model();
    g.setMissionId(0);
    AppModel::model().setAppStatus(AppModel::GAME);
    g.setStatus(GameModel::PREPARE);
    g.startGame(1);
    g.setStatus(GameModel::START);
    // Two seconds are counted first, so the timer is away from its starting value and a reset on
    // closing would show.
    g.addTimerSecond();
    g.addTimerSecond();
    const int32_t left = g.timer();

    SettingsDlg::instance().showDialog();
    EXPECT_EQ(g.status(), GameModel::PAUSE);
    // Two seconds of frames pass under the dialog, enough for a timer that was not paused to move.
    host->step(120);
    EXPECT_EQ(g.timer(), left);
    tap(SettingsDlg::instance().closeButton());
    EXPECT_EQ(g.status(), GameModel::CONTINUE);
    EXPECT_EQ(g.timer(), left);
}

TEST_F(SettingsDlgTest, OnAMenuItLeavesTheMissionStatusAlone) {
    GameModel& g = GameModel::model();
    // None of these is a running mission, so opening has nothing to pause, and closing must not
    // turn the status into CONTINUE.
    for (int32_t before : {0, int32_t(GameModel::QUIT), int32_t(GameModel::COMPLETE)}) {
        SCOPED_TRACE(before);
        g.setStatus(before);
        SettingsDlg::instance().showDialog();
        EXPECT_EQ(g.status(), before);
        SettingsDlg::instance().close();
        EXPECT_EQ(g.status(), before);
    }
}

TEST_F(SettingsDlgTest, TheStartFormSaysPlayAndTheNextOpeningSaysCloseAgain) {
    SettingsDlg& dlg = SettingsDlg::instance();
    dlg.showDialog(true);
    EXPECT_EQ(dlg.closeButton().label(), "Play");
    screenshot("settings_start_form_ld");
    tap(dlg.closeButton());
    EXPECT_FALSE(dlg.isOpen());
    // The dialog object is the same one, so a plain opening has to put the label back itself.
    dlg.showDialog();
    EXPECT_EQ(dlg.closeButton().label(), "close");
}

TEST_F(SettingsDlgTest, MusicOffStopsItAtOnceAndStaysOffAfterARestart) {
    // SetUp has already started a run without a folder. It is ended so that the next one can keep
    // its records in files that outlast a restart.
    stop();
    testsupport::TempFolder folder;
    start({480, 320}, &folder.path());
    AppModel::model().setAppStatus(AppModel::GAME);
    ASSERT_FALSE(host->soundsPlayed().empty());
    // Entering the game status starts the music, so the last sound played is the music, and its
    // channel can be watched.
    eng::ChannelId music = host->soundsPlayed().back().channel;
    EXPECT_TRUE(host->channelPlaying(music));

    SettingsDlg& dlg = SettingsDlg::instance();
    dlg.showDialog();
    tap(dlg.musicSwitch());
    // Checked before closing: the tap alone must silence the channel.
    EXPECT_FALSE(host->channelPlaying(music));
    dlg.close();

    stop();
    start({480, 320}, &folder.path());
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
    AppModel::model().setAppStatus(AppModel::GAME);
    // The new host starts with an empty list of sounds, so entering the game this time started no
    // music at all.
    EXPECT_TRUE(host->soundsPlayed().empty());
    SettingsDlg::instance().showDialog();
    EXPECT_FALSE(SettingsDlg::instance().musicSwitch().isSelected());
    // The sound effects were never switched, so they are still on by default; the stored music
    // setting does not affect them.
    EXPECT_TRUE(SettingsDlg::instance().sfxSwitch().isSelected());
}
