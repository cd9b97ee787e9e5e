#pragma once

#include <cstdint>

#include "general/RunMembers.h"

// The dialogs the menu screens and the top bar open. The dialog layer installs itself here;
// until it does (and in tests without it) the requests do nothing.
class MenuDialogs {
  public:
    virtual ~MenuDialogs() = default;

    // The settings dialog; in its start form it offers "Play" instead of "close".
    virtual void showSettings(bool startForm) = 0;
    virtual void showHelp() = 0;
    // The high-score table of a mission (index from 0) of the current topic and difficulty.
    virtual void showHighScores(int32_t missionIndex) = 0;

    // The current run's (none with no run alive).
    static MenuDialogs* current() {
        RunMembers* run = currentRunIfAny();
        return run ? run->menuDialogs : nullptr;
    }
    static void setCurrent(MenuDialogs* dialogs) {
        currentRun("MenuDialogs").menuDialogs = dialogs;
    }
};
