#pragma once

#include "engine/platform/Host.h"
#include "mvc/BaseModel.h"

// The desktop window as the user left it: its size while not filling the screen, whether it
// filled the screen, and the display it was on. Kept in the record "window" so the next run
// opens the same way. Announces "window" when the state changes.
class WindowStateModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "window";
    static constexpr eng::WindowSize DEFAULT_SIZE{850, 640};
    // The smallest window: the play area is shown at 1.5 pixels a unit or more, so the
    // smallest crystal number (size 12, shrunk to fit its crystal) stays at least 9 pixels
    // high and every menu text larger.
    static constexpr eng::WindowSize MIN_SIZE{640, 480};
    static constexpr int MAX_SIDE = 16384;

    static WindowStateModel& model();

    // (Re)reads the record from the current store; a missing or malformed one gives the
    // defaults (a malformed one is kept aside).
    void load();

    const eng::WindowState& state() const { return _state; }
    // A record was read at the last load.
    bool stored() const { return _stored; }

    // Takes the window's new state, sizes kept within MIN_SIZE .. MAX_SIDE; true when it
    // differs from the one held. Nothing is written until save().
    bool remember(const eng::WindowState& state);
    bool unsaved() const { return _unsaved; }
    // Writes the record when something changed since the last write; false when the store
    // refused (the state is kept and tried again at the next save).
    bool save();

    // A size kept within MIN_SIZE .. MAX_SIDE.
    static eng::WindowSize clampSize(eng::WindowSize size);

  private:
    friend class ModelRun;  // makes the one of each run
    WindowStateModel() = default;

    eng::WindowState _state{DEFAULT_SIZE, false, 0};
    bool _stored = false;
    bool _unsaved = false;
};
