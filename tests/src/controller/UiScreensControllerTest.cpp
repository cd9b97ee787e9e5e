/*
 * Walks the menu screens in a MenuWorld, mostly by touches at the real buttons, and checks the
 * current screen, the application status and what the player and game models hold afterwards.
 * Where the way to a screen is not the point, a test fills PlayerModel directly and calls the
 * screens controller. A screen already showing does not pick up such a change until it is shown
 * afresh, hence the calls to refresh. The order in a saved game matters throughout: topic, then
 * levels, then difficulty, and the first of these still lacking decides which screen comes next.
 */
#include "controller/UiScreensController.h"

#include <gtest/gtest.h>

#include "controller/UiButtonsController.h"
#include "engine/platform/Keys.h"
#include "general/Settings.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/Stars.h"

#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectDifficulty.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"
#include "views/ui/components/MissionButton.h"

using menutest::MenuWorld;

namespace {

// Each test gets its own fixture object and so its own MenuWorld.
class ScreenFlowTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests may assume that the
    // screens exist.
    void SetUp() override { ASSERT_TRUE(world.start()); }

    // The view template dereferences the result of a dynamic_cast, so each of these accessors must
    // pair a screen's id with its actual class; a wrong pair would dereference null.
    EntryScreen& entry() { return world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN); }
    NewUser& newUser() { return world.view<NewUser>(ScreensModel::NEW_USER); }
    SelectUser& selectUser() { return world.view<SelectUser>(ScreensModel::SELECT_USER); }
    SelectSubGameA& savedGames() {
        return world.view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    }
    SelectSubGameB& topics() { return world.view<SelectSubGameB>(ScreensModel::SELECT_SUB_GAME_B); }
    SelectLevel& levels() { return world.view<SelectLevel>(ScreensModel::SELECT_LEVEL); }
    SelectDifficulty& difficulty() {
        return world.view<SelectDifficulty>(ScreensModel::SELECT_DIFFICULTY);
    }
    SelectMission& missions() { return world.view<SelectMission>(ScreensModel::SELECT_MISSION); }

    // ASSERT_TRUE returns only from this helper: a missed touch fails the test and tells why, but
    // the calling test runs on.
    void tap(const eng::DisplayObject& o) { ASSERT_TRUE(world.tap(o)) << world.lastTapError; }
    // The topic button whose label names the topic.
    DataButton* topicButton(const std::string& name) {
        // Labels are padded with a space on both sides, so "Addition" is looked for as " Addition
        // ". The result is null when no shown button matches, which callers check before using it.
        for (DataButton* b : topics().shownButtons()) {
            if (b->label() == " " + name + " ") {
                return b;
            }
        }
        return nullptr;
    }
    // Entry -> new player -> typed name -> "Add Player".
    void addPlayer(const std::string& name) {
        // Works only from the entry screen. The name can be typed at once because the new player
        // screen opens with the focus in its input.
        tap(entry().addButton());
        ASSERT_EQ(world.screen(), ScreensModel::NEW_USER);
        world.type(name);
        tap(newUser().addButton());
    }

    MenuWorld world;
};

TEST_F(ScreenFlowTest, APupilGoesFromTheEntryScreenToAMissionByTouchesAlone) {
    EXPECT_EQ(world.screen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(world.status(), AppModel::PLAYER_MENU);
    // There is no player yet, so there is nobody to load.
    EXPECT_FALSE(entry().loadButton().visible());

    addPlayer("Ann Lee");
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_B);
    EXPECT_EQ(world.status(), AppModel::SUB_GAME_MENU);
    EXPECT_EQ(PlayerModel::model().displayName(), "Ann Lee");

    ASSERT_TRUE(topicButton("Addition"));
    tap(*topicButton("Addition"));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    EXPECT_EQ(levels().instruction().text(), "Select 1 or more levels to play:");
    // Nothing is chosen yet, and play stays hidden until something is.
    EXPECT_FALSE(levels().playButton().visible());

    // Year 2 chooses its levels; play passes them on.
    ASSERT_GE(levels().yearButtons().size(), 2u);
    tap(*levels().yearButtons()[1]);
    ASSERT_FALSE(levels().chosen().empty());
    // The choice is copied before play leaves the screen, to be compared with what the player
    // model received.
    std::vector<int32_t> chosen = levels().chosen();
    tap(levels().playButton());
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);
    EXPECT_EQ(PlayerModel::model().getLevels(), chosen);

    tap(difficulty().button(1));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
    // Choosing a difficulty by hand also opens the settings in their start form; a game that
    // already has its difficulty skips this.
    EXPECT_EQ(world.dialogs.calls, std::vector<std::string>{"settings start"});

    // The next lines read tiles 0 and 1, so there must be at least two missions.
    ASSERT_GT(MissionsModel::model().getMissionCount(), 1);
    MissionButton& first = *missions().tiles()[0];
    EXPECT_FALSE(first.isLocked());
    EXPECT_TRUE(missions().tiles()[1]->isLocked());
    tap(first.button());
    EXPECT_EQ(world.status(), AppModel::GAME);
    // Missions count from 0: the first tile is mission 0, in the model as in the game layer's
    // record.
    EXPECT_EQ(GameModel::model().missionId(), 0);
    EXPECT_NE(GameModel::model().mission(), nullptr);
    EXPECT_EQ(world.game->missionsStarted, std::vector<int32_t>{0});
    EXPECT_FALSE(world.screens().visible());
    // The screens are only hidden, and the current one is kept, so that leaving the mission can
    // return to it.
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    // The loading banner's time: the top bar is hidden.
    EXPECT_FALSE(world.topBar().visible());
}

// The whole program with the real game layer: start-up, a new player, a topic, objectives, a
// difficulty and the first mission, which then runs; the menu button leads back.
TEST(EndToEndTest, FromStartUpToARunningMissionByTouchesAlone) {
    // The last option selects the real game layer, which leaves world.game null, so this test must
    // not use it.
    MenuWorld world({{850, 640}, false, false, "", true});
    ASSERT_TRUE(world.start());
    auto tap = [&](const eng::DisplayObject& o) {
        ASSERT_TRUE(world.tap(o)) << world.lastTapError;
    };
    tap(world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).addButton());
    world.type("Robin");
    tap(world.view<NewUser>(ScreensModel::NEW_USER).addButton());
    auto& topics = world.view<SelectSubGameB>(ScreensModel::SELECT_SUB_GAME_B);
    // Buttons count from 0 and topic ids from 1: index 6 is topic 7, as the next line confirms.
    tap(*topics.shownButtons()[6]);  // Multiplication
    ASSERT_EQ(GameModel::model().subGame()->id(), 7);
    auto& levels = world.view<SelectLevel>(ScreensModel::SELECT_LEVEL);
    tap(*levels.levelButtons()[0]);
    tap(levels.playButton());
    tap(world.view<SelectDifficulty>(ScreensModel::SELECT_DIFFICULTY).button(3));
    // The reference is used again after the mission, as the view outlives the change of screen.
    auto& missions = world.view<SelectMission>(ScreensModel::SELECT_MISSION);
    tap(missions.tiles()[0]->button());
    EXPECT_EQ(world.status(), AppModel::GAME);
    EXPECT_EQ(GameModel::model().status(), GameModel::PREPARE);
    EXPECT_FALSE(world.topBar().visible());
    // The loading banner's three seconds, then the mission runs.
    world.step(200);
    // Nothing sets START by hand here, unlike in the tests with the fake game: the real layer gets
    // there by itself while the frames are stepped.
    EXPECT_EQ(GameModel::model().status(), GameModel::START);
    EXPECT_TRUE(world.topBar().visible());
    EXPECT_TRUE(world.topBar().buttons()->menuButton().visible());
    EXPECT_FALSE(world.topBar().buttons()->exitButton().visible());
    EXPECT_FALSE(world.screens().visible());
    ASSERT_TRUE(world.capture("e2e_mission_running"));
    tap(world.topBar().buttons()->menuButton());
    // Leaving by the menu button ends the running mission with QUIT before the mission screen
    // returns.
    EXPECT_EQ(GameModel::model().status(), GameModel::QUIT);
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    EXPECT_TRUE(world.screens().visible());
    EXPECT_TRUE(missions.showing());
    EXPECT_EQ(PlayerModel::model().getDifficutly(), 3);
}

TEST_F(ScreenFlowTest, ABlankOrUsedNameKeepsTheNewPlayerScreenWithTheModelsMessage) {
    struct Case {
        std::string typed;
        std::string error;
    };
    ASSERT_TRUE(PlayerModel::model().newUserData("Zoe"));
    // The entry screen was built before Zoe existed; refresh makes it show its load button.
    world.screens().refresh();
    tap(entry().addButton());
    // Blank and empty names share one message. " Zoe " counts as used, so surrounding spaces are
    // ignored in the comparison.
    for (const Case& c :
         {Case{"   ", "Please enter a valid name"}, Case{"", "Please enter a valid name"},
          Case{"Zoe", "Name already used"}, Case{" Zoe ", "Name already used"}}) {
        // A refused name stays in the input, so it has to be cleared or the next one would be
        // added to it, as in "Zoe Zoe ".
        newUser().input().setText("");
        tap(newUser().input());  // the last touch took the keyboard away
        world.type(c.typed);
        tap(newUser().addButton());
        EXPECT_EQ(world.screen(), ScreensModel::NEW_USER) << "'" << c.typed << "'";
        EXPECT_EQ(newUser().errorLabel().text(), c.error) << "'" << c.typed << "'";
        // The text stays exactly as typed, spaces included, for the pupil to correct.
        EXPECT_EQ(newUser().input().text(), c.typed);
    }
    // Only Zoe is stored: none of the four refused attempts left a player behind.
    EXPECT_EQ(PlayerModel::model().getPlayerList().size(), 1u);
    // Cancel, and back: an empty input with the focus, and no error.
    tap(newUser().cancelButton());
    EXPECT_EQ(world.screen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_TRUE(entry().loadButton().visible());
    EXPECT_LT(entry().loadButton().y(), entry().addButton().y());
    tap(entry().addButton());
    EXPECT_EQ(newUser().input().text(), "");
    EXPECT_EQ(newUser().errorLabel().text(), "");
    EXPECT_TRUE(newUser().input().hasFocus());
    EXPECT_TRUE(world.host->textInputActive());
    // Enter submits like "Add Player".
    world.type("Kim");
    world.host->deliverKey(eng::Key::Enter, {});
    // The screen is read only after a frame has been stepped, so that the key has been dealt with.
    world.step();
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_B);
}

TEST_F(ScreenFlowTest, LoadingAPlayerLeadsOnByWhatTheSavedGameAlreadyHolds) {
    PlayerModel& p = PlayerModel::model();
    // Each case is one player; afterLoad is the screen after choosing the player and afterLoadGame
    // the one after loading their saved game.
    struct Case {
        std::string name;
        std::optional<std::vector<int32_t>> levels;
        int32_t difficulty;  // 0: none; -1: no saved game at all
        const char* afterLoad;
        const char* afterLoadGame;
    };
    // The cases go up one step at a time: no game leads to the topics, a game without levels to
    // the levels, one with levels 1 and 3 to the difficulty, and one with level 2 and difficulty 2
    // to the missions.
    const std::vector<Case> cases{
        {"No Games", std::nullopt, -1, ScreensModel::SELECT_SUB_GAME_B, nullptr},
        {"Fresh", std::nullopt, 0, ScreensModel::SELECT_SUB_GAME_A, ScreensModel::SELECT_LEVEL},
        {"Levels", std::vector<int32_t>{1, 3}, 0, ScreensModel::SELECT_SUB_GAME_A,
         ScreensModel::SELECT_DIFFICULTY},
        {"Ready", std::vector<int32_t>{2}, 2, ScreensModel::SELECT_SUB_GAME_A,
         ScreensModel::SELECT_MISSION},
    };
    for (const Case& c : cases) {
        // The new player becomes the current one, so the game, levels and difficulty set below
        // belong to them.
        ASSERT_TRUE(p.newUserData(c.name));
        if (c.difficulty >= 0) {
            p.setSubgame(p.addSubGame(2));
            if (c.levels) {
                p.setLevels(*c.levels);
            }
            if (c.difficulty > 0) {
                p.setDifficulty(c.difficulty);
            }
        }
    }
    world.screens().refresh();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Each round starts again from the entry screen, whatever screen the last player ended on.
        world.screens().entryScreen();
        tap(entry().loadButton());
        ASSERT_EQ(world.screen(), ScreensModel::SELECT_USER);
        // The players are listed in the order they were added, so the button's index equals the
        // case's.
        tap(*selectUser().playerButtons()[i]);
        EXPECT_EQ(p.displayName(), c.name);
        EXPECT_EQ(world.screen(), c.afterLoad) << c.name;
        // Null marks the player without saved games, who has no row to tap.
        if (c.afterLoadGame) {
            tap(*savedGames().rows()[0]);
            // Load appears only once a row is selected.
            ASSERT_TRUE(savedGames().loadButton().visible());
            tap(savedGames().loadButton());
            EXPECT_EQ(world.screen(), c.afterLoadGame) << c.name;
            EXPECT_EQ(GameModel::model().subGame()->id(), 2);
        }
    }
    // No settings dialog: no difficulty was chosen here.
    EXPECT_TRUE(world.dialogs.calls.empty());
}

TEST_F(ScreenFlowTest, FiveSavedGamesAreTheLimitAndDeletingReindexesTheRest) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    // These are topic ids; their positions, 0 to 4, are the indexes by which the saved games are
    // addressed.
    const std::vector<int32_t> topicsOfGames{2, 3, 7, 8, 4};
    for (int32_t id : topicsOfGames) {
        p.addSubGame(id);
    }
    // 3 is an index, not a topic id: it picks topic 8, so the levels below go to Division and not
    // to Subtraction, whose id is 3.
    p.setSubgame(3);
    p.setLevels({4, 2});
    // Without an index this opens the list of saved games; with one it loads that game.
    world.screens().selectSubGame();
    ASSERT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_A);
    EXPECT_EQ(savedGames().listedRows(), 5);
    // The label keeps the levels in the order they were set, 4 before 2.
    EXPECT_EQ(savedGames().rows()[3]->label(), "Division (Levels: 4, 2)");
    EXPECT_EQ(savedGames().rows()[1]->label(), "Subtraction (No Level Selected)");
    EXPECT_FALSE(savedGames().loadButton().visible());

    // With five games stored, the button only opens a message: no game is added and the screen
    // stays.
    tap(savedGames().newButton());
    EXPECT_TRUE(world.alertOpen());
    ASSERT_TRUE(world.answerAlert("ok"));
    EXPECT_FALSE(world.alertOpen());
    EXPECT_EQ(p.getSubgames().size(), 5u);
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_A);

    // Select, unselect, select another.
    tap(*savedGames().rows()[1]);
    EXPECT_EQ(savedGames().selectedIndex(), 1);
    EXPECT_TRUE(savedGames().deleteButton().visible());
    // A second tap on the selected row takes the selection back; -1 means that no row is selected,
    // and the buttons that need one are hidden.
    tap(*savedGames().rows()[1]);
    EXPECT_EQ(savedGames().selectedIndex(), -1);
    EXPECT_FALSE(savedGames().deleteButton().visible());
    tap(*savedGames().rows()[1]);
    // Deleting asks first. "No" keeps the row selected, which is why delete can be tapped again
    // below without selecting anew.
    tap(savedGames().deleteButton());
    ASSERT_TRUE(world.answerAlert("no"));
    EXPECT_EQ(savedGames().selectedIndex(), 1);
    EXPECT_EQ(p.getSubgames().size(), 5u);
    tap(savedGames().deleteButton());
    ASSERT_TRUE(world.answerAlert("yes"));
    EXPECT_EQ(p.getSubgames().size(), 4u);
    EXPECT_EQ(savedGames().listedRows(), 4);
    // The selection is dropped with the deleted game, so it does not pass to the row that moves up
    // into its place.
    EXPECT_EQ(savedGames().selectedIndex(), -1);
    // The game that was at index 3 is row 2 now, and loads as index 2.
    EXPECT_EQ(savedGames().rows()[2]->label(), "Division (Levels: 4, 2)");
    tap(*savedGames().rows()[2]);
    tap(savedGames().loadButton());
    // Without the game at index 1 the topics 2, 3, 7, 8, 4 become 2, 7, 8, 4, so index 2 now holds
    // topic 8.
    EXPECT_EQ(p.currentSubGame(), 2);
    EXPECT_EQ(GameModel::model().subGame()->id(), 8);
    // Division has levels but no difficulty yet, so that is the next thing asked.
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);

    // Below the limit a new game is offered again.
    world.screens().selectSubGame();
    tap(savedGames().newButton());
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_SUB_GAME_B);
}

TEST_F(ScreenFlowTest, DeletingTheOnlySavedGameLeavesStartNewGameAloneAndCentred) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    p.addSubGame(2);
    world.screens().selectSubGame();
    tap(*savedGames().rows()[0]);
    tap(savedGames().deleteButton());
    ASSERT_TRUE(world.answerAlert("yes"));
    EXPECT_EQ(savedGames().listedRows(), 0);
    EXPECT_FALSE(savedGames().loadButton().visible());
    // The bounds are taken relative to the stage, so they compare directly with the window's
    // centre: 425 / 2 = 212.5 and 320 / 2 = 160.
    eng::Rect bar = savedGames().newButton().getBounds(&world.host->stage());
    EXPECT_NEAR(bar.x + bar.width / 2, 212.5, 0.5);
    EXPECT_NEAR(bar.y + bar.height / 2, 160, 0.5);
}

TEST_F(ScreenFlowTest, WinningUnlocksTheNextMissionAndTheMenuButtonReturnsToItsPage) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    p.setSubgame(p.addSubGame(2));
    p.setLevels({1});
    p.setDifficulty(1);
    // Topic, levels and difficulty are all stored, so loading the game goes straight to the
    // missions.
    world.screens().selectSubGame(0);
    ASSERT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    ASSERT_TRUE(world.dialogs.calls.empty());  // the difficulty was stored before

    tap(missions().tiles()[0]->button());
    ASSERT_EQ(world.status(), AppModel::GAME);
    EXPECT_TRUE(world.topBar().visible() == false);
    // The test plays the game layer's part here: once the status leaves PREPARE the bar shows
    // again and its menu button can be tapped.
    GameModel::model().setStatus(GameModel::START);
    EXPECT_TRUE(world.topBar().visible());
    // A lost mission changes nothing; a win with stars unlocks the next.
    p.setGameProgress(0, 1800, 2);
    tap(world.topBar().buttons()->menuButton());
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    EXPECT_TRUE(world.screens().visible());
    EXPECT_FALSE(world.game->isActive);
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
    EXPECT_EQ(missions().tiles()[0]->scoreLabel().text(), "1800");
    EXPECT_EQ(missions().tiles()[0]->stars().stars(), 2);
    EXPECT_FALSE(missions().tiles()[1]->isLocked());
    // A win opens just the next mission: tile 1 is unlocked while tile 2 stays locked.
    EXPECT_TRUE(missions().tiles()[2]->isLocked());
    EXPECT_EQ(missions().tiles()[1]->scoreLabel().text(), "");

    // The tile's table of best scores; a locked tile offers none and ignores taps.
    tap(missions().tiles()[0]->highScoresButton());
    EXPECT_EQ(world.dialogs.calls, std::vector<std::string>{"high scores 0"});
    EXPECT_FALSE(missions().tiles()[2]->highScoresButton().visible());
    // The button is triggered directly instead of being touched, so the locked tile's own handling
    // is checked and not just whether a touch can reach it.
    missions().tiles()[2]->button().trigger();
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);

    // Mission 2 played: back on its page, then exit leads to the entry screen.
    tap(missions().tiles()[1]->button());
    EXPECT_EQ(world.game->missionsStarted, (std::vector<int32_t>{0, 1}));
    GameModel::model().setStatus(GameModel::START);
    tap(world.topBar().buttons()->menuButton());
    // Pages count from 0, and the second mission's tile is still on the first page.
    EXPECT_EQ(missions().page(), 0);
    tap(world.topBar().buttons()->exitButton());
    EXPECT_EQ(world.screen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(world.status(), AppModel::PLAYER_MENU);
    EXPECT_TRUE(entry().loadButton().visible());
    // Leaving for the entry screen does not forget the current player.
    EXPECT_EQ(p.userName(), "Ann");
}

TEST_F(ScreenFlowTest, TheReviewOpensAgainAfterAMissionPlayedFromIt) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    p.setSubgame(p.addSubGame(2));
    p.setLevels({1});
    p.setDifficulty(1);
    world.screens().selectSubGame(0);
    // Opened from the mission screen, which is therefore where "Back" must lead at the end.
    world.screens().review();
    ASSERT_EQ(world.screen(), ScreensModel::REVIEW);
    // Its "Practise" plays a mission; the mission's end dialog opens the review again.
    world.screens().selectMission(0);
    ASSERT_EQ(world.status(), AppModel::GAME);
    GameModel::model().setStatus(GameModel::START);
    // Called while a mission is on: it has to switch the game off and bring the hidden screens
    // back as well as change the screen.
    world.screens().review();
    EXPECT_EQ(world.screen(), ScreensModel::REVIEW);
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    EXPECT_TRUE(world.screens().visible());
    EXPECT_FALSE(world.game->isActive);
    // "Back" still leads to where the review was first opened from.
    world.screens().reviewBack();
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_MISSION);
}

TEST_F(ScreenFlowTest, SettingTheSameScreenAgainDoesNotRebuildItButRefreshDoes) {
    int notifications = 0;
    // Counts the finished changes only, through a pointer to the test's own counter.
    struct Counter : IModelListener {
        int* n;
        void beforeChangeEvent(BaseModel*, const std::string&) override {}
        void afterChangeEvent(BaseModel*, const std::string&) override { ++*n; }
    } counter;
    // The pointer has to be set before subscribing, because every notification writes through it.
    counter.n = &notifications;
    ScreensModel::model().suscribe(&counter);
    // The entry screen is already up, so the model reports no change.
    world.screens().entryScreen();
    EXPECT_EQ(notifications, 0);
    ASSERT_TRUE(PlayerModel::model().newUserData("Ann"));
    EXPECT_FALSE(entry().loadButton().visible());  // not shown afresh yet
    world.screens().refresh();
    EXPECT_EQ(notifications, 2);  // "none", then "entry" again
    EXPECT_TRUE(entry().loadButton().visible());
    // Refreshing shows the same view object again; it does not create a new one, so references to
    // it stay good.
    EXPECT_EQ(world.screens().currentView(), &entry());
    // The model holds the address of a local object and outlives this test, so the counter has to
    // be taken out before it goes out of scope.
    ScreensModel::model().unsuscribe(&counter);
}

TEST(ScreensModelTest, EachScreenBelongsToItsStatus) {
    // Several screens share one status, so the status alone does not tell which screen is up. NONE
    // belongs to status 0.
    const std::vector<std::pair<const char*, int32_t>> table{
        {ScreensModel::NONE, 0},
        {ScreensModel::ENTRY_SCREEN, AppModel::PLAYER_MENU},
        {ScreensModel::NEW_USER, AppModel::PLAYER_MENU},
        {ScreensModel::SELECT_USER, AppModel::PLAYER_MENU},
        {ScreensModel::SELECT_SUB_GAME_A, AppModel::SUB_GAME_MENU},
        {ScreensModel::SELECT_SUB_GAME_B, AppModel::SUB_GAME_MENU},
        {ScreensModel::SELECT_LEVEL, AppModel::MISSION_MENU},
        {ScreensModel::SELECT_DIFFICULTY, AppModel::MISSION_MENU},
        {ScreensModel::SELECT_MISSION, AppModel::MISSION_MENU}};
    for (const auto& [id, status] : table) {
        EXPECT_EQ(ScreensModel::statusOf(id), status) << id;
    }
}

// The same start as the fixture above, but with the web option on, which fixes the topic.
class WebScreenFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(world.start()); }
    MenuWorld world{MenuWorld::Options{{425, 320}, true}};
};

TEST_F(WebScreenFlowTest, TheFixedTopicIsAddedInsteadOfShowingTheTopicChoice) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    // Ann was stored behind the entry screen's back; without this the load button would still be
    // hidden.
    world.screens().refresh();
    auto& entry = world.view<EntryScreen>(ScreensModel::ENTRY_SCREEN);
    ASSERT_TRUE(world.tap(entry.loadButton())) << world.lastTapError;
    ASSERT_TRUE(world.tap(*world.view<SelectUser>(ScreensModel::SELECT_USER).playerButtons()[0]));
    // A player without saved games would otherwise get the topic choice. Here the fixed topic is
    // added at once and the levels come next.
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
    ASSERT_EQ(p.getSubgames().size(), 1u);
    EXPECT_EQ(p.getSubgames()[0].subgameId, Settings::WEB_SUB_GAME);

    world.screens().selectSubGame();
    auto& games = world.view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    // One game is stored, well below the limit of five, so a second is added without a message.
    ASSERT_TRUE(world.tap(games.newButton())) << world.lastTapError;
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
    ASSERT_EQ(p.getSubgames().size(), 2u);
    EXPECT_EQ(p.getSubgames()[1].subgameId, Settings::WEB_SUB_GAME);
    // The game just added, at index 1, becomes the current one, so the levels chosen next belong
    // to it.
    EXPECT_EQ(p.currentSubGame(), 1);
    // Asked for a topic, the controller still takes the build's own.
    world.screens().newSubGame(2);
    // This is the third game, at index 2; the topic id 2 passed in has no effect on it.
    EXPECT_EQ(p.getSubgames()[2].subgameId, Settings::WEB_SUB_GAME);
}

}  // namespace
