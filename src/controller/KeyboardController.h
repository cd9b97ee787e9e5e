#pragma once

#include "engine/controls/KeyboardNavigator.h"
#include "engine/platform/Keys.h"

#include <memory>

class SwitchScan;

// Where the keys that no text field takes go. In a running mission Left, Right, Up, Space and
// Enter aim and throw (unless the pupil has moved the focus to a button with Tab); everywhere
// else Tab and the arrows move the focus between the buttons and Enter or Space presses.
// Escape closes the open dialog (as its own close button would) or, during a mission, opens
// the settings, which pauses it.
class KeyboardController {
  public:
    // On the keys of the run's host.
    KeyboardController();
    ~KeyboardController();
    KeyboardController(const KeyboardController&) = delete;
    KeyboardController& operator=(const KeyboardController&) = delete;

    void keyPressed(eng::Key key, eng::KeyMods mods);
    eng::KeyboardNavigator& navigator() { return _navigator; }

    // A mission is being played (not paused, not ended) and no dialog covers it.
    static bool inMission();

  private:
    void escape();

    eng::KeyboardNavigator _navigator;
    std::unique_ptr<SwitchScan> _switches;
};
