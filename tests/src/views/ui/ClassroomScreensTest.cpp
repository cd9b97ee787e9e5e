// The classroom through the real screens: a teacher writes a class list and opens a set, a pupil
// picks a name, plays the set and saves progress; a fresh device loads it, twice; hostile files
// are refused with a message and change nothing; the teacher's PIN guards the teacher's actions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "classroom/TeacherPin.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/ClassListScreen.h"
#include "views/ui/ClassNamesScreen.h"
#include "views/ui/ClassroomScreen.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/FilesScreen.h"
#include "views/ui/PinScreen.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/components/MissionButton.h"
#include "views/ui/components/PinPad.h"

using menutest::MenuWorld;

namespace {

constexpr int32_t MULTIPLICATION = 7;

const std::string WEEK3 =
    R"({"format":"shardmine-set","version":1,"name":"Week 3: the 6 and 8 times tables",)"
    R"("topic":7,"objectives":[11,8],"difficulty":1,"options":{"workedLines":false}})";

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A world at a window size, its file folder the given one.
struct Classroom {
    explicit Classroom(const std::filesystem::path& folder, eng::WindowSize window = {425, 320})
        : world({window}) {
        ok = world.start();
        ClassroomModel::model().setFilesDir(folder.string());
    }
    bool tap(const eng::DisplayObject& o) {
        const bool hit = world.tap(o);
        world.step(2);
        return hit;
    }
    template <class V>
    V& view(const char* id) {
        return world.view<V>(id);
    }
    // The entry of the file list with the label.
    DataButton* entry(const std::string& label) {
        for (DataButton* b : view<FilesScreen>(ScreensModel::FILES).entryButtons()) {
            if (b->visible() && b->label() == label) {
                return b;
            }
        }
        return nullptr;
    }
    MenuWorld world;
    bool ok = false;
};

class ClassroomScreensTest : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
    void SetUp() override { std::filesystem::create_directories(folder.path()); }
};

TEST_F(ClassroomScreensTest, ATeachersSetAndClassListThenAPupilsProgressMovesToAFreshDevice) {
    writeText(folder.path() / "week3.shardmine-set.json", WEEK3);
    std::string saved;
    {
        Classroom c(folder.path());
        ASSERT_TRUE(c.ok);
        // Without any of it the entry screen is as it always was, with "Classroom" in a corner.
        auto& entry = c.view<EntryScreen>(ScreensModel::ENTRY_SCREEN);
        EXPECT_FALSE(entry.todayButton().visible());
        EXPECT_EQ(entry.loadButton().visible(), false);

        // The teacher types the class list.
        ASSERT_TRUE(c.tap(entry.classroomButton()));
        auto& room = c.view<ClassroomScreen>(ScreensModel::CLASSROOM);
        ASSERT_TRUE(c.tap(room.classListButton()));
        auto& editor = c.view<ClassListScreen>(ScreensModel::CLASS_LIST);
        c.world.type("Ann, Bo, Chloé, Dev");
        ASSERT_TRUE(c.tap(editor.saveButton()));
        EXPECT_EQ(c.world.screen(), ScreensModel::CLASSROOM);
        EXPECT_EQ(room.message().text(), "Class list saved: 4 names.");

        // And opens the week's set from the folder.
        ASSERT_TRUE(c.tap(room.openSetButton()));
        ASSERT_EQ(c.world.screen(), ScreensModel::FILES);
        ASSERT_NE(c.entry("week3.shardmine-set.json"), nullptr);
        ASSERT_TRUE(c.tap(*c.entry("week3.shardmine-set.json")));
        EXPECT_EQ(room.message().text(), "Set opened: Week 3: the 6 and 8 times tables");
        ASSERT_TRUE(c.tap(room.backButton()));

        // The pupil: today's set first, then a name of the class.
        ASSERT_TRUE(entry.todayButton().visible());
        EXPECT_EQ(entry.todayButton().label(), "Today: Week 3: the 6 and 8 times tables");
        EXPECT_LT(entry.todayButton().y(), entry.loadButton().y());
        ASSERT_TRUE(c.tap(entry.todayButton()));
        ASSERT_EQ(c.world.screen(), ScreensModel::CLASS_NAMES);
        auto& names = c.view<ClassNamesScreen>(ScreensModel::CLASS_NAMES);
        ASSERT_EQ(names.nameButtons()[1]->label(), "Bo");
        // The picture beside the name picks it too.
        ASSERT_TRUE(c.tap(*names.pictureButtons()[1]));
        EXPECT_EQ(PlayerModel::model().userName(), "Bo");
        EXPECT_EQ(c.world.screen(), ScreensModel::SELECT_MISSION);
        EXPECT_EQ(PlayerModel::model().subGameTypeId(), MULTIPLICATION);
        EXPECT_EQ(PlayerModel::model().getLevels(), (std::vector<int32_t>{11, 8}));
        EXPECT_EQ(PlayerModel::model().getDifficutly(), 1);
        // The set switches the worked lines off while it is open.
        EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));

        // A mission won, some answers; then "Save my progress" into the folder.
        PlayerModel::model().setGameProgress(0, 900, 3);
        ValueData q;
        q.display = "6 x 8 = ?";
        FactsModel::model().count("Bo", MULTIPLICATION, 8, q, true, nullptr);
        FactsModel::model().count("Bo", MULTIPLICATION, 8, q, false, nullptr);
        c.world.screens().selectSubGame();
        ASSERT_EQ(c.world.screen(), ScreensModel::SELECT_SUB_GAME_A);
        auto& games = c.view<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
        ASSERT_TRUE(c.tap(games.saveProgressButton()));
        ASSERT_EQ(c.world.screen(), ScreensModel::FILES);
        DataButton* place = c.view<FilesScreen>(ScreensModel::FILES).entryButtons()[0];
        ASSERT_TRUE(place->visible());
        ASSERT_TRUE(c.tap(*place));
        EXPECT_EQ(c.world.screen(), ScreensModel::SELECT_SUB_GAME_A);
        EXPECT_NE(games.message().text().find("Bo.shardmine-progress.json"), std::string::npos)
            << games.message().text();
        ASSERT_TRUE(std::filesystem::exists(folder.path() / "Bo.shardmine-progress.json"));
    }

    // A fresh device loads it from the folder; the second time changes nothing.
    Classroom fresh(folder.path());
    ASSERT_TRUE(fresh.ok);
    EXPECT_FALSE(PlayerModel::model().hasUsers());
    ASSERT_TRUE(fresh.tap(fresh.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).classroomButton()));
    auto& room = fresh.view<ClassroomScreen>(ScreensModel::CLASSROOM);
    for (const char* expected :
         {"Bo's progress is loaded.", "This device already had all of Bo's progress."}) {
        ASSERT_TRUE(fresh.tap(room.loadProgressButton()));
        ASSERT_NE(fresh.entry("Bo.shardmine-progress.json"), nullptr);
        ASSERT_TRUE(fresh.tap(*fresh.entry("Bo.shardmine-progress.json")));
        EXPECT_EQ(room.message().text(), expected);
    }
    ASSERT_TRUE(PlayerModel::model().loadUserData("Bo"));
    PlayerModel::model().setSubgame(0);
    EXPECT_EQ(PlayerModel::model().getMissionStars(0), 3);
    ASSERT_EQ(FactsModel::model().factsOf("Bo").size(), 1u);
    EXPECT_EQ(FactsModel::model().factsOf("Bo")[0]->asked, 2);
}

TEST_F(ClassroomScreensTest, HostileFilesAreRefusedWithAMessageAndChangeNothing) {
    writeText(folder.path() / "script.shardmine-set.json",
              R"({"format":"shardmine-set","version":1,"name":"<script>alert(1)</script>",)"
              R"("topic":7,"objectives":[11]})");
    writeText(folder.path() / "huge.shardmine-set.json",
              R"({"format":"shardmine-set","name":")" + std::string(1 << 20, 'x') + "\"}");
    writeText(folder.path() / "unknown.shardmine-set.json",
              R"({"format":"shardmine-set","version":1,"name":"X","topic":99,"objectives":[1]})");
    writeText(folder.path() / "damaged.shardmine-progress.json", "{\"format\":\"shardmine-progr");
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    ASSERT_TRUE(c.tap(c.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).classroomButton()));
    auto& room = c.view<ClassroomScreen>(ScreensModel::CLASSROOM);
    const std::vector<std::pair<std::string, std::string>> sets = {
        {"script.shardmine-set.json", "give it a plain name"},
        {"huge.shardmine-set.json", "too large"},
        {"unknown.shardmine-set.json", "topic the game does not have"}};
    for (const auto& [file, message] : sets) {
        ASSERT_TRUE(c.tap(room.openSetButton()));
        ASSERT_NE(c.entry(file), nullptr) << file;
        ASSERT_TRUE(c.tap(*c.entry(file)));
        EXPECT_NE(room.message().text().find(message), std::string::npos) << room.message().text();
        EXPECT_FALSE(ClassroomModel::model().activeSet());
    }
    ASSERT_TRUE(c.tap(room.loadProgressButton()));
    ASSERT_TRUE(c.tap(*c.entry("damaged.shardmine-progress.json")));
    EXPECT_NE(room.message().text().find("not valid JSON"), std::string::npos);
    EXPECT_FALSE(PlayerModel::model().hasUsers());
}

TEST_F(ClassroomScreensTest, ThePinGuardsTheTeachersActionsAndFiveWrongTriesWaitAMinute) {
    // A class list from the teacher's page carries the PIN's hash (fewer rounds here: each of
    // the game's own takes seconds in a sanitizer build).
    classroom::ClassList list;
    list.names = {"Ann", "Bo"};
    list.locked = true;
    list.pin = *classroom::TeacherPin::hash("2468", classroom::TeacherPin::MIN_ITERATIONS);
    writeText(folder.path() / "week3.shardmine-set.json", WEEK3);
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(ClassroomModel::model().setClassList(list), "");
    c.world.screens().refresh();
    c.world.step(2);
    auto& entry = c.view<EntryScreen>(ScreensModel::ENTRY_SCREEN);
    EXPECT_FALSE(entry.addButton().visible());  // a locked list: no new players
    EXPECT_EQ(entry.loadButton().label(), "Choose your name");

    ASSERT_TRUE(c.tap(entry.classroomButton()));
    auto& room = c.view<ClassroomScreen>(ScreensModel::CLASSROOM);
    ASSERT_TRUE(c.tap(room.openSetButton()));
    ASSERT_EQ(c.world.screen(), ScreensModel::PIN);
    auto& pin = c.view<PinScreen>(ScreensModel::PIN);
    auto enter = [&](const std::string& digits) {
        for (char d : digits) {
            ASSERT_TRUE(c.tap(pin.key(std::string(1, d))));
        }
        ASSERT_TRUE(c.tap(pin.key("OK")));
    };
    for (int i = 0; i < 4; ++i) {
        enter("1111");
        EXPECT_EQ(pin.message().text(), "That PIN is not right. Try again.");
    }
    enter("1111");
    EXPECT_EQ(pin.message().text(), "Five wrong tries: wait a minute, then try again.");
    enter("2468");  // right, but the minute is not over
    EXPECT_EQ(c.world.screen(), ScreensModel::PIN);
    EXPECT_NE(pin.message().text().find("Please wait"), std::string::npos);
    c.world.step(61 * 60);
    enter("2468");
    EXPECT_EQ(c.world.screen(), ScreensModel::FILES);
}

// A set that names missions: the mission screen offers those, in the set's order, open; for
// another topic, or once the set is closed, the stars decide again.
TEST_F(ClassroomScreensTest, ASetsMissionsAreTheOnesTheMissionScreenOffers) {
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    std::string set = WEEK3;
    set.insert(set.rfind(",\"options\""), R"(,"missions":[4,1,150])");
    ASSERT_EQ(ClassroomModel::model().openSet(set), "") << set;
    PlayerModel& player = PlayerModel::model();
    ASSERT_TRUE(player.newUserData("Ann"));
    auto shown = [&](int32_t topic) {
        player.setSubgame(player.addSubGame(topic));
        player.setLevels({*AppModel::objectiveIdsOf(topic)->begin()});
        player.setDifficulty(1);
        GameModel::model().setSubGame(AppModel::model().getSubgameById(topic));
        MissionsModel::model().refreshMissionsData();
        c.world.screens().selectMission(-1);
        c.world.screens().refresh();  // shown afresh when it is the screen already
        c.world.step(2);
        std::vector<std::pair<int32_t, bool>> tiles;
        for (const MissionButton* tile :
             c.view<SelectMission>(ScreensModel::SELECT_MISSION).tiles()) {
            if (tile->visible()) {
                tiles.emplace_back(tile->missionId(), tile->isLocked());
            }
        }
        return tiles;
    };
    // 150 is past the topic's missions: left out.
    EXPECT_EQ(shown(MULTIPLICATION),
              (std::vector<std::pair<int32_t, bool>>{{4, false}, {1, false}}));
    // After a mission of the set, the next of the set; none after its last.
    EXPECT_EQ(SelectMission::nextMission(4), std::optional<int32_t>(1));
    EXPECT_EQ(SelectMission::nextMission(1), std::nullopt);
    EXPECT_TRUE(ClassroomModel::model().setMissionsFor(2).empty());  // another topic's game
    ClassroomModel::model().closeSet();
    const auto byStars = shown(MULTIPLICATION);
    ASSERT_GT(byStars.size(), 4u);
    EXPECT_EQ(byStars[0], (std::pair<int32_t, bool>{0, false}));
    EXPECT_EQ(byStars[4], (std::pair<int32_t, bool>{4, true}));  // locked until stars open it
    EXPECT_EQ(SelectMission::nextMission(4), std::optional<int32_t>(5));
}

// The teacher deletes a player, through the PIN: that player's saved games, answers and
// high-score rows go; every other player keeps all of theirs, byte for byte.
TEST_F(ClassroomScreensTest, DeletingAPlayerNeedsThePinAndTakesNothingOfTheOthers) {
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    PlayerModel& players = PlayerModel::model();
    ValueData q;
    q.display = "6 x 8 = ?";
    for (const char* name : {"Ann", "Bo"}) {
        ASSERT_TRUE(players.newUserData(name));
        players.setSubgame(players.addSubGame(MULTIPLICATION));
        players.setGameProgress(0, 900, 3);
        FactsModel::model().count(name, MULTIPLICATION, 8, q, true, nullptr);
        HighScoresModel::model().addScore(name, name, MULTIPLICATION, 0, 1, {}, 900);
    }
    FactsModel::model().flush();
    classroom::ClassList list;  // the PIN comes with the class list (a quick hash, for the test)
    list.names = {"Ann", "Bo"};
    list.pin = *classroom::TeacherPin::hash("2468", classroom::TeacherPin::MIN_ITERATIONS);
    ASSERT_EQ(ClassroomModel::model().setClassList(list), "");
    const auto annBefore = PlayerModel::model().recordsOf("Ann");
    const auto annRows = HighScoresModel::model().rowsOf("Ann");
    const auto annFacts = FactsModel::model().factsOf("Ann").size();

    c.world.screens().classroom();
    c.world.step(2);
    auto& room = c.view<ClassroomScreen>(ScreensModel::CLASSROOM);
    ASSERT_TRUE(c.tap(room.deletePlayerButton()));
    ASSERT_EQ(c.world.screen(), ScreensModel::PIN);
    c.world.host->deliverText("2468");
    c.world.host->deliverKey(eng::Key::Enter, {});
    c.world.step(2);
    ASSERT_EQ(c.world.screen(), ScreensModel::FILES);
    EXPECT_EQ(c.view<FilesScreen>(ScreensModel::FILES).title().text(), "Delete which player?");
    ASSERT_NE(c.entry("Bo"), nullptr);
    ASSERT_TRUE(c.tap(*c.entry("Bo")));
    ASSERT_TRUE(c.world.alertOpen());
    ASSERT_TRUE(c.world.answerAlert("yes"));
    c.world.step(2);
    EXPECT_EQ(c.world.screen(), ScreensModel::CLASSROOM);
    EXPECT_EQ(room.message().text(), "Bo's progress is deleted from this device.");

    const auto left = players.getPlayerList();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].name, "Ann");
    EXPECT_TRUE(FactsModel::model().factsOf("Bo").empty());
    EXPECT_TRUE(HighScoresModel::model().rowsOf("Bo").empty());
    EXPECT_EQ(PlayerModel::model().recordsOf("Ann"), annBefore);
    EXPECT_EQ(HighScoresModel::model().rowsOf("Ann"), annRows);
    EXPECT_EQ(FactsModel::model().factsOf("Ann").size(), annFacts);
    // As stored: a restart reads the same.
    PlayerModel::model().load();
    FactsModel::model().load();
    HighScoresModel::model().load();
    EXPECT_EQ(players.getPlayerList().size(), 1u);
    EXPECT_TRUE(FactsModel::model().factsOf("Bo").empty());
    EXPECT_TRUE(HighScoresModel::model().rowsOf("Bo").empty());
    EXPECT_EQ(HighScoresModel::model().rowsOf("Ann"), annRows);
}

// With a PIN set, the switch that stops the counting asks for the PIN in the settings dialog:
// a wrong PIN changes nothing, the right one switches it, Cancel leaves it.
TEST_F(ClassroomScreensTest, TheSettingsDialogAsksForThePinForTheSwitchItGuards) {
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    classroom::ClassList list;
    list.names = {"Ann"};
    list.pin = *classroom::TeacherPin::hash("2468", classroom::TeacherPin::MIN_ITERATIONS);
    ASSERT_EQ(ClassroomModel::model().setClassList(list), "");
    UserSettingsModel& settings = UserSettingsModel::model();
    SettingsDlg& dialog = SettingsDlg::instance();
    dialog.showDialog();
    c.world.step(2);
    ASSERT_TRUE(dialog.reviewSwitch().isSelected());
    ASSERT_TRUE(c.tap(dialog.sfxSwitch()));  // not guarded: switched at once
    EXPECT_FALSE(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    EXPECT_FALSE(dialog.pinPageShown());

    ASSERT_TRUE(c.tap(dialog.reviewSwitch()));
    ASSERT_TRUE(dialog.pinPageShown());
    EXPECT_TRUE(settings.isOn(UserSettingsModel::REVIEW_ACTIVE));
    c.world.host->deliverText("24");
    c.world.step(1);
    ASSERT_TRUE(c.world.capture("classroom_7_settings_pin"));  // for review (<build>/screens/)
    c.world.host->deliverKey(eng::Key::Backspace, {});
    c.world.host->deliverKey(eng::Key::Backspace, {});
    for (const char* key : {"1", "1", "1", "1", "OK"}) {
        ASSERT_TRUE(c.tap(dialog.pinPad().key(key)));
    }
    EXPECT_EQ(dialog.pinMessage().text(), "That PIN is not right. Try again.");
    EXPECT_TRUE(settings.isOn(UserSettingsModel::REVIEW_ACTIVE));
    c.world.host->deliverText("2468");
    c.world.host->deliverKey(eng::Key::Enter, {});
    c.world.step(2);
    EXPECT_FALSE(dialog.pinPageShown());
    EXPECT_FALSE(settings.isOn(UserSettingsModel::REVIEW_ACTIVE));
    EXPECT_FALSE(dialog.reviewSwitch().isSelected());

    ASSERT_TRUE(c.tap(dialog.reviewSwitch()));
    ASSERT_TRUE(dialog.pinPageShown());
    ASSERT_TRUE(c.tap(dialog.pinCancelButton()));
    EXPECT_FALSE(dialog.pinPageShown());
    EXPECT_FALSE(settings.isOn(UserSettingsModel::REVIEW_ACTIVE));
    EXPECT_FALSE(dialog.reviewSwitch().isSelected());
    dialog.close();
}

// The PIN typed on a keyboard: digits (other text is left out), Backspace rubs out, Enter after
// typed digits is OK; after keys pressed on the pad Enter stays the keys'.
TEST_F(ClassroomScreensTest, ThePinCanBeTypedOnTheKeyboard) {
    classroom::ClassList list;
    list.names = {"Ann"};
    list.pin = *classroom::TeacherPin::hash("2468", classroom::TeacherPin::MIN_ITERATIONS);
    Classroom c(folder.path());
    ASSERT_TRUE(c.ok);
    ASSERT_EQ(ClassroomModel::model().setClassList(list), "");
    c.world.screens().guarded("class_list");
    c.world.step(2);
    ASSERT_EQ(c.world.screen(), ScreensModel::PIN);
    auto& pin = c.view<PinScreen>(ScreensModel::PIN);
    eng::HeadlessHost& host = *c.world.host;
    host.deliverText("24x9");
    c.world.step(1);
    EXPECT_EQ(pin.entered(), "249");
    EXPECT_EQ(pin.dots().text(), "* * *");
    host.deliverKey(eng::Key::Backspace, {});
    host.deliverText("68");
    host.deliverKey(eng::Key::Enter, {});
    c.world.step(2);
    EXPECT_EQ(c.world.screen(), ScreensModel::CLASS_LIST);

    // Back to the PIN: after a key pressed on the pad, Enter is the keys' (it presses the key
    // the ring is on, if any), not OK.
    c.world.screens().guarded("class_list");
    c.world.step(2);
    ASSERT_EQ(c.world.screen(), ScreensModel::PIN);
    ASSERT_TRUE(c.tap(pin.key("2")));
    host.deliverKey(eng::Key::Enter, {});
    c.world.step(2);
    EXPECT_EQ(c.world.screen(), ScreensModel::PIN);
    EXPECT_EQ(pin.entered(), "2");
    EXPECT_EQ(pin.message().text(), "");
}

// Pictures of the classroom's screens at "ld" and "hd", for review (<build>/screens/).
TEST_F(ClassroomScreensTest, PicturesOfTheClassroomsScreens) {
    writeText(folder.path() / "week3.shardmine-set.json", WEEK3);
    writeText(folder.path() / "week4 fractions.shardmine-set.json", WEEK3);
    for (const auto& [prefix, window] :
         {std::pair<std::string, eng::WindowSize>{"ld", {480, 320}}, {"hd", {1334, 750}}}) {
        Classroom c(folder.path(), window);
        ASSERT_TRUE(c.ok);
        ASSERT_EQ(ClassroomModel::model().openSet(WEEK3), "");
        classroom::ClassList list;
        list.names = {"Ann",  "Bo",  "Chloé", "Dev", "Eli",  "Farah", "Gus",
                      "Hana", "Ivo", "Jamal", "Kit", "Lena", "Mo"};
        ASSERT_EQ(ClassroomModel::model().setClassList(list), "");
        c.world.screens().refresh();
        c.world.step(2);
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_1_entry_set"));
        ASSERT_TRUE(c.tap(c.view<EntryScreen>(ScreensModel::ENTRY_SCREEN).todayButton()));
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_2_class_names"));
        c.world.screens().classroom("Class list saved: 13 names.");
        c.world.step(2);
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_3_classroom"));
        c.world.screens().guarded("class_list");
        c.world.step(2);
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_4_class_list"));
        c.world.screens().guarded("set_pin");
        c.world.step(2);
        auto& pin = c.view<PinScreen>(ScreensModel::PIN);
        ASSERT_TRUE(c.tap(pin.key("1")));
        ASSERT_TRUE(c.tap(pin.key("2")));
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_5_pin"));
        c.world.screens().files(UiScreensController::Files::OPEN_SET);
        c.world.step(2);
        ASSERT_TRUE(c.world.capture("classroom_" + prefix + "_6_files"));
    }
}

}  // namespace
