// Learning from misses through the real screens: the worked line after a wrong hit, its switch,
// the facts record, the review screen, practice and the teacher's report. Screens are written
// as PNGs (build/.../screens/learning_*.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "Main.h"
#include "controller/GameController.h"
#include "controller/KeyboardController.h"
#include "controller/UiScreensController.h"
#include "engine/controls/KeyboardNavigator.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/Item.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "learning/Fact.h"
#include "learning/WorkedLine.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/ScreensModel.h"
#include "model/StoredRecord.h"
#include "model/UserSettingsModel.h"
#include "src/learning/WorkedLineSamples.h"
#include "src/model/ModelTestSupport.h"
#include "subgameslogic/SubGame.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/game/GameBG.h"
#include "views/game/WorkedLineView.h"
#include "views/ui/ReviewScreen.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"

namespace {

// RFC 4180 fields, read back independently of the writer.
std::vector<std::vector<std::string>> readCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

class LearningTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(23);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    template <class V>
    V& screen(const char* id) {
        return *dynamic_cast<V*>(UiScreensController::instance()->getView(id));
    }
    std::string current() const { return ScreensModel::model().currentScreen(); }

    std::string picture(const std::string& name) {
        std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
        const std::string path = std::string(SHARDMINE_BINARY_DIR) + "/screens/learning_" + name +
                                 "_" + GetParam().name + ".png";
        EXPECT_TRUE(game.host().captureFrame(path));
        return path;
    }

    // A new player with the year-2 times tables, easy, at mission 1 (the banner over).
    void startTimesTables(const std::string& name) {
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        pupil.type(name);
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Multiplication")) << pupil.lastError;
        SelectLevel& levels = screen<SelectLevel>(ScreensModel::SELECT_LEVEL);
        ASSERT_GE(levels.yearButtons().size(), 2u);
        ASSERT_TRUE(pupil.tap(*levels.yearButtons()[1])) << pupil.lastError;
        ASSERT_TRUE(pupil.tap(levels.playButton())) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("easy")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Play")) << pupil.lastError;
        playMission(0);
    }
    void playMission(size_t index) {
        SelectMission& missions = screen<SelectMission>(ScreensModel::SELECT_MISSION);
        ASSERT_GT(missions.tiles().size(), index);
        ASSERT_TRUE(pupil.tap(missions.tiles()[index]->button())) << pupil.lastError;
        ASSERT_TRUE(pupil.waitForMissionStart());
    }

    WorkedLineView& workedLine() { return pupil.gameLayer()->workedLine(); }

    // Throws at a crystal that does not answer and steps until the throw has hit.
    bool missOnce() {
        GameModel& rules = GameModel::model();
        bool hit = false;
        Listener listener([&](const std::string& key) { hit = hit || key == "hit"; });
        rules.suscribe(&listener);
        for (int tries = 0; tries < 6 && !hit; ++tries) {
            if (!game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200)) {
                break;
            }
            pupil.throwWrong();
            game.host().stepUntil([&] { return hit || pupil.game()->takesAim(); }, 600);
        }
        rules.unsuscribe(&listener);
        return hit && !rules.lastHitRight();
    }

    struct Listener : IModelListener {
        explicit Listener(std::function<void(const std::string&)> f) : on(std::move(f)) {}
        void beforeChangeEvent(BaseModel*, const std::string&) override {}
        void afterChangeEvent(BaseModel*, const std::string& key) override { on(key); }
        std::function<void(const std::string&)> on;
    };

    std::string reviewPicture;
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    e2e::Pupil pupil{game};
};

#define TAP(what) ASSERT_TRUE(pupil.tap(what)) << pupil.lastError

TEST_P(LearningTest, AMissShowsItsWorkedLineOffTheWallUntilTheNextThrowAndItsReadingTime) {
    startTimesTables("Ann");
    ASSERT_TRUE(missOnce());
    GameModel& rules = GameModel::model();
    WorkedLineView& view = workedLine();
    ASSERT_TRUE(view.showing());
    const std::string expected = learning::workedLine(
        SubGameIds::MULTIPLICATION, rules.question(), rules.lastValueHit(),
        {learning::practisedTable(rules.subGame(), rules.subGame()->logic().questionLevelId())});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(view.label().text(), expected);
    // The balloon keeps its own text.
    Game& area = *pupil.game();
    EXPECT_EQ(area.answerBaloon().label()->text(),
              rules.subGame()->getCorrectAnswerText(rules.question()));
    // In the lower part of the play area, above the balloon, inside the stage; no crystal
    // framed as right under it.
    eng::Stage& stage = game.host().stage();
    const eng::Rect plate = view.plate().getBounds(&stage);
    const eng::Rect balloon = area.answerBaloon().getBounds(&stage);
    EXPECT_LE(plate.bottom(), balloon.y + 0.5f);
    EXPECT_GE(plate.x, 0);
    EXPECT_LE(plate.x + plate.width, Settings::getWidth());
    int framed = 0;
    for (Item* item : area.crystals().items()) {
        if (item != nullptr && item->visible() && item->greenShown()) {
            ++framed;
            EXPECT_TRUE(item->getBounds(&stage).intersection(plate).empty());
        }
    }
    EXPECT_GT(framed, 0);
    // Its digits as tall as a 20 px digit at 850 x 640 (a stage unit is 2 px there).
    const auto font = view.label().font();
    ASSERT_TRUE(font && font->glyph('0'));
    const float zeroUnits =
        font->glyph('0')->region.height * view.label().fontSize() / font->size();
    EXPECT_GE(zeroUnits * 2, 20.0f);
    game.step(20);
    picture("worked_line");
    // It stays past the balloon while the pupil has not thrown again...
    const double reading = WorkedLineView::readingMs(view.label().text());
    EXPECT_GE(reading, WorkedLineView::MIN_SHOW_MS + 300 * 3);
    game.step(int(reading / 1000 * 60) + 30);
    EXPECT_FALSE(area.answerBaloon().showing());
    EXPECT_TRUE(view.showing());
    // ... and goes with the next throw, before the pickaxe lands.
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200));
    pupil.throwWrong();
    ASSERT_TRUE(game.host().stepUntil([&] { return !pupil.game()->takesAim(); }, 60));
    EXPECT_FALSE(view.showing());
}

TEST_P(LearningTest, AQuickThrowLeavesTheWorkedLineItsReadingTime) {
    startTimesTables("Cy");
    ASSERT_TRUE(missOnce());
    WorkedLineView& view = workedLine();
    ASSERT_TRUE(view.showing());
    const std::string line = view.label().text();
    const double reading = WorkedLineView::readingMs(line);
    const double shownAt = game.host().nowMs();
    // The throw comes as soon as the balloon lets it, within the line's reading time: the line
    // stays to the end of that time, then goes.
    ASSERT_TRUE(game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200));
    ASSERT_LT(game.host().nowMs() - shownAt, reading);
    ASSERT_TRUE(pupil.throwRight());
    ASSERT_TRUE(game.host().stepUntil([&] { return !pupil.game()->takesAim(); }, 60));
    EXPECT_TRUE(view.showing());
    EXPECT_EQ(view.label().text(), line);
    game.host().stepUntil([&] { return !view.showing() || view.label().text() != line; }, 600);
    EXPECT_GE(game.host().nowMs() - shownAt, reading - 20);
}

// Every line fits the plate on one line, measured by the game's own text layout on the plate
// itself (its font and width at this set); the longest line of each topic is pictured.
using WorkedLinePlateTest = LearningTest;
TEST_P(WorkedLinePlateTest, NoWorkedLineWrapsOnThePlate) {
    startTimesTables("Wes");
    WorkedLineView& view = workedLine();
    size_t lines = 0;
    for (int32_t topic = 1; topic <= SubGameIds::getGamesCount(); ++topic) {
        std::string widest;
        float widestWidth = 0;
        for (const workedsamples::Sample& s : workedsamples::samplesOfTopic(topic, 2)) {
            for (learning::Working working :
                 {learning::Working::Full, learning::Working::KeyStep}) {
                const std::string line = learning::workedLine(
                    s.topic, s.question, s.hit ? &*s.hit : nullptr, {s.table, working});
                view.showLine(line);
                ++lines;
                EXPECT_EQ(view.label().numLines(), 1) << line;
                const float width = view.label().textBounds().width;
                if (width > widestWidth) {
                    widestWidth = width;
                    widest = line;
                }
            }
        }
        view.showLine(widest);
        game.step(2);
        picture("worked_line_topic" + std::to_string(topic));
        RecordProperty("widest_" + std::to_string(topic), widest);
    }
    EXPECT_GT(lines, 500u);
    view.hideLine();
}

// By hand (not in the suite): one real miss in every topic, pictured as
// build/.../screens/learning_miss_topic<N>_<set>.png with the plate where the game puts it.
//   shardmine_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_AMissInEveryTopic*'
TEST_P(LearningTest, DISABLED_AMissInEveryTopicIsPictured) {
    for (int32_t topic = 1; topic <= SubGameIds::getGamesCount(); ++topic) {
        SCOPED_TRACE(topic);
        if (topic > 1) {
            ASSERT_TRUE(game.restart());
        }
        SubGame* subGame = AppModel::model().getSubgameById(topic);
        ASSERT_NE(subGame, nullptr);
        TAP("Add Player");
        pupil.type("P" + std::to_string(topic));
        TAP("Add Player");
        TAP(subGame->name());
        SelectLevel& levels = screen<SelectLevel>(ScreensModel::SELECT_LEVEL);
        // An objective (or year group) from the middle of the list, where the lines have steps.
        if (levels.yearButtons().empty()) {
            ASSERT_FALSE(levels.levelButtons().empty());
            TAP(*levels.levelButtons()[levels.levelButtons().size() / 2]);
        } else {
            TAP(*levels.yearButtons()[levels.yearButtons().size() / 2]);
        }
        if (!pupil.tap("easy")) {
            if (!pupil.tap(levels.playButton())) {
                // A topic that asks for two objectives at least.
                TAP(*levels.levelButtons().front());
                TAP(levels.playButton());
            }
            TAP("easy");
        }
        TAP("Play");
        playMission(0);
        bool missed = false;
        for (int tries = 0; tries < 5 && !missed; ++tries) {
            missed = missOnce();  // a throw can hit a bomb or a rock instead
        }
        ASSERT_TRUE(missed);
        const std::string asked = GameModel::model().question().display;
        game.step(20);
        WorkedLineView& view = workedLine();
        ASSERT_TRUE(view.showing());
        EXPECT_EQ(view.label().numLines(), 1) << view.label().text();
        std::cout << topic << ": " << asked << " | " << GameModel::model().question().display
                  << " | " << view.label().text() << "\n";
        picture("miss_topic" + std::to_string(topic));
    }
}

TEST_P(LearningTest, TheSettingsSwitchTurnsTheWorkedLineOffAndTheChoiceIsStored) {
    startTimesTables("Bo");
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));
    TAP(pupil.top<UiButtons>()->settingsButton());
    ASSERT_TRUE(SettingsDlg::instance().isOpen());
    EXPECT_TRUE(SettingsDlg::instance().workedLinesSwitch().isSelected());
    TAP(SettingsDlg::instance().workedLinesSwitch());
    game.step(5);
    picture("settings");
    TAP(SettingsDlg::instance().closeButton());
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES));
    auto stored = game.record(UserSettingsModel::RECORD);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[UserSettingsModel::WORKED_LINES], false);

    ASSERT_TRUE(missOnce());
    EXPECT_FALSE(workedLine().showing());
    EXPECT_TRUE(pupil.game()->answerBaloon().showing());  // the balloon stays as it was
}

TEST_P(LearningTest, MissedFactsShowOnTheReviewArePractisedAndSurviveARestartAndAKill) {
    startTimesTables("Cy Li");
    // The pupil loses the mission by missing on purpose.
    std::set<std::string> missedQuestions;
    Listener watch([&](const std::string& key) {
        if (key == "hit" && !GameModel::model().lastHitRight()) {
            missedQuestions.insert(GameModel::model().question().display);
        }
    });
    GameModel::model().suscribe(&watch);
    ASSERT_TRUE(pupil.playToLose());
    GameModel::model().unsuscribe(&watch);
    ASSERT_EQ(GameModel::model().status(), GameModel::LOST);
    ASSERT_FALSE(missedQuestions.empty());

    // Written when the mission ended.
    auto stored = game.record(FactsModel::RECORD);
    ASSERT_TRUE(stored);
    const auto& facts = (*stored)["players"]["Cy_Li"];
    ASSERT_TRUE(facts.is_array());
    std::set<std::string> missedOnDisk;  // one text may be a fact of two tables (2 x 5)
    for (const auto& fact : facts) {
        EXPECT_EQ(fact["topic"], SubGameIds::MULTIPLICATION);
        EXPECT_GT(fact["objective"].get<int>(), 0);
        if (fact["asked"].get<int>() > fact["right"].get<int>()) {
            missedOnDisk.insert(fact["question"].get<std::string>());
            EXPECT_TRUE(missedQuestions.count(fact["question"].get<std::string>()));
            EXPECT_FALSE(fact["lastSeen"].get<std::string>().empty());
        }
    }
    EXPECT_EQ(missedOnDisk, missedQuestions);

    // From the mission-end dialog to the review.
    GameEnd* end = pupil.top<GameEnd>();
    ASSERT_NE(end, nullptr);
    TAP(end->reviewButton());
    ASSERT_EQ(current(), ScreensModel::REVIEW);
    ReviewScreen& review = screen<ReviewScreen>(ScreensModel::REVIEW);
    const auto listed = review.listedQuestions();
    ASSERT_FALSE(listed.empty());
    EXPECT_LE(listed.size(), ReviewScreen::MAX_FACTS_SHOWN);
    for (size_t i = 0; i < listed.size(); ++i) {
        const std::string question = listed[i].substr(0, listed[i].find("   "));
        EXPECT_TRUE(missedQuestions.count(question)) << listed[i];
        EXPECT_NE(listed[i].find("missed"), std::string::npos);
        EXPECT_FALSE(review.listedLines()[i].empty());
    }
    // The grid marks a missed times-table fact by colour and by mark.
    ASSERT_TRUE(review.gridShown());
    int missingCells = 0;
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= 12; ++c) {
            if (review.cellMark(r, c).text() == "!") {
                ++missingCells;
                const eng::Color red = ReviewScreen::colourOf(learning::Sureness::Missing);
                EXPECT_EQ(review.cellColour(r, c).color().r, red.r);
                EXPECT_EQ(review.cellMark(c, r).text(), "!");  // both orders of a fact
            }
        }
    }
    EXPECT_GT(missingCells, 0);
    // Sizes in stage units (2 px each at 850 x 640): the list's digits 16 px, the grid's
    // numbers 12 px; the list on its plate; the grid titled, "×" in its corner.
    auto digitUnits = [](const eng::TextField& t) {
        const auto font = t.font();
        return font && font->glyph('0')
                   ? font->glyph('0')->region.height * t.fontSize() / font->size() * t.scaleY()
                   : 0.0f;
    };
    eng::Stage& stage = game.host().stage();
    const eng::Rect plate = review.listPlate().getBounds(&stage);
    const std::vector<std::string> lines = review.listedLines();
    for (const eng::TextField* t : pupil.shown<eng::TextField>()) {
        const std::string& s = t->text();
        if (std::find(listed.begin(), listed.end(), s) != listed.end() ||
            std::find(lines.begin(), lines.end(), s) != lines.end()) {
            EXPECT_GE(digitUnits(*t) * 2, 16.0f) << s;
            const eng::Rect r = t->getBounds(&stage);
            EXPECT_TRUE(r.x >= plate.x && r.y >= plate.y && r.right() <= plate.right() &&
                        r.bottom() <= plate.bottom())
                << s << " lies off its plate";
        }
    }
    for (int i = 1; i <= 12; ++i) {
        EXPECT_GE(digitUnits(review.rowLabel(i)) * 2, 12.0f) << i;
        EXPECT_GE(digitUnits(review.columnLabel(i)) * 2, 12.0f) << i;
        EXPECT_EQ(review.rowLabel(i).text(), std::to_string(i));
    }
    EXPECT_EQ(review.gridCorner().text(), "\xC3\x97");
    EXPECT_FALSE(review.gridTitle().text().empty());
    // Every mark against its cell at 4.5 : 1 or more.
    auto luminance = [](eng::Color c) {
        auto lin = [](uint8_t v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    for (learning::Sureness s : {learning::Sureness::NotAsked, learning::Sureness::Missing,
                                 learning::Sureness::GettingThere, learning::Sureness::Sure}) {
        const double a = luminance(ReviewScreen::colourOf(s));
        const double b = luminance(ReviewScreen::markColourOf(s));
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << learning::markOf(s);
    }
    // Each cell's mark in the colour that goes with the cell's colour.
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= 12; ++c) {
            for (learning::Sureness s :
                 {learning::Sureness::NotAsked, learning::Sureness::Missing,
                  learning::Sureness::GettingThere, learning::Sureness::Sure}) {
                if (review.cellColour(r, c).color() == ReviewScreen::colourOf(s)) {
                    EXPECT_EQ(review.cellMark(r, c).color(), ReviewScreen::markColourOf(s))
                        << r << " x " << c;
                }
            }
        }
    }
    game.step(10);
    reviewPicture = picture("review");

    // The teacher's report, and where it went.
    TAP(review.reportButton());
    EXPECT_NE(review.reportLabel().text().find("shardmine-report.csv"), std::string::npos);
    const std::filesystem::path csv = game.saveFolder() / "shardmine-report.csv";
    ASSERT_TRUE(std::filesystem::exists(csv));
    game.step(5);
    picture("review_report");

    // Practise, by keyboard: Tab to it and Enter.
    eng::KeyboardNavigator& nav = game.main().keyboard().navigator();
    bool focused = false;
    for (size_t i = 0; i <= nav.focusables().size() + 1 && !focused; ++i) {
        focused = nav.ringShown() && nav.focused() == &review.practiseButton();
        if (!focused) {
            game.host().deliverKey(eng::Key::Tab, {});
            game.step(1);
        }
    }
    ASSERT_TRUE(focused);
    game.host().deliverKey(eng::Key::Enter, {});
    game.step(1);
    ASSERT_TRUE(PracticeModel::model().active());
    ASSERT_TRUE(pupil.waitForMissionStart());
    // Practice favours the missed facts: most questions asked are among them.
    int asked = 0, favoured = 0;
    for (int i = 0; i < 8 && !e2e::Pupil::missionEnded(); ++i) {
        if (!game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200)) {
            break;
        }
        ++asked;
        const std::string& q = GameModel::model().question().display;
        favoured += missedQuestions.count(q) > 0 ? 1 : 0;
        pupil.throwRight();
    }
    EXPECT_GT(asked, 3);
    EXPECT_GE(favoured * 2, asked) << favoured << " of " << asked;
    // Leaving the practice mission ends the practice and writes the answers.
    TAP(pupil.top<UiButtons>()->menuButton());
    EXPECT_FALSE(PracticeModel::model().active());
    const std::string before = *game.recordText(FactsModel::RECORD);

    // A restart finds the same facts. The session's stop writes nothing, as a killed program
    // would not: what is found is what the mission's end wrote.
    std::vector<std::string> inMemory;
    for (const learning::Fact* f : FactsModel::model().factsOf("Cy_Li")) {
        inMemory.push_back(f->question + "|" + std::to_string(f->asked) + "|" +
                           std::to_string(f->right) + "|" + std::to_string(f->box));
    }
    ASSERT_TRUE(game.restart());
    std::vector<std::string> afterRestart;
    for (const learning::Fact* f : FactsModel::model().factsOf("Cy_Li")) {
        afterRestart.push_back(f->question + "|" + std::to_string(f->asked) + "|" +
                               std::to_string(f->right) + "|" + std::to_string(f->box));
    }
    EXPECT_EQ(afterRestart, inMemory);
    EXPECT_EQ(*game.recordText(FactsModel::RECORD), before);
    EXPECT_FALSE(afterRestart.empty());

    // After the restart, by touch: the saved game's row, its "Review", and "Back" to the list.
    TAP("Load Player");
    TAP("Cy Li");
    ASSERT_EQ(current(), ScreensModel::SELECT_SUB_GAME_A);
    SelectSubGameA& saved = screen<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
    EXPECT_FALSE(saved.reviewButton().visible());
    TAP(*saved.rows()[0]);
    ASSERT_TRUE(saved.reviewButton().visible());
    TAP(saved.reviewButton());
    ASSERT_EQ(current(), ScreensModel::REVIEW);
    EXPECT_FALSE(screen<ReviewScreen>(ScreensModel::REVIEW).listedQuestions().empty());
    TAP(screen<ReviewScreen>(ScreensModel::REVIEW).backButton());
    EXPECT_EQ(current(), ScreensModel::SELECT_SUB_GAME_A);
}

// The facts written by one program survive its kill at any moment: the report, run as its own
// process on the save folder afterwards, reads them back as proper CSV.
// A fact the pupil has answered right several times: its miss shows the key step only.
using WorkedLineFadingTest = LearningTest;
TEST_P(WorkedLineFadingTest, AFactThePupilKnowsGetsItsKeyStep) {
    startTimesTables("Di");
    GameModel& rules = GameModel::model();
    bool checked = false;
    for (int attempt = 0; attempt < 5 && !checked; ++attempt) {
        ASSERT_TRUE(game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200));
        const ValueData asked = rules.question();
        SubGame& topic = *rules.subGame();
        const int32_t objective = topic.logic().questionLevelId();
        for (int i = 0; i < 3; ++i) {
            FactsModel::model().count(PlayerModel::model().userName(), topic.id(), objective, asked,
                                      true, nullptr);
        }
        // A throw may leave through the top or hit a bomb, and the question moves on.
        if (!missOnce() || rules.question().display != asked.display) {
            continue;
        }
        const learning::WorkedFor how{learning::practisedTable(&topic, objective)};
        const std::string full = learning::workedLine(topic.id(), asked, rules.lastValueHit(), how);
        const std::string key = learning::workedLine(topic.id(), asked, rules.lastValueHit(),
                                                     {how.table, learning::Working::KeyStep});
        EXPECT_EQ(workedLine().label().text(), key) << full;
        EXPECT_LT(key.size(), full.size());
        checked = true;
    }
    EXPECT_TRUE(checked);
}

using LearningReportTest = LearningTest;

TEST_P(LearningReportTest, TheReportCommandWritesEveryPlayersFactsAsCsv) {
    startTimesTables("=Dee, \"the\" pupil");
    ASSERT_TRUE(missOnce());
    ASSERT_TRUE(missOnce());
    TAP(pupil.top<UiButtons>()->menuButton());  // the mission is left: the facts are written
    game.stop();

    const std::filesystem::path out = saves.path() / "teacher.csv";
    const std::string command = std::string(SHARDMINE_EXE) + " --report --save-dir \"" +
                                game.saveFolder().string() + "\" --out \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string text = testsupport::readFile(out);
    const auto rows = readCsv(text);
    ASSERT_GE(rows.size(), 2u) << text;
    EXPECT_EQ(rows[0], (std::vector<std::string>{
                           "\xEF\xBB\xBFplayer", "topic", "objective", "question", "asked", "right",
                           "% right", "last wrong value", "last seen (local)", "last seen (UTC)"}));
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 10u) << text;
        // The typed name, kept whole, with a spreadsheet's formula start made harmless.
        EXPECT_EQ(rows[i][0], "'=Dee, \"the\" pupil");
        EXPECT_EQ(rows[i][1], "Multiplication");
        EXPECT_GE(std::stoi(rows[i][4]), 1);
        EXPECT_LE(std::stoi(rows[i][5]), std::stoi(rows[i][4]));
        EXPECT_EQ(std::stoi(rows[i][6]),
                  (200 * std::stoi(rows[i][5]) + std::stoi(rows[i][4])) /
                      (2 * std::stoi(rows[i][4])));  // rounded
        EXPECT_EQ(rows[i][8].size(), 16u);           // 2026-12-24 17:20
        EXPECT_EQ(rows[i][9].size(), 20u);           // 2026-12-24T16:20:05Z
    }
    RecordProperty("csv_sample", text.substr(0, 400));
    std::cout << text.substr(0, 600);
}

INSTANTIATE_TEST_SUITE_P(Windows, LearningTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}},
                                           WindowCase{"hd", {1334, 750}}),
                         [](const auto& info) { return std::string(info.param.name); });
// The report does not depend on the window, nor the choice of a line.
INSTANTIATE_TEST_SUITE_P(Window, LearningReportTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}}),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Window, WorkedLineFadingTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}}),
                         [](const auto& info) { return std::string(info.param.name); });
// The plate at every set of artwork.
INSTANTIATE_TEST_SUITE_P(Sets, WorkedLinePlateTest,
                         ::testing::Values(WindowCase{"ld", {480, 320}},
                                           WindowCase{"sd", {640, 480}},
                                           WindowCase{"hd", {1334, 750}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
