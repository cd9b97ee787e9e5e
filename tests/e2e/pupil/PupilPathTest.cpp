// A pupil's whole way through the real program, by touches and typing alone: a new player,
// a topic, objectives by year, a difficulty, a won mission and its high score, a lost one, a
// retry, the menu; then the program started afresh on the same save folder.
#include <gtest/gtest.h>

#include "controller/GameController.h"
#include "controller/UiScreensController.h"
#include "engine/controls/TextInput.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HighScore.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"
#include "views/ui/components/Stars.h"

namespace {

// One build to walk through. The fields must agree: topic is the id expected in PlayerModel, and
// topicName must be both the text of its button and the start of its saved game's label.
struct PathCase {
    const char* name;
    bool web;
    int32_t topic;  // what the pupil ends up playing
    const char* topicName;
};

class PupilPathTest : public ::testing::TestWithParam<PathCase> {
  protected:
    void SetUp() override {
        eng::seedUniform(2024);
        // A fatal failure here makes GoogleTest skip the test body, so no tap is made on a game
        // that did not start. The seed is set first, so that draws made during the start repeat as
        // well.
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    template <class V>
    V& screen(const char* id) {
        // The id must belong to a view that really is a V, since the cast result is dereferenced
        // directly.
        return *dynamic_cast<V*>(UiScreensController::instance()->getView(id));
    }
    std::string current() const { return ScreensModel::model().currentScreen(); }
    // Looked up on each call, so no reference to the bar is held across game.restart().
    UiButtons& topBar() { return *pupil.top<UiButtons>(); }

    // The order of these three matters: game takes its path from saves and pupil takes game, and
    // destruction runs the other way, so the folder outlives the game that writes to it.
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .web = GetParam().web}};
    e2e::Pupil pupil{game};
};

// A macro and not a helper function, because ASSERT_TRUE returns from the function it stands in:
// here a failed tap ends the whole test instead of letting later steps run on the wrong screen.
#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

// The first half makes a record (player, topic, levels, score, stars) and keeps the expected
// values in locals; after the restart the second half compares them with what was read back from
// the folder. ASSERT guards steps that later ones depend on, EXPECT the rest.
TEST_P(PupilPathTest, APupilPlaysAndFindsEverythingAgainAfterARestart) {
    const PathCase& c = GetParam();
    ASSERT_EQ(current(), ScreensModel::ENTRY_SCREEN);
    // The save folder is new, so there is no player to load and the button is not offered.
    EXPECT_EQ(pupil.button("Load Player"), nullptr);

    // A name of blanks is refused and stays typed; the screen stays.
    TAP("Add Player");
    ASSERT_EQ(current(), ScreensModel::NEW_USER);
    // This reference is used over several visits to the screen, so the test relies on the view
    // being kept and not built anew each time.
    NewUser& newUser = screen<NewUser>(ScreensModel::NEW_USER);
    pupil.type("   ");
    TAP("Add Player");
    EXPECT_EQ(current(), ScreensModel::NEW_USER);
    EXPECT_EQ(newUser.errorLabel().text(), "Please enter a valid name");
    EXPECT_EQ(newUser.input().text(), "   ");
    TAP("Cancel");
    ASSERT_EQ(current(), ScreensModel::ENTRY_SCREEN);
    TAP("Add Player");
    // Cancelling must drop both the typed blanks and the error, or the next name would be appended
    // to "   ".
    EXPECT_EQ(newUser.input().text(), "");
    EXPECT_EQ(newUser.errorLabel().text(), "");

    pupil.type("Ann Lee");
    TAP("Add Player");
    ASSERT_EQ(PlayerModel::model().displayName(), "Ann Lee");

    // The same key again, typed another way, is refused.
    TAP(topBar().exitButton());
    ASSERT_EQ(current(), ScreensModel::ENTRY_SCREEN);
    TAP("Add Player");
    // "Ann Lee" and "Ann_Lee" lead to the same user name, "Ann_Lee", which is checked after the
    // restart; only the display name keeps the space.
    pupil.type("Ann_Lee");
    pupil.pressEnter();  // the keyboard's own way to "Add Player"
    EXPECT_EQ(current(), ScreensModel::NEW_USER);
    EXPECT_EQ(newUser.errorLabel().text(), "Name already used");
    // The refused attempt must not have left a second player behind.
    EXPECT_EQ(PlayerModel::model().getPlayerList().size(), 1u);
    TAP("Cancel");
    TAP("Load Player");
    ASSERT_EQ(current(), ScreensModel::SELECT_USER);
    TAP("Ann Lee");

    // The topic: chosen by the pupil, or the only one of a web build.
    if (c.web) {
        // The new player already has the one saved game there is, without objectives yet.
        ASSERT_EQ(current(), ScreensModel::SELECT_SUB_GAME_A);
        EXPECT_EQ(pupil.button("Addition"), nullptr);
        SelectSubGameA& saved = screen<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
        ASSERT_EQ(saved.listedRows(), 1);
        TAP(*saved.rows()[0]);
        TAP("Load Game");
    } else {
        ASSERT_EQ(current(), ScreensModel::SELECT_SUB_GAME_B);
        TAP(c.topicName);
    }
    ASSERT_EQ(current(), ScreensModel::SELECT_LEVEL);
    EXPECT_EQ(PlayerModel::model().subGameTypeId(), c.topic);

    // The objectives of a year group.
    SelectLevel& levels = screen<SelectLevel>(ScreensModel::SELECT_LEVEL);
    // Filled from the view only to prove that a year button selects something. The value compared
    // after the restart is the model's, taken below, which exists on both branches.
    std::vector<int32_t> chosen;
    if (!levels.yearButtons().empty()) {
        TAP(*levels.yearButtons().front());
        chosen = levels.chosen();
        ASSERT_FALSE(chosen.empty());
        TAP(levels.playButton());
    } else {
        ASSERT_FALSE(levels.levelButtons().empty());
        TAP(*levels.levelButtons().front());
        // Without year groups the play button may be hidden; then the tap on the level alone must
        // lead on to the difficulty screen.
        if (levels.playButton().visible()) {
            TAP(levels.playButton());
        }
    }
    ASSERT_EQ(current(), ScreensModel::SELECT_DIFFICULTY);
    ASSERT_TRUE(PlayerModel::model().getLevels());
    chosen = *PlayerModel::model().getLevels();

    TAP("easy");
    ASSERT_EQ(current(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
    // The start form of the settings: music off, then "Play".
    ASSERT_TRUE(SettingsDlg::instance().isOpen());
    ASSERT_NE(pupil.button("Play"), nullptr);
    TAP(SettingsDlg::instance().musicSwitch());
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE));
    TAP("Play");
    EXPECT_FALSE(SettingsDlg::instance().isOpen());
    EXPECT_EQ(current(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::MISSION_MENU);

    // Mission 1, won.
    SelectMission& missions = screen<SelectMission>(ScreensModel::SELECT_MISSION);
    ASSERT_FALSE(missions.tiles().empty());
    // Tiles count from 0, so this is mission 2: locked now, and expected to be open after the
    // restart because mission 1 was won.
    EXPECT_TRUE(missions.tiles()[1]->isLocked());
    TAP(missions.tiles()[0]->button());
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);
    ASSERT_TRUE(pupil.waitForMissionStart());
    ASSERT_TRUE(pupil.playToWin()) << pupil.throws() << " throws";
    ASSERT_EQ(GameModel::model().status(), GameModel::COMPLETE) << pupil.throws() << " throws";
    // Copied now, before mission 2 runs through the same GameModel; both values are needed again
    // after the restart.
    const double score = GameModel::model().score();
    const int32_t stars = GameModel::model().stars();
    EXPECT_GT(score, 0);
    EXPECT_GE(stars, 1);

    GameEnd* end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->message().text(), "Mission Completed");
    EXPECT_EQ(end->scoreLabel().text(), "Score: " + scoreText(score));

    // Its high-score table, from the dialog.
    TAP(end->highScoresButton());
    ASSERT_TRUE(HighScores::instance().isOpen());
    EXPECT_EQ(HighScores::instance().row(0).player().text(), "1. Ann Lee");
    EXPECT_EQ(HighScores::instance().row(0).score().text(), scoreText(score));
    // One finished mission gives one entry, so the second row stays blank.
    EXPECT_EQ(HighScores::instance().row(1).player().text(), "");
    TAP(HighScores::instance().closeButton());
    EXPECT_FALSE(HighScores::instance().isOpen());

    // Mission 2, lost on purpose, then tried again and left through the menu button.
    TAP("next mission");
    EXPECT_EQ(GameModel::model().missionId(), 1);
    ASSERT_TRUE(pupil.waitForMissionStart());
    ASSERT_TRUE(pupil.playToLose());
    ASSERT_EQ(GameModel::model().status(), GameModel::LOST);
    // Fetched again, since the pointer from the won mission need not be the dialog now on top.
    end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->message().text(), "Mission Failed");
    EXPECT_EQ(pupil.button("next mission"), nullptr);
    TAP("retry");
    EXPECT_EQ(GameModel::model().missionId(), 1);
    ASSERT_TRUE(pupil.waitForMissionStart());
    // The mission is left with a throw made and 30 steps played, so quitting is tested in mid-game
    // and not on an untouched field.
    pupil.throwRight();  // one throw on the way
    game.step(30);
    TAP(topBar().menuButton());
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::MISSION_MENU);
    EXPECT_EQ(current(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(GameModel::model().status(), GameModel::QUIT);
    EXPECT_FALSE(pupil.gameLayer()->visible());
    // Neither the loss nor the abandoned retry may record a score for mission 2 (id 1).
    EXPECT_EQ(PlayerModel::model().getMissionScore(1), 0);
    game.step(60);

    // Afresh, on the same save folder.
    ASSERT_TRUE(game.restart());
    ASSERT_EQ(current(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(PlayerModel::model().userName(), "");
    TAP("Load Player");
    TAP("Ann Lee");
    EXPECT_EQ(PlayerModel::model().userName(), "Ann_Lee");
    ASSERT_EQ(current(), ScreensModel::SELECT_SUB_GAME_A);
    SelectSubGameA& saved = screen<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    ASSERT_EQ(saved.listedRows(), 1);
    // rfind with position 0 can match only at the start, so this is a "starts with" test: the
    // label may go on after the topic's name.
    EXPECT_EQ(saved.rows()[0]->label().rfind(c.topicName, 0), 0u) << saved.rows()[0]->label();
    TAP(*saved.rows()[0]);
    TAP("Load Game");
    // Levels and difficulty are known: straight to the missions.
    ASSERT_EQ(current(), ScreensModel::SELECT_MISSION);
    EXPECT_FALSE(SettingsDlg::instance().isOpen());
    EXPECT_EQ(PlayerModel::model().subGameTypeId(), c.topic);
    // Equal to the list read before the difficulty was chosen, so the saved game brings back the
    // same objectives in the same order.
    EXPECT_EQ(*PlayerModel::model().getLevels(), chosen);
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
    SelectMission& again = screen<SelectMission>(ScreensModel::SELECT_MISSION);
    EXPECT_EQ(again.tiles()[0]->stars().stars(), stars);
    EXPECT_EQ(again.tiles()[0]->scoreLabel().text(), scoreText(score));
    EXPECT_FALSE(again.tiles()[1]->isLocked());
    // The mission score is compared as a whole number, cut and not rounded: 120.7 would be
    // expected as 120.
    EXPECT_EQ(PlayerModel::model().getMissionScore(0), int32_t(score));
    // Only mission 1 was won, so the player's total is that mission's stars.
    EXPECT_EQ(PlayerModel::model().getPlayerStars(), stars);

    TAP(again.tiles()[0]->highScoresButton());
    ASSERT_TRUE(HighScores::instance().isOpen());
    EXPECT_EQ(HighScores::instance().row(0).player().text(), "1. Ann Lee");
    EXPECT_EQ(HighScores::instance().row(0).score().text(), scoreText(score));
    TAP("close");

    TAP(topBar().settingsButton());
    ASSERT_TRUE(SettingsDlg::instance().isOpen());
    // The effects switch was never touched and is still on, while music is off as set before the
    // restart: the choice was saved, and for music alone.
    EXPECT_TRUE(SettingsDlg::instance().sfxSwitch().isSelected());
    EXPECT_FALSE(SettingsDlg::instance().musicSwitch().isSelected());
    TAP("close");
    EXPECT_FALSE(SettingsDlg::instance().isOpen());
}

// The last argument turns each case's name into the test's suffix, giving .../Desktop and .../Web.
// GoogleTest needs these to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Builds, PupilPathTest,
    ::testing::Values(PathCase{"Desktop", false, SubGameIds::ADDITION, "Addition"},
                      PathCase{"Web", true, Settings::WEB_SUB_GAME, "Simplify Fractions"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
