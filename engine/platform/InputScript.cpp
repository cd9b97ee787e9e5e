/*
 * Turns the text of an input script into events sorted by frame. InputScript::parse cuts the text
 * into lines and hands each line with content to parseLine, which eats it word by word through
 * nextWord and picks the event type from the verb. Errors travel back as text, an empty string
 * meaning success, and the first one ends the parse. The words are views into the caller's text,
 * which must stay alive during the call; only typed or pasted text and error messages are copied
 * out.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <type_traits>

#include "engine/util/FloatChars.h"

namespace eng {

namespace {

// Narrows the view without copying; a line of blanks only comes back empty, which parse uses to
// skip it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first word of s (s keeps the rest, untrimmed after one separator).
std::string_view nextWord(std::string_view& s) {
    // Leading blanks go first, so several spaces between words count as one gap. With "12  key
    // F11" the word is "12" and s keeps " key F11". At the end of the line the word is empty,
    // which callers take as missing.
    s = trim(s);
    size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 1);
    return word;
}

// Succeeds only when the whole word is the number: for an integer, "12x" stops at the x and fails,
// as do an empty word and a value too large for T.
template <typename T>
bool parseNumber(std::string_view word, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        return parseFloatText(word, out);  // the same reading without floating from_chars
    } else {
        auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
        return ec == std::errc() && ptr == word.data() + word.size();
    }
}

// Peels modifiers off the front, in whatever order they come, then looks up what remains.
// "ctrl+shift+V" sets ctrl, then shift, and leaves "V". On failure out may already hold some
// modifiers, so the caller must drop it.
bool parseKey(std::string_view word, ScriptKey& out) {
    while (true) {
        size_t plus = word.find('+');
        // A plus at the very end is not a separator, since no key name would follow it; the word
        // then goes to the lookup whole.
        if (plus == std::string_view::npos || plus + 1 == word.size()) {
            break;
        }
        std::string_view mod = word.substr(0, plus);
        if (mod == "ctrl") {
            out.mods.ctrl = true;
        } else if (mod == "alt") {
            out.mods.alt = true;
        } else if (mod == "shift") {
            out.mods.shift = true;
        } else {
            return false;
        }
        word.remove_prefix(plus + 1);
    }
    auto key = keyFromName(word);
    if (!key) {
        return false;
    }
    out.key = *key;
    return true;
}

// Parses one non-empty line; returns an error text or an empty string.
std::string parseLine(std::string_view line, ScriptEvent& event) {
    std::string_view frameWord = nextWord(line);
    // Frame 0 is accepted, a negative one is not.
    if (!parseNumber(frameWord, event.frame) || event.frame < 0) {
        return "bad frame number '" + std::string(frameWord) + "'";
    }
    std::string_view verb = nextWord(line);
    if (verb == "text" || verb == "paste") {
        // The text is the rest of the line after one separator, kept as typed.
        std::string_view rest = line;
        while (!rest.empty() && rest.back() == '\r') {
            rest.remove_suffix(1);
        }
        event.action = ScriptText{std::string(rest), verb == "paste"};
        return {};
    }
    if (verb == "key") {
        ScriptKey key;
        std::string_view name = nextWord(line);
        if (!parseKey(name, key)) {
            return "unknown key '" + std::string(name) + "'";
        }
        // A key line takes a single key, so a second word is an error rather than being silently
        // ignored.
        if (!trim(line).empty()) {
            return "unexpected text after key";
        }
        event.action = key;
        return {};
    }
    ScriptTouch touch;
    if (verb == "began") {
        touch.phase = ScriptTouch::Phase::Began;
    } else if (verb == "moved") {
        touch.phase = ScriptTouch::Phase::Moved;
    } else if (verb == "ended") {
        touch.phase = ScriptTouch::Phase::Ended;
    } else if (verb == "hover") {
        touch.phase = ScriptTouch::Phase::Hover;
    } else {
        return "unknown event '" + std::string(verb) + "'";
    }
    // Two declarators in one declaration are evaluated left to right, so x is read before y. A
    // missing coordinate gives an empty word and ends as "bad position".
    std::string_view xWord = nextWord(line), yWord = nextWord(line);
    if (!parseNumber(xWord, touch.position.x) || !parseNumber(yWord, touch.position.y) ||
        !std::isfinite(touch.position.x) || !std::isfinite(touch.position.y)) {
        return "bad position";
    }
    // The options may come in either order. The id branch has an empty body because parseNumber
    // has already stored the id while the condition was tested; "id=-2" parses but fails the range
    // test and is reported.
    for (std::string_view word = nextWord(line); !word.empty(); word = nextWord(line)) {
        if (word == "px") {
            touch.windowPixels = true;
        } else if (word.substr(0, 3) == "id=" && parseNumber(word.substr(3), touch.touchId) &&
                   touch.touchId >= 0) {
        } else {
            return "unexpected '" + std::string(word) + "'";
        }
    }
    event.action = touch;
    return {};
}

}  // namespace

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves an empty view, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so errorLine is the line's 1-based
        // place in the text.
        ++lineNumber;
        std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        ScriptEvent event;
        std::string error = parseLine(content, event);
        if (!error.empty()) {
            // A script with a bad line is not played at all, never half of it.
            script.events.clear();
            script.error = error;
            script.errorLine = lineNumber;
            return script;
        }
        script.events.push_back(std::move(event));
    }
    // Lines may be written out of frame order. The sort must be stable: for frames 5, 3, 5 the
    // result is 3, then the two 5s as written, so a press and release in one frame keep their
    // order.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    return script;
}

}  // namespace eng
