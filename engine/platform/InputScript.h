#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/geom/Geom.h"
#include "engine/platform/Keys.h"

namespace eng {

// A replayable list of timed input events, one a line:
//
//   # a comment; blank lines are ignored too
//   <frame> began|moved|ended|hover <x> <y> [px] [id=<n>]   a touch
//   <frame> key [ctrl+][alt+][shift+]<Key>                  a key press (names as in Keys.h)
//   <frame> text <the rest of the line, UTF-8>              typed text
//   <frame> paste <the rest of the line, UTF-8>             pasted clipboard text
//
// <frame> is the number of the logic frame (60 a second, counted from 1 since the host
// started) before which the event is delivered. Positions are logical stage units (425 x 320),
// or window pixels with "px". Touch id 0 is the mouse, other ids are fingers.
struct ScriptTouch {
    enum class Phase { Began, Moved, Ended, Hover };
    Phase phase = Phase::Began;
    Point position;
    bool windowPixels = false;
    int touchId = 0;
};
struct ScriptKey {
    Key key = Key::Other;
    KeyMods mods;
};
struct ScriptText {
    std::string text;
    bool paste = false;
};

struct ScriptEvent {
    int64_t frame = 0;
    std::variant<ScriptTouch, ScriptKey, ScriptText> action;
};

struct InputScript {
    std::vector<ScriptEvent> events;  // in frame order, file order within a frame
    std::string error;                // empty when the whole text parsed
    int errorLine = 0;

    bool ok() const { return error.empty(); }

    // Parses the whole text; on the first bad line stops with error and errorLine set, and
    // no events.
    static InputScript parse(std::string_view text);
};

}  // namespace eng
