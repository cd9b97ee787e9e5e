// Input scripts (replayed pupils in tests and demos): the bytes are the script's text. A
// script either parses, with its events in frame order, or names the line it stopped at.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/InputScript.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const eng::InputScript script = eng::InputScript::parse(text);
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (script.ok()) {
        FUZZ_CHECK(script.errorLine == 0);
    } else {
        FUZZ_CHECK(script.errorLine >= 1 && script.errorLine <= lines);
        FUZZ_CHECK(script.events.empty());
    }
    int64_t lastFrame = 0;
    for (const eng::ScriptEvent& event : script.events) {
        FUZZ_CHECK(event.frame >= lastFrame);
        lastFrame = event.frame;
        if (const auto* touch = std::get_if<eng::ScriptTouch>(&event.action)) {
            FUZZ_CHECK(std::isfinite(touch->position.x) && std::isfinite(touch->position.y));
            FUZZ_CHECK(touch->touchId >= 0);
        }
    }
    return 0;
}
