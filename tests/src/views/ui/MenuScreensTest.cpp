/*
 * Drives the menu screens inside a running MenuWorld: a test prepares players and topics through
 * the models, opens a screen through the screens model, taps the objects it shows, then checks
 * both the view and what the models recorded. The models are reached through global accessors, so
 * a player or setting made early in a test still counts when a later screen opens. A view has to
 * be fetched after the navigation that shows it, since its contents depend on the current topic.
 * The lock rule needs none of this and is checked as a plain function against a table.
 */
#include <gtest/gtest.h>

#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "subgameslogic/SubGameGroup.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"
#include "views/ui/components/MissionButton.h"
#include "views/ui/components/Stars.h"

using menutest::MenuWorld;

namespace {

class MenuScreensTest : public ::testing::Test {
  protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use the world
    // without checking that it started.
    void SetUp() override { ASSERT_TRUE(world.start()); }
    // The assertion returns from this helper alone: a failed tap fails the test, but the caller
    // carries on with its next line.
    void tap(const eng::DisplayObject& o) { ASSERT_TRUE(world.tap(o)) << world.lastTapError; }
    // A new saved game of the topic, on the objective screen.
    SelectLevel& levelsOf(int32_t topic) {
        PlayerModel& p = PlayerModel::model();
        // A second call within one test keeps the current player. The check is EXPECT because
        // ASSERT returns nothing and cannot be used in a function with a result.
        if (p.userName().empty()) {
            EXPECT_TRUE(p.newUserData("Ann"));
        }
        world.screens().entryScreen();  // the objective screen is shown afresh
        world.screens().newSubGame(topic);
        EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
        return world.view<SelectLevel>(ScreensModel::SELECT_LEVEL);
    }
    // Finds the button by the level id it carries, not by position or label. The cast needs the
    // data to be exactly an int32_t and throws otherwise.
    DataButton& levelButton(SelectLevel& s, int32_t id) {
        for (DataButton* b : s.levelButtons()) {
            if (std::any_cast<int32_t>(b->data()) == id) {
                return *b;
            }
        }
        // A reference cannot be null, so a missing level throws, which ends the test as failed.
        throw std::runtime_error("no level " + std::to_string(id));
    }

    MenuWorld world;
};

TEST_F(MenuScreensTest, PlayersArePagedFiveAtATimeAndThePageIsKept) {
    PlayerModel& p = PlayerModel::model();
    struct Case {
        int players;
        int visibleOnFirst;
        std::string firstLabel;
        bool rightArrow;
    };
    // The order of the cases matters: players are added and not removed, so the second case adds
    // one player to the five of the first.
    for (const Case& c : {Case{5, 5, "", false}, Case{6, 5, "1 / 2", true}}) {
        while (int(p.getPlayerList().size()) < c.players) {
            ASSERT_TRUE(p.newUserData("Player  " + std::to_string(p.getPlayerList().size() + 1)));
        }
        world.screens().loadUser();
        auto& s = world.view<SelectUser>(ScreensModel::SELECT_USER);
        int visible = 0;
        // Buttons without a player stay in the list but hidden, so the visible ones are counted
        // instead of taking the list's size.
        for (DataButton* b : s.playerButtons()) {
            visible += b->visible() ? 1 : 0;
        }
        EXPECT_EQ(visible, c.visibleOnFirst);
        EXPECT_EQ(s.pageLabel().text(), c.firstLabel);
        EXPECT_FALSE(s.leftArrow().visible());
        EXPECT_EQ(s.rightArrow().visible(), c.rightArrow);
        EXPECT_EQ(s.playerButtons()[0]->label(), "Player  1");  // typed spaces are kept
        world.screens().entryScreen();
    }
    world.screens().loadUser();
    auto& s = world.view<SelectUser>(ScreensModel::SELECT_USER);
    tap(s.rightArrow());
    EXPECT_EQ(s.pageLabel().text(), "2 / 2");
    // The buttons are slots filled anew for each page: on the second page slot 0 holds the sixth
    // player and the other slots are empty.
    EXPECT_TRUE(s.playerButtons()[0]->visible());
    EXPECT_FALSE(s.playerButtons()[1]->visible());
    EXPECT_TRUE(s.leftArrow().visible());
    EXPECT_FALSE(s.rightArrow().visible());
    // Centred under the column.
    eng::Rect label = s.pageLabel().getBounds(&world.host->stage());
    EXPECT_NEAR(label.x + label.width / 2, 212.5, 0.5);
    // The page is kept between visits.
    tap(s.cancelButton());
    world.screens().loadUser();
    // The page index starts at 0 while the label starts at 1, so index 1 is "2 / 2".
    EXPECT_EQ(s.page(), 1);
    tap(*s.playerButtons()[0]);
    // The user name holds an underscore for each typed space, two here, while the display name
    // gives the spaces back.
    EXPECT_EQ(p.userName(), "Player__6");
    EXPECT_EQ(p.displayName(), "Player  6");
}

TEST_F(MenuScreensTest, AOneLevelTopicMovesOnWithASingleTap) {
    SelectLevel& s = levelsOf(SubGameIds::ROMAN_NUMERALS);
    EXPECT_FALSE(s.instruction().visible());
    EXPECT_FALSE(s.playButton().visible());
    EXPECT_FALSE(s.yearLabel().visible());
    EXPECT_TRUE(s.yearButtons().empty());
    ASSERT_EQ(s.levelButtons().size(), 6u);
    // One level is enough here, so a button acts at once instead of staying pressed, and no play
    // button or instruction is needed.
    EXPECT_FALSE(s.levelButtons()[0]->isToggle());
    EXPECT_EQ(s.levelButtons()[3]->label(), " 4. Objective 4 (Y2) ");
    // Ids start at 1 and positions at 0: level 4 is the button at index 3 checked above.
    tap(levelButton(s, 4));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);
    EXPECT_EQ(PlayerModel::model().getLevels(), std::vector<int32_t>{4});
}

TEST_F(MenuScreensTest, ThePlayButtonNeedsTheMinimumAndPassesTheIdsInTheOrderChosen) {
    SelectLevel& s = levelsOf(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE);
    EXPECT_EQ(s.instruction().text(), "Select 2 or more levels to play:");
    // With a minimum of two, the chosen list runs 5, then 5 2, then 2, then 2 5. The play button
    // follows its size at each step, so it also hides again when a level is taken back.
    tap(levelButton(s, 5));
    EXPECT_FALSE(s.playButton().visible());
    tap(levelButton(s, 2));
    EXPECT_TRUE(s.playButton().visible());
    tap(levelButton(s, 5));
    EXPECT_FALSE(s.playButton().visible());
    tap(levelButton(s, 5));
    // Level 5 was chosen first but taken back, so choosing it again puts it at the end and not in
    // its old place.
    EXPECT_EQ(s.chosen(), (std::vector<int32_t>{2, 5}));
    tap(levelButton(s, 1));
    tap(s.playButton());
    EXPECT_EQ(PlayerModel::model().getLevels(), (std::vector<int32_t>{2, 5, 1}));
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);

    // The next topic starts from nothing, whatever was chosen before.
    SelectLevel& again = levelsOf(SubGameIds::ROMAN_NUMERALS);
    EXPECT_TRUE(again.chosen().empty());
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
    for (DataButton* b : again.levelButtons()) {
        EXPECT_FALSE(b->isSelected());
    }
}

TEST_F(MenuScreensTest, YearButtonsChooseOrClearTheLevelsOfTheirYear) {
    // Addition, the real objectives: every level tagged with the year is chosen.
    SelectLevel& s = levelsOf(SubGameIds::ADDITION);
    SubGame& topic = *GameModel::model().subGame();
    ASSERT_EQ(s.yearButtons().size(), 6u);
    EXPECT_EQ(s.yearButtons()[1]->label(), "Year 2");
    EXPECT_EQ(s.levelButtons()[0]->width(), SelectLevel::levelButtonWidth(2));
    // The expected ids are read from the topic itself, so the test holds when objectives are added
    // or their years change.
    std::vector<int32_t> ofYear2;
    for (const auto& level : topic.levels()) {
        if (level->hasYear(2)) {
            ofYear2.push_back(level->id());
        }
    }
    // With a single level of the year, the tap before the year button would already complete it,
    // and the year button would clear instead of choose.
    ASSERT_GE(ofYear2.size(), 2u);
    tap(levelButton(s, ofYear2.back()));  // some chosen already
    tap(*s.yearButtons()[1]);
    // What was chosen before keeps its place and the missing levels follow in list order. With ids
    // 1, 2 and 3 of that year and 3 tapped first, the result is 3, 1, 2.
    std::vector<int32_t> expected{ofYear2.back()};
    expected.insert(expected.end(), ofYear2.begin(), ofYear2.end() - 1);
    EXPECT_EQ(s.chosen(), expected);
    tap(*s.yearButtons()[1]);  // all chosen: cleared
    EXPECT_TRUE(s.chosen().empty());
    EXPECT_FALSE(s.playButton().visible());

    // A level of two years is chosen by either (the menu topic's level 3: years 3 and 4).
    SelectLevel& t = levelsOf(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE);
    ASSERT_EQ(t.yearButtons().size(), 4u);
    tap(*t.yearButtons()[3]);
    EXPECT_EQ(t.chosen(), std::vector<int32_t>{3});
    // Level 3 is already chosen but level 5 is not, so this year is incomplete: the tap adds 5 and
    // leaves 3 alone, where a complete year would be cleared.
    tap(*t.yearButtons()[2]);
    EXPECT_EQ(t.chosen(), (std::vector<int32_t>{3, 5}));
    EXPECT_TRUE(t.playButton().visible());
    // The row stays clear of the play button and of the logo.
    eng::Rect row = t.yearButtons().back()->getBounds(&world.host->stage());
    eng::Rect play = t.playButton().getBounds(&world.host->stage());
    EXPECT_LE(row.x + row.width, play.x);
}

TEST_F(MenuScreensTest, ATopicWithTabsShowsOneGroupAtATime) {
    SelectLevel& s = levelsOf(SubGameIds::SIMPLIFY_FRACTIONS);
    ASSERT_NE(s.tabBar(), nullptr);
    ASSERT_NE(s.tabBar()->parent(), nullptr);
    ASSERT_EQ(s.tabBar()->tabs().size(), 2u);
    // Groups are numbered from 1 but tab buttons from 0, so the button at index 1 opens group 2.
    ASSERT_TRUE(s.group(1) && s.group(2));
    EXPECT_TRUE(s.group(1)->visible());
    EXPECT_FALSE(s.group(2)->visible());
    tap(*s.tabBar()->tabButtons()[1]);
    EXPECT_FALSE(s.group(1)->visible());
    EXPECT_TRUE(s.group(2)->visible());
    tap(levelButton(s, 2));  // level 2 is on tab 2
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_DIFFICULTY);
    // A topic without tabs has no tab bar.
    levelsOf(SubGameIds::ROMAN_NUMERALS);
    // The earlier reference is still good because the same view serves each topic. The tab bar
    // object stays alive too and is merely taken off the screen.
    EXPECT_EQ(s.tabBar()->parent(), nullptr);
    EXPECT_TRUE(s.group(1)->visible());
}

TEST_F(MenuScreensTest, OnATouchScreenObjectiveRowsAreAFingerHighWhereTheyFit) {
    struct Case {
        int32_t topic;
        float finger;  // the finger's touch area in the content's units
    };
    // Simplify Fractions: two rows; Addition: the longest list, with the year row under it.
    for (const Case& c :
         {Case{SubGameIds::SIMPLIFY_FRACTIONS, 0}, Case{SubGameIds::SIMPLIFY_FRACTIONS, 36},
          Case{SubGameIds::ADDITION, 0}, Case{SubGameIds::ADDITION, 36}}) {
        Settings::setMinTouchUnits(0);
        // The height is copied before the topic is opened again, since that lays out the buttons
        // anew. The finger size is set before each opening so that the layout uses it.
        const float plain = levelsOf(c.topic).levelButtons()[0]->height();
        Settings::setMinTouchUnits(c.finger);
        SelectLevel& s = levelsOf(c.topic);
        const std::vector<DataButton*>& rows = s.levelButtons();
        ASSERT_GE(rows.size(), 2u);
        eng::Rect first = rows[0]->getBounds(&s);
        if (c.topic == SubGameIds::SIMPLIFY_FRACTIONS && c.finger > 0) {
            // A row is the button plus 2 units: for a finger of 36 the button is 34 high.
            EXPECT_FLOAT_EQ(first.height + 2, c.finger) << "room for a finger's row";
        }
        EXPECT_GE(first.height + 0.01f, plain) << c.topic;
        // The rows shown never overlap, and end above the play button and the years.
        std::vector<eng::Rect> shown;
        for (DataButton* b : rows) {
            // A button on a closed tab is hidden through its group, not itself. It may share its
            // place with a row of the open tab, so it is left out.
            if (b->parent() && b->parent()->visible()) {
                shown.push_back(b->getBounds(&s));
            }
        }
        for (size_t i = 0; i < shown.size(); ++i) {
            const eng::Rect& r = shown[i];
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const eng::Rect& o = shown[j];
                // Two rectangles are apart when one lies wholly above, below, left or right of the
                // other. The 0.01 lets edges touch despite float rounding.
                const bool apart = r.y + r.height <= o.y + 0.01f || o.y + o.height <= r.y + 0.01f ||
                                   r.x + r.width <= o.x + 0.01f || o.x + o.width <= r.x + 0.01f;
                EXPECT_TRUE(apart) << c.topic << ": rows " << i << " and " << j;
            }
            EXPECT_LE(r.y + r.height, s.playButton().getBounds(&s).y + 0.01f) << c.topic;
            if (!s.yearButtons().empty()) {
                EXPECT_LE(r.y + r.height, s.yearButtons()[0]->getBounds(&s).y) << c.topic;
            }
        }
    }
    // The setting is static and outlives the test, so it is put back for those that run after it.
    Settings::setMinTouchUnits(0);
}

TEST_F(MenuScreensTest, MissionsUnlockInOrderByStarsAndPagesOfTen) {
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    p.setSubgame(p.addSubGame(2));
    p.setLevels({1});
    p.setDifficulty(1);
    // Twelve missions: two pages.
    std::string levels = "[";
    for (int i = 0; i < 12; ++i) {
        levels += std::string(i ? "," : "") +
                  R"({"pattern": "1", "seconds": [60, 50, 40], "stars": [100, 200, 300]})";
    }
    levels += "]";
    // Both rounds load the same missions and differ in the enableall flag, so any difference in
    // the locks comes from that flag.
    for (bool enableAll : {false, true}) {
        std::string file = std::string(R"({"enableall": )") + (enableAll ? "true" : "false") +
                           R"(, "patterns": {"1": [1, 1, 1]}, "levels": )" + levels + "}";
        ASSERT_TRUE(MissionsModel::model().loadText(file, "twelve.json"))
            << MissionsModel::model().error();
        p.setLastMissionPlayed(15);  // the sixteenth: beyond the last page
        world.screens().selectMission();
        world.screens().refresh();
        auto& s = world.view<SelectMission>(ScreensModel::SELECT_MISSION);
        EXPECT_EQ(s.page(), 1);
        EXPECT_EQ(s.pageLabel().text(), "2 / 2");
        // Page index 1 starts at mission 10, and of twelve missions just 10 and 11 are left for
        // it, which fills two tiles.
        EXPECT_TRUE(s.tiles()[1]->visible());
        EXPECT_FALSE(s.tiles()[2]->visible());
        EXPECT_EQ(s.tiles()[0]->missionId(), 10);
        EXPECT_EQ(s.tiles()[0]->isLocked(), !enableAll);
        EXPECT_EQ(s.tiles()[0]->alpha(), enableAll ? 1.0f : 0.7f);
        tap(s.leftArrow());
        EXPECT_EQ(s.pageLabel().text(), "1 / 2");
        EXPECT_FALSE(s.leftArrow().visible());
        EXPECT_TRUE(s.rightArrow().visible());
        // The first mission is open even without progress, otherwise a new player could never
        // begin. The second waits for it unless all are enabled.
        EXPECT_FALSE(s.tiles()[0]->isLocked());
        EXPECT_EQ(s.tiles()[1]->isLocked(), !enableAll);
        // Mission ids start at 0 and labels at 1, so the tile of mission 0 reads "Mission 1".
        EXPECT_EQ(s.tiles()[0]->button().label(), "Mission 1");
        EXPECT_EQ(s.tiles()[0]->scoreLabel().text(), "");
        EXPECT_EQ(s.tiles()[0]->stars().stars(), 0);
        EXPECT_FALSE(s.tiles()[0]->stars().full(0));
        world.screens().entryScreen();
    }
}

TEST(MissionLockTest, TheRuleOfProgressStarsAndPages) {
    struct Case {
        int32_t mission, page, progress, stars;
        bool enableAll, locked;
    };
    // A mission needs progress of at least its own index: 5 is locked at progress 4, 9 is open at
    // 9. On page 1 progress is not enough: mission 10 at progress 10 stays locked even with 30
    // stars. The enableAll flag overrides both conditions.
    const std::vector<Case> table{
        {0, 0, 0, 0, false, false},   {1, 0, 0, 0, false, true},   {1, 0, 1, 1, false, false},
        {5, 0, 4, 9, false, true},    {9, 0, 9, 27, false, false}, {10, 1, 10, 30, false, true},
        {10, 1, 10, 30, true, false}, {3, 0, 0, 0, true, false},   {12, 1, 15, 10, false, true},
    };
    for (const Case& c : table) {
        EXPECT_EQ(SelectMission::locked(c.mission, c.page, c.progress, c.stars, c.enableAll),
                  c.locked)
            << c.mission << " " << c.page << " " << c.progress << " " << c.stars;
    }
}

}  // namespace

namespace {

TEST(TopicScreenTest, AGroupOpensAsItsOwnListWithABackButton) {
    MenuWorld world;
    ASSERT_TRUE(world.start());
    AppModel& app = AppModel::model();
    auto group = std::make_unique<SubGameGroup>("Number facts");
    // Topics 7 and 8 also stay in the main list, so the group adds one entry: 13 + 1 = 14.
    group->addSubGame(app.getSubgameById(7));
    group->addSubGame(app.getSubgameById(8));
    // The entry has no topic of its own and takes ownership of the group, so the local pointer is
    // empty from here on.
    app.addEntry(AppModel::Entry{nullptr, std::move(group)});
    // A topic screen built for this registry: thirteen topics and the group.
    auto* view = world.host->stage().addChild(BaseView::create<SelectSubGameB>());
    view->show();
    ASSERT_EQ(view->shownButtons().size(), 14u);
    DataButton* groupButton = view->shownButtons().back();
    EXPECT_EQ(groupButton->label(), " Number facts ");
    // Fourteen in two columns: seven each.
    EXPECT_EQ(view->shownButtons()[7]->y(), 0);
    EXPECT_GT(view->shownButtons()[7]->x(), 0);
    ASSERT_TRUE(world.tap(*groupButton)) << world.lastTapError;
    ASSERT_EQ(view->shownButtons().size(), 3u);
    EXPECT_EQ(view->shownButtons()[0]->label(), " Multiplication ");
    EXPECT_EQ(view->shownButtons()[1]->label(), " Division ");
    EXPECT_EQ(view->shownButtons()[2]->label(), " Back ");
    // The back button carries a reserved value where the others carry a topic id, so one tap
    // handler can tell them apart.
    EXPECT_EQ(std::any_cast<int32_t>(view->shownButtons()[2]->data()), SelectSubGameB::BACK);
    ASSERT_TRUE(world.tap(*view->shownButtons()[2])) << world.lastTapError;
    EXPECT_EQ(view->shownButtons().size(), 14u);
    // Buttons are reused, not made anew.
    EXPECT_EQ(view->holder().numChildren(), 14);
}

TEST(TopicScreenTest, ThirteenTopicsStandInTwoColumnsOfSevenAndSix) {
    MenuWorld world;
    ASSERT_TRUE(world.start());
    // The player must exist before a topic is tapped, because the tap adds a saved game to that
    // player's list.
    ASSERT_TRUE(PlayerModel::model().newUserData("Ann"));
    world.screens().newSubGame();
    auto& view = world.view<SelectSubGameB>(ScreensModel::SELECT_SUB_GAME_B);
    ASSERT_EQ(view.shownButtons().size(), 13u);
    EXPECT_EQ(view.shownButtons()[0]->label(), " Fractions of Numbers ");
    // Thirteen split into seven and six: index 6 ends the first column and index 7 opens the
    // second.
    EXPECT_EQ(view.shownButtons()[6]->x(), 0);
    EXPECT_EQ(view.shownButtons()[7]->y(), 0);
    eng::Rect all = view.holder().getBounds(&world.host->stage());
    EXPECT_NEAR(all.x + all.width / 2, 212.5, 0.5);
    EXPECT_NEAR(all.y + all.height / 2, 160, 0.5);
    ASSERT_TRUE(world.tap(*view.shownButtons()[12])) << world.lastTapError;
    ASSERT_EQ(PlayerModel::model().getSubgames().size(), 1u);
    EXPECT_EQ(PlayerModel::model().getSubgames()[0].subgameId, 13);
    EXPECT_EQ(world.screen(), ScreensModel::SELECT_LEVEL);
}

}  // namespace
