/*
 * Carries the window's state between runs: load() fills it from the record, remember() takes
 * changes in memory and marks them unsaved, and save() writes only when that mark is set. Sizes
 * are clamped on both ways in, so the held state stays within the limits.
 */
#include "model/WindowStateModel.h"

#include <algorithm>

#include "general/RunMembers.h"
#include "model/StoredRecord.h"

WindowStateModel& WindowStateModel::model() {
    return *currentRun("WindowStateModel::model()").windowState;
}

eng::WindowSize WindowStateModel::clampSize(eng::WindowSize size) {
    // Each side is clamped on its own, so the proportions can change: 500 x 20000 becomes 640 x
    // 16384.
    return {std::clamp(size.width, MIN_SIZE.width, MAX_SIDE),
            std::clamp(size.height, MIN_SIZE.height, MAX_SIDE)};
}

void WindowStateModel::load() {
    eng::WindowState state{DEFAULT_SIZE, false, 0};
    _stored = storedrecord::open(RECORD, [&](const storedrecord::Json& read) {
        if (!read.is_object()) {
            return false;
        }
        // A missing width or height reads as null, which gives no integer and refuses the record;
        // a missing display or fullscreen falls back to 0 or false.
        auto width = storedrecord::int32Of(read.value("width", storedrecord::Json()));
        auto height = storedrecord::int32Of(read.value("height", storedrecord::Json()));
        auto display = storedrecord::int32Of(read.value("display", storedrecord::Json(0)));
        auto fullscreen = read.value("fullscreen", storedrecord::Json(false));
        if (!width || !height || !display || !fullscreen.is_boolean()) {
            return false;
        }
        state = {clampSize({*width, *height}), fullscreen.get<bool>(), std::max(0, *display)};
        return true;
    });
    _state = state;
    _unsaved = false;
}

bool WindowStateModel::remember(const eng::WindowState& state) {
    eng::WindowState next{clampSize(state.windowed), state.fullscreen, std::max(0, state.display)};
    // Compared after clamping, so 600 x 400 reported while 640 x 480 is held is no change if the
    // rest matches.
    if (next == _state) {
        return false;
    }
    _state = next;
    _unsaved = true;
    changed("window");
    return true;
}

bool WindowStateModel::save() {
    if (!_unsaved) {
        return true;
    }
    storedrecord::Json data = storedrecord::Json::object();
    data["width"] = _state.windowed.width;
    data["height"] = _state.windowed.height;
    data["fullscreen"] = _state.fullscreen;
    data["display"] = _state.display;
    if (!storedrecord::write(RECORD, data)) {
        return false;
    }
    _unsaved = false;
    _stored = true;
    return true;
}
