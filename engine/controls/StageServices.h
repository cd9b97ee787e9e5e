#pragma once

#include <memory>

#include "engine/display/BitmapFont.h"

namespace eng {

class FocusManager;
class Juggler;
class PopUpManager;
class Theme;

// The stage's animation clock, focus manager, pop-up manager, theme and fonts by name of one
// run of the program: Juggler::main(), FocusManager::instance(), PopUpManager::instance(),
// Theme::current() and BitmapFont::get() answer with those of currentStageServices(). Made in
// that order (pop-ups hold focusable controls, so they go first).
class StageServices {
  public:
    StageServices();
    ~StageServices();
    StageServices(const StageServices&) = delete;
    StageServices& operator=(const StageServices&) = delete;

    Juggler& juggler() { return *_juggler; }
    FocusManager& focus() { return *_focus; }
    PopUpManager& popUps() { return *_popUps; }
    const std::shared_ptr<Theme>& theme() const { return _theme; }
    void setTheme(std::shared_ptr<Theme> theme) { _theme = std::move(theme); }
    BitmapFont::Registry& fonts() { return _fonts; }

  private:
    std::unique_ptr<Juggler> _juggler;
    std::unique_ptr<FocusManager> _focus;
    std::unique_ptr<PopUpManager> _popUps;
    std::shared_ptr<Theme> _theme;
    BitmapFont::Registry _fonts;
};

// The services of the run current now, null when there is none. The engine keeps no pointer to
// them: the program that links the engine defines this (the game answers with its current
// run's, general/RunMembers.cpp), since only it knows which run is current; a program that
// defines none has none (StageServices.cpp's weak default).
StageServices* currentStageServices();

}  // namespace eng
