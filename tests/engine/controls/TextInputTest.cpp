/*
 * Checks a one-line text input by feeding a headless host the touches, keys, typed text and pastes
 * a player would produce, then reading back the text, caret and focus. Touches enter through the
 * stage, while keys and text go through the host to whatever the focus manager holds. That manager
 * is a single shared instance, so each fixture test connects it to its own host and must
 * disconnect it again. The last test needs none of this and calls the UTF-8 helpers on plain
 * strings.
 */
#include "engine/controls/TextInput.h"

#include <gtest/gtest.h>

#include "engine/controls/FocusManager.h"
#include "engine/controls/Utf8Edit.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "tests/engine/controls/ControlTestKit.h"

namespace {

// The stage these tests make their hosts with.
constexpr eng::StageSize STAGE{425, 320};

using eng::Key;
using eng::KeyMods;

class TextInputTest : public ::testing::Test {
  protected:
    // The block font advances 7 units a character and the padding is 3, so with no scrolling the
    // caret after n characters stands at 3 + 7n. The field covers x 50 to 170 and y 50 to 80 on
    // the stage: a tap at (60, 60) hits it, one at (300, 300) misses.
    void SetUp() override {
        focus.connect(host);
        input = host.stage().addChild(std::make_unique<eng::TextInput>());
        eng::TextFormat f;
        f.font = controltest::blockFont();
        f.size = 10;
        input->setTextFormat(f);
        input->setPadding(eng::Padding::all(3));
        input->setPosition(50, 50);
        input->setSize(120, 30);
        input->addChangeListener([this](eng::TextInput& t) { changes.push_back(t.text()); });
        input->addEnterListener([this](eng::TextInput&) { ++entered; });
    }
    // Runs while the host and input members still exist; the focus manager outlives them and would
    // otherwise carry this test's focus and host into the next.
    void TearDown() override {
        focus.clearFocus();
        focus.disconnect();
    }
    void tap(float x, float y) {
        host.stage().processTouch(1, eng::TouchPhase::Began, {x, y});
        host.stage().processTouch(1, eng::TouchPhase::Ended, {x, y});
    }
    void key(Key k) { host.deliverKey(k, KeyMods{}); }

    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = STAGE}};
    eng::FocusManager& focus = eng::FocusManager::instance();
    // Owned by the stage, so it must not be used once a test has removed it from there.
    eng::TextInput* input = nullptr;
    std::vector<std::string> changes;
    int entered = 0;
};

TEST_F(TextInputTest, TouchFocusesAndTurnsOnHostTextInputTouchElsewhereDropsIt) {
    host.deliverText("x");
    EXPECT_EQ(input->text(), "");  // no focus, no typing
    tap(60, 60);
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(host.textInputActive());
    EXPECT_TRUE(input->caretVisible());
    tap(300, 300);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(host.textInputActive());
    EXPECT_FALSE(input->caretVisible());
}

TEST_F(TextInputTest, TypingEditingAndSubmitting) {
    input->setFocus();
    host.deliverText("Ann");
    host.deliverText("ü");
    EXPECT_EQ(input->text(), "Annü");
    // The caret counts characters, not bytes: "Annü" is five bytes long.
    EXPECT_EQ(input->caretIndex(), 4u);
    key(Key::Backspace);  // removes the whole two-byte character
    EXPECT_EQ(input->text(), "Ann");
    key(Key::Home);
    host.deliverText("日");
    EXPECT_EQ(input->text(), "日Ann");
    // From behind "日" the caret steps over "A", so Delete takes the first "n".
    key(Key::Right);
    key(Key::Delete);
    EXPECT_EQ(input->text(), "日An");
    key(Key::End);
    host.deliverPaste("a\nb\tc");  // a one-line field keeps no control characters
    EXPECT_EQ(input->text(), "日Anabc");
    key(Key::V);  // the paste came separately; the key itself types nothing
    EXPECT_EQ(input->text(), "日Anabc");
    key(Key::Enter);
    EXPECT_EQ(entered, 1);
    // One change a call: typed text, backspace, typed, delete, paste.
    EXPECT_EQ(changes,
              (std::vector<std::string>{"Ann", "Annü", "Ann", "日Ann", "日An", "日Anabc"}));
}

TEST_F(TextInputTest, CaretFollowsTextAndTouchPosition) {
    input->setText("ABCD");
    EXPECT_EQ(input->caretIndex(), 4u);
    EXPECT_FLOAT_EQ(input->caretX(), 3 + 4 * 7);
    // A touch between B and C (x 3 + 14) puts the caret there.
    tap(50 + 3 + 14.5f, 60);
    // The tap is 17.5 units into the field; the nearest gap between characters is at 17, index 2.
    EXPECT_EQ(input->caretIndex(), 2u);
    host.deliverText(" ");
    EXPECT_FLOAT_EQ(input->caretX(), 3 + 3 * 7);  // a space moves the caret too
}

TEST_F(TextInputTest, LongTextScrollsToKeepTheCaretInside) {
    input->setFocus();
    host.deliverText(std::string(40, 'W'));  // 280 units in a 114-unit field
    // Unscrolled, the caret would be at 283; the inner right edge is 117, with one unit of
    // tolerance.
    EXPECT_LE(input->caretX(), 120 - 3 + 1);
    EXPECT_GE(input->caretX(), 3);
    key(Key::Home);
    EXPECT_FLOAT_EQ(input->caretX(), 3);
}

TEST_F(TextInputTest, MaxCharsAndDisabledInput) {
    input->setMaxChars(5);
    input->setFocus();
    // Text over the limit is cut to fit, not refused whole.
    host.deliverText("Abcdefgh");
    EXPECT_EQ(input->text(), "Abcde");
    input->setEnabled(false);
    EXPECT_FALSE(input->hasFocus());
    host.deliverText("x");
    tap(60, 60);
    EXPECT_FALSE(input->hasFocus());
    EXPECT_EQ(input->text(), "Abcde");
}

TEST_F(TextInputTest, CaretBlinksOnTheAnimationClockWhileFocused) {
    input->setFocus();
    EXPECT_TRUE(input->caretVisible());
    // Advancing the juggler by hand makes the blink independent of real time.
    eng::Juggler::main().advanceTime(0.6f);
    EXPECT_FALSE(input->caretVisible());
    eng::Juggler::main().advanceTime(0.6f);
    EXPECT_TRUE(input->caretVisible());
    host.deliverText("a");  // typing shows the caret at once
    EXPECT_TRUE(input->caretVisible());
    input->clearFocus();
    EXPECT_FALSE(eng::Juggler::main().contains(input));
}

TEST_F(TextInputTest, DestroyedInputLeavesTheFocus) {
    input->setFocus();
    host.stage().removeChild(input);
    EXPECT_EQ(focus.focus(), nullptr);
    EXPECT_FALSE(host.textInputActive());
    host.deliverText("x");  // goes nowhere
}

// The index counts characters; the last two fields are the results of inserting "X" there and of
// erasing the character there.
struct Utf8Case {
    const char* text;
    size_t index;
    const char* inserted;
    const char* erasedAt;
};

TEST(Utf8EditTest, InsertAndEraseByCharacter) {
    // An index past the end, as 5 in "ab", appends on insert and erases nothing.
    const Utf8Case cases[] = {
        {"abc", 1, "aXbc", "ac"}, {"äöü", 1, "äXöü", "äü"}, {"日本語", 2, "日本X語", "日本"},
        {"", 0, "X", ""},         {"ab", 5, "abX", "ab"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eng::utf8Insert(c.text, c.index, "X"), c.inserted) << c.text;
        EXPECT_EQ(eng::utf8Erase(c.text, c.index), c.erasedAt) << c.text;
    }
    EXPECT_EQ(eng::utf8Length("Ωmega日"), 6u);
    // The literal is split because "c" is a hex digit and would be read as part of the \xff
    // escape.
    EXPECT_EQ(eng::utf8OneLine("a\r\nb\x7f\xff"
                               "c"),
              "abc");
}

}  // namespace
