/*
 * Checks when the background music and the sound effects play, by reading the headless host's log
 * of started and stopped sounds. The fixture registers a tiny sound for each key; the tests then
 * change the application status and the user settings, which are shared models, and watch how the
 * music view and the effects player respond.
 */
#include "views/MusicView.h"

#include <gtest/gtest.h>

#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "general/SoundEffects.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/UserSettingsModel.h"

namespace {

class SoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each key is mapped to itself, so the names in the host's log are the keys and can be
        // compared with "music" or "sfxCrash" directly.
        for (const std::string& key : Assets::soundKeys()) {
            host.loadSound(key, {1});
            Assets::model().sound()[key] = key;
        }
        files.run().setHost(&host);
        // Comes after the asset map is filled; a test that changes the map later calls refresh
        // again before it expects a difference.
        SoundEffects::instance().refresh();
    }

    // Counts over the whole log, so stopping the music never lowers the number and a restart
    // raises it by one. Each start found is also checked for its position and loop count.
    size_t musicStarts() const {
        size_t n = 0;
        for (const auto& play : host.soundsPlayed()) {
            if (play.name == "music") {
                EXPECT_EQ(play.startMs, 0);
                EXPECT_EQ(play.loops, MusicView::LOOPS);
                ++n;
            }
        }
        return n;
    }
    void setMusic(bool on) {
        UserSettingsModel::model().setSetting(UserSettingsModel::MUSIC_ACTIVE, on);
    }

    testsupport::FileStoreFixture files;
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = Settings::stageSize}};
    AppModel& app = AppModel::model();
};

}  // namespace

TEST_F(SoundTest, MusicPlaysOnlyInAMissionWithMusicOn) {
    MusicView music;
    setMusic(true);  // in a menu: nothing
    EXPECT_EQ(musicStarts(), 0u);
    app.setAppStatus(AppModel::PLAYER_MENU);
    EXPECT_FALSE(music.musicPlaying());

    app.setAppStatus(AppModel::GAME);
    EXPECT_TRUE(music.musicPlaying());
    EXPECT_EQ(musicStarts(), 1u);
    EXPECT_TRUE(host.channelPlaying(Assets::model().musicChannel));

    // A retry announces GAME again: the music goes on.
    app.forceStatus(AppModel::GAME);
    EXPECT_EQ(musicStarts(), 1u);
    // Effects off leaves the music alone.
    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, false);
    EXPECT_EQ(musicStarts(), 1u);
    EXPECT_TRUE(music.musicPlaying());

    // Off stops at once; on again restarts from the beginning.
    eng::ChannelId first = Assets::model().musicChannel;
    setMusic(false);
    EXPECT_FALSE(music.musicPlaying());
    // Asks the host about the channel remembered from before the switch-off, so the sound itself
    // is checked and not just the view's own flag.
    EXPECT_FALSE(host.channelPlaying(first));
    setMusic(true);
    EXPECT_EQ(musicStarts(), 2u);

    // Deactivation stops it, activation back into the mission starts it again.
    app.setAppStatus(AppModel::INACTIVE);
    EXPECT_FALSE(music.musicPlaying());
    // lastStatus is the status held before INACTIVE, here GAME, so this is the return to the
    // mission.
    app.setAppStatus(app.lastStatus());
    EXPECT_EQ(musicStarts(), 3u);

    app.setAppStatus(AppModel::MISSION_MENU);
    EXPECT_FALSE(music.musicPlaying());
    // One stop for each of the three starts: the setting, the deactivation and the move to the
    // menu.
    EXPECT_EQ(host.channelsStopped().size(), 3u);
    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, true);
}

TEST_F(SoundTest, WithoutTheMusicFileNothingPlays) {
    // Only the asset map entry goes; the host still has the sound loaded, so it is the map that
    // decides.
    Assets::model().sound().erase("music");
    MusicView music;
    app.setAppStatus(AppModel::GAME);
    EXPECT_FALSE(music.musicPlaying());
    EXPECT_EQ(musicStarts(), 0u);
}

TEST_F(SoundTest, EffectsPlayOnceUnlessSwitchedOffOrMissing) {
    SoundEffects& sfx = SoundEffects::instance();
    EXPECT_TRUE(sfx.playEffect(SoundEffects::CRASH));
    EXPECT_TRUE(sfx.playEffect(SoundEffects::CRASH));  // may overlap itself
    // Stops the test here if the count is wrong, because the next lines index into the log.
    ASSERT_EQ(host.soundsPlayed().size(), 2u);
    EXPECT_EQ(host.soundsPlayed()[0].name, "sfxCrash");
    EXPECT_EQ(host.soundsPlayed()[0].loops, 0);

    Assets::model().sound().erase(SoundEffects::HIT);
    sfx.refresh();
    EXPECT_FALSE(sfx.playEffect(SoundEffects::HIT));

    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, false);
    for (const char* effect : {SoundEffects::CRASH, SoundEffects::EXPLODE, SoundEffects::COMPLETE,
                               SoundEffects::GAME_OVER}) {
        EXPECT_FALSE(sfx.playEffect(effect)) << effect;
    }
    // Still the two crashes from the start: neither the missing effect nor the switched-off ones
    // reached the host.
    EXPECT_EQ(host.soundsPlayed().size(), 2u);
    UserSettingsModel::model().setSetting(UserSettingsModel::SFX_ACTIVE, true);
}
