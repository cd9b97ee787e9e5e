// The game screen read off its rendered pixels at the smallest window (640 x 480): for every
// objective of every topic, its widest crystal value on a crystal of each colour and its
// longest question, the digits' height and their contrast against what surrounds them, the
// colons and points of the values, and the values inside their crystals. The figures go to
// build/.../screens/ink_figures.txt and the frames to build/.../screens/ink_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "subgameslogic/ValueData.h"

#include "controller/GameController.h"
#include "engine/display/Stage.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "game/Item.h"
#include "model/AppModel.h"
#include "subgameslogic/SubGame.h"
#include "support/GameSession.h"
#include "support/InkMeter.h"
#include "support/Pupil.h"
#include "views/game/GameBG.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/components/MissionButton.h"

namespace {

// A digit on the screen at least this tall (window pixels): see the legibility test.
constexpr float MIN_DIGIT_PX = 8;
// Text against what surrounds it: the usual bar for body text.
constexpr double MIN_CONTRAST = 4.5;
// A short question, shown at the question style's size, fills about half the panel's height.
constexpr float SHORT_QUESTION_MIN = 0.4f, SHORT_QUESTION_MAX = 0.62f;
// Sets of possible answers drawn per objective to find its widest value.
constexpr int ROUNDS = 6;

// All three are copies, because the set they are picked from lives only inside longestOf(). They
// are chosen independently: the widest value need not be the answer to either question. A field
// stays empty when no draw supplied it.
struct Longest {
    ValueData value;     // the widest value
    ValueData question;  // the question with the most characters
    ValueData shortest;  // and the one with the fewest
};

// Gives the number of small marks a value must show: "9,723,998" has 2 and "12" has 0, so a value
// without marks passes the smallMarks check whatever is found.
int marksIn(const std::string& text) {
    return int(std::count_if(text.begin(), text.end(),
                             [](char c) { return c == ':' || c == '.' || c == ','; }));
}

// The game screen in a window of that size, in a mission of Roman Numerals.
template <int W, int H>
class GameScreenAt : public ::testing::Test {
  protected:
    // Plays through the entry screens as a pupil would, each tap relying on the screen the one
    // before it opened. An ASSERT or GTEST_SKIP in SetUp makes googletest leave out the test body,
    // so the tests can count on a running mission.
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        // Seeding comes before the program starts, so that whatever it draws from this generator
        // on the way into the mission is the same on each run.
        eng::seedUniform(5);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        pupil.type("Ann");
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Roman Numerals")) << pupil.lastError;
        auto* levels = pupil.top<SelectLevel>();
        ASSERT_NE(levels, nullptr);
        // front() on an empty list is undefined, so the list is checked before its first button is
        // used.
        ASSERT_FALSE(levels->levelButtons().empty());
        ASSERT_TRUE(pupil.tap(*levels->levelButtons().front())) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("easy")) << pupil.lastError;
        ASSERT_TRUE(pupil.tap("Play")) << pupil.lastError;
        auto* missions = pupil.top<SelectMission>();
        ASSERT_NE(missions, nullptr);
        ASSERT_TRUE(pupil.tap(missions->tiles()[0]->button())) << pupil.lastError;
        ASSERT_TRUE(pupil.waitForMissionStart());
        game.step(30);
    }

    // The widest value (as the crystal lays it out) and the longest and shortest questions of
    // an objective, from values drawn at random.
    static Longest longestOf(SubGame& topic, const Level& level, Item& probe) {
        // Width is taken from the label after the probe crystal has laid the value out, because
        // characters differ in width and a count would not find the widest. Questions are compared
        // by the length of their text instead. Repeating the draw ROUNDS times makes it likelier
        // that a rare wide value turns up.
        Longest out;
        // Starting at -1 lets even a value of width 0 be taken, and SIZE_MAX lets the first
        // question count as the shortest. The comparisons are strict, so among equals the first
        // one found stays.
        float widest = -1;
        size_t longest = 0, shortest = SIZE_MAX;
        BaseSublevelLogic& logic = topic.logic();
        ValueSet set;
        for (int round = 0; round < ROUNDS; ++round) {
            logic.getPossibleAnswers({&level}, set, 30);
            for (const auto& v : set) {
                // A value without text has nothing to lay out, and it is passed over together with
                // its question.
                if (v->display.empty()) {
                    continue;
                }
                probe.setValue(v.get());
                const float width = probe.label()->boxWidth();
                if (width > widest) {
                    widest = width;
                    out.value = *v;
                }
                ValueData q;
                logic.generateQuestion({&level}, *v, q);
                // By now the value has already competed for the widest, so an empty question only
                // drops out of the two question lengths.
                if (q.display.empty()) {
                    continue;
                }
                if (q.display.size() > longest) {
                    longest = q.display.size();
                    out.question = q;
                }
                if (q.display.size() < shortest) {
                    shortest = q.display.size();
                    out.shortest = q;
                }
            }
        }
        // The probe was given pointers to values owned by the local set, which is destroyed on
        // return, so it has to let go of them first.
        probe.setValue(nullptr);
        return out;
    }

    // The order of these members matters: the session's save folder is built from saves, and pupil
    // is bound to game. Destruction runs in reverse, so the folder outlasts the session using it.
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves", .window = {W, H}}};
    e2e::Pupil pupil{game};
};

using GameScreenInkTest = GameScreenAt<640, 480>;
using LongValuesInkTest = GameScreenAt<850, 640>;

// Gives the same widest value to all seven crystals for each objective, renders three frames and
// measures every label from them. The loop uses EXPECT rather than ASSERT, so one unreadable
// objective does not stop the rest from being measured or the figures file from being completed.
TEST_F(GameScreenInkTest, EveryObjectivesLongestValueAndQuestionAreReadable) {
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    auto* bg = dynamic_cast<GameBG*>(pupil.gameLayer()->getView("bg"));
    ASSERT_NE(bg, nullptr);
    eng::HeadlessHost& host = game.host();
    eng::Stage& stage = host.stage();

    // Seven crystals in sight, one of each colour.
    std::vector<Item*> crystals;
    for (Item* item : play->crystals().items()) {
        // A crystal counts only if its top edge lies below the bottom of the question panel, so
        // that the panel cannot cover the digits to be measured. Both bounds are asked for in
        // stage coordinates, which makes them comparable.
        if (item->hasValidValue() && item->visible() &&
            item->getBounds(&stage).y > bg->questionPanel().getBounds(&stage).bottom() &&
            crystals.size() < 7) {
            crystals.push_back(item);
        }
    }
    ASSERT_EQ(crystals.size(), 7u);
    // Kinds run from 1 to 7 while the index starts at 0, hence the + 1. Setting them here gives
    // one crystal of each, whatever the mission dealt out.
    for (size_t k = 0; k < crystals.size(); ++k) {
        crystals[k]->setKind(int32_t(k) + 1);
    }

    // An ofstream does not create missing folders, so the folder has to exist before the file is
    // opened.
    std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
    std::ofstream figures(std::string(SHARDMINE_BINARY_DIR) + "/screens/ink_figures.txt");
    const eng::TextField& question = bg->questionLabel();
    // Converts the panel's height from stage units to window pixels, the unit digitPx is in. If
    // 320 stage units filled 480 pixels, a panel of 30 units would be 30 * 480 / 320 = 45 pixels
    // high.
    const float panelPx = bg->questionPanel().getBounds(&stage).height * stage.viewport().height /
                          stage.stageHeight();
    // The minima start far above any real reading and the maximum at 0, so the first measurement
    // replaces them.
    float smallestValue = 1e9f, smallestQuestion = 1e9f;
    double lowestValueContrast = 1e9, lowestQuestionContrast = 1e9;
    std::map<int, double> lowestByColour;
    float shortMin = 1e9f, shortMax = 0;
    int measured = 0;

    struct Frames {
        eng::PixelImage with, recoloured, without;
    };
    // Renders the same scene three times: as it is, with the given texts in another colour, and
    // with them hidden. All texts change together, so seven crystals and the question need 3
    // renders instead of 24. Colour and visibility are put back before returning, so the texts
    // passed in must be visible beforehand.
    auto frames = [&](const std::vector<eng::TextField*>& texts) {
        Frames f;
        f.with = host.renderFrame();
        // Kept in the order of texts, so that colours[i] belongs to texts[i] when they are
        // restored; each label may have its own colour.
        std::vector<eng::Color> colours;
        for (eng::TextField* t : texts) {
            colours.push_back(t->color());
            t->setColor(e2e::InkMeter::otherColour(t->color()));
        }
        f.recoloured = host.renderFrame();
        for (size_t i = 0; i < texts.size(); ++i) {
            texts[i]->setColor(colours[i]);
            texts[i]->setVisible(false);
        }
        f.without = host.renderFrame();
        for (eng::TextField* t : texts) {
            t->setVisible(true);
        }
        return f;
    };

    for (const AppModel::Entry& entry : AppModel::model().subGames()) {
        SubGame& topic = *entry.subGame;
        for (const auto& level : topic.levels()) {
            const std::string where = topic.name() + ", objective " + level->title();
            // The first crystal doubles as the probe and is left without a value, so this must
            // come before the loop that fills all seven.
            Longest longest = longestOf(topic, *level, *crystals[0]);
            for (Item* item : crystals) {
                item->setValue(&longest.value);
            }
            bg->showQuestion(longest.question.display);
            std::vector<eng::TextField*> hide;
            for (Item* item : crystals) {
                // label() gives read-only access, but frames() has to recolour and hide the text,
                // which it undoes before returning.
                hide.push_back(const_cast<eng::TextField*>(item->label()));
            }
            hide.push_back(const_cast<eng::TextField*>(&question));
            const Frames f = frames(hide);
            // Only the last objective of a topic is saved, which makes one picture per topic id.
            // The labels are visible again by now, so the picture shows the widest value and the
            // longest question.
            if (level == topic.levels().back()) {
                host.captureFrame(std::string(SHARDMINE_BINARY_DIR) + "/screens/ink_topic" +
                                  std::to_string(topic.id()) + ".png");
            }
            for (Item* item : crystals) {
                const eng::TextField& label = *item->label();
                const eng::Rect rect = e2e::InkMeter::glyphRect(stage, label);
                const e2e::Ink ink = e2e::InkMeter::measure(f.with, f.recoloured, f.without, rect);
                figures << where << " | value \"" << longest.value.display << "\" on crystal "
                        << item->kind() << ": " << ink.describe() << "\n";
                EXPECT_GE(ink.digitPx, MIN_DIGIT_PX)
                    << where << ", value " << longest.value.display << " on crystal "
                    << item->kind() << ": " << ink.describe();
                EXPECT_GE(ink.contrast, MIN_CONTRAST)
                    << where << ", value " << longest.value.display << " on crystal "
                    << item->kind() << ": " << ink.describe();
                EXPECT_GE(ink.smallMarks, marksIn(longest.value.display))
                    << where << ", value " << longest.value.display << " on crystal "
                    << item->kind() << ": its colons, points or commas do not show; "
                    << ink.describe();
                // Inside the crystal: within its picture, clear of the slanted ends.
                const eng::Rect crystal = item->getBounds(&stage);
                // The glyph rectangle is in window pixels and the crystal's bounds are in stage
                // units; the inverted viewport matrix brings the glyphs into stage units. With the
                // 0.8 limit, a crystal 50 units wide allows glyphs up to 40.
                const eng::Rect glyphs = stage.viewportMatrix().inverted().transformRect(rect);
                EXPECT_LE(glyphs.width, crystal.width * 0.8f)
                    << where << ", value " << longest.value.display << " runs past its crystal";
                EXPECT_GE(glyphs.y, crystal.y) << where << ", value " << longest.value.display;
                EXPECT_LE(glyphs.bottom(), crystal.bottom())
                    << where << ", value " << longest.value.display;
                smallestValue = std::min(smallestValue, ink.digitPx);
                lowestValueContrast = std::min(lowestValueContrast, ink.contrast);
                // For a colour not seen yet, operator[] would insert 0 and the minimum would stay
                // 0, so count() chooses 1e9 instead. This relies on the right side of an
                // assignment being evaluated before the left, as it is since C++17.
                lowestByColour[item->kind()] = std::min(
                    lowestByColour.count(item->kind()) ? lowestByColour[item->kind()] : 1e9,
                    ink.contrast);
            }
            // The question was among the texts given to frames(), so the same three images serve
            // for it too.
            const e2e::Ink q = e2e::InkMeter::measure(f.with, f.recoloured, f.without,
                                                      e2e::InkMeter::glyphRect(stage, question));
            figures << where << " | question \"" << longest.question.display
                    << "\": " << q.describe() << "\n";
            EXPECT_GE(q.digitPx, MIN_DIGIT_PX)
                << where << ", question " << longest.question.display << ": " << q.describe();
            EXPECT_GE(q.contrast, MIN_CONTRAST)
                << where << ", question " << longest.question.display << ": " << q.describe();
            smallestQuestion = std::min(smallestQuestion, q.digitPx);
            lowestQuestionContrast = std::min(lowestQuestionContrast, q.contrast);

            // The shortest question at the style's own size fills about half the panel.
            bg->showQuestion(longest.shortest.display);
            // A scale below 1 means the question was shrunk to fit, and its height then says
            // nothing about the style's own size. The limit of 0.999 leaves room for float
            // rounding. New frames are needed because f still shows the longest question. As an
            // example, digits of 20 pixels in a panel of 45 give a share of 0.44, within 0.4 to
            // 0.62.
            if (question.scaleX() >= 0.999f) {
                const Frames g = frames({const_cast<eng::TextField*>(&question)});
                const e2e::Ink s = e2e::InkMeter::measure(
                    g.with, g.recoloured, g.without, e2e::InkMeter::glyphRect(stage, question));
                const float share = s.digitPx / panelPx;
                figures << where << " | short question \"" << longest.shortest.display
                        << "\": " << s.describe() << ", " << share << " of the panel\n";
                EXPECT_GE(share, SHORT_QUESTION_MIN) << where << ": " << longest.shortest.display;
                EXPECT_LE(share, SHORT_QUESTION_MAX) << where << ": " << longest.shortest.display;
                shortMin = std::min(shortMin, share);
                shortMax = std::max(shortMax, share);
            }
            ++measured;
        }
    }
    figures << "smallest value digits " << smallestValue << " px, lowest value contrast "
            << lowestValueContrast << ":1; smallest question digits " << smallestQuestion
            << " px, lowest question contrast " << lowestQuestionContrast << ":1; short questions "
            << shortMin << " to " << shortMax << " of the panel\n";
    for (const auto& [kind, c] : lowestByColour) {
        figures << "crystal " << kind << ": lowest contrast " << c << ":1\n";
    }
    // Guards against a pass with nothing checked: with few or no topics or objectives, the loops
    // above would end without a single failure.
    EXPECT_GT(measured, 100);
    // RecordProperty puts the two smallest heights into googletest's XML or JSON report, so they
    // can be read without the figures file.
    RecordProperty("smallest_value_px", std::to_string(smallestValue));
    RecordProperty("smallest_question_px", std::to_string(smallestQuestion));
}

// Millions with their commas ("9,723,998") stay at least LONG_VALUE_MIN_PX tall at 850 x 640,
// the narrow face taking the values too wide for the other.
TEST_F(LongValuesInkTest, SevenDigitValuesStayTallInTheirCrystals) {
    // Stricter than MIN_DIGIT_PX (14 against 8), and meant for this larger window only.
    constexpr float LONG_VALUE_MIN_PX = 14;
    Game* play = pupil.game();
    ASSERT_NE(play, nullptr);
    eng::HeadlessHost& host = game.host();
    eng::Stage& stage = host.stage();
    auto* bg = dynamic_cast<GameBG*>(pupil.gameLayer()->getView("bg"));
    ASSERT_NE(bg, nullptr);
    const float below = bg->questionPanel().getBounds(&stage).bottom();
    Item* crystal = nullptr;
    for (Item* item : play->crystals().items()) {
        // One crystal is enough here, since its kind is changed for each measurement; the first
        // uncovered one is taken.
        if (item->hasValidValue() && item->visible() && item->getBounds(&stage).y > below) {
            crystal = item;
            break;
        }
    }
    ASSERT_NE(crystal, nullptr);
    int measured = 0;
    for (const char* text : {"9,723,998", "4,444,444", "1,000,000", "8,080,808", "7,654,321"}) {
        ValueData value;
        value.display = text;
        for (int32_t kind : {1, 3, 7}) {
            crystal->setKind(kind);
            crystal->setValue(&value);
            eng::TextField& label = *const_cast<eng::TextField*>(crystal->label());
            const eng::PixelImage with = host.renderFrame();
            const eng::Color colour = label.color();
            label.setColor(e2e::InkMeter::otherColour(colour));
            const eng::PixelImage recoloured = host.renderFrame();
            // The colour goes back before the next pass reads label.color(), so that pass does not
            // start from the substitute colour.
            label.setColor(colour);
            label.setVisible(false);
            const eng::PixelImage without = host.renderFrame();
            label.setVisible(true);
            const e2e::Ink ink = e2e::InkMeter::measure(with, recoloured, without,
                                                        e2e::InkMeter::glyphRect(stage, label));
            EXPECT_GE(ink.digitPx, LONG_VALUE_MIN_PX)
                << text << " on crystal " << kind << ": " << ink.describe();
            EXPECT_GE(ink.contrast, MIN_CONTRAST) << text << ": " << ink.describe();
            // Each of the five texts has exactly two commas, so the number is fixed here instead
            // of being counted with marksIn().
            EXPECT_GE(ink.smallMarks, 2) << text << ": its commas do not show; " << ink.describe();
            const eng::Rect glyphs = stage.viewportMatrix().inverted().transformRect(
                e2e::InkMeter::glyphRect(stage, label));
            EXPECT_LE(glyphs.width, crystal->getBounds(&stage).width * 0.8f) << text;
            ++measured;
        }
        // True once only, after the first text has been through its three kinds, so the picture
        // shows "9,723,998" on a crystal of kind 7.
        if (measured == 3) {
            std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
            host.captureFrame(std::string(SHARDMINE_BINARY_DIR) +
                              "/screens/ink_long_value_850x640.png");
        }
        // value ends with this pass of the loop, so the crystal must not be left pointing to it.
        crystal->setValue(nullptr);
    }
    // Five texts on three kinds make 5 * 3 = 15; adding a text or a kind changes this number.
    EXPECT_EQ(measured, 15);
}

}  // namespace
