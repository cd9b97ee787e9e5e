#pragma once

#include <cstdint>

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

    static MenuDialogs* current() { return _current; }
    static void setCurrent(MenuDialogs* dialogs) { _current = dialogs; }

  private:
    static inline MenuDialogs* _current = nullptr;
};
