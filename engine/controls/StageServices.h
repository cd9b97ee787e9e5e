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
// Theme::current() and BitmapFont::get() answer with these while they live. Made in that order
// (pop-ups hold focusable controls, so they go first); services made later stand in front of
// earlier ones until they go.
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

  private:
    std::unique_ptr<Juggler> _juggler;
    std::unique_ptr<FocusManager> _focus;
    std::unique_ptr<PopUpManager> _popUps;
    std::shared_ptr<Theme> _theme;
    BitmapFont::Registry _fonts;
    StageServices* _previous = nullptr;
};

// The services current now, null when there are none.
StageServices* currentStageServices();

}  // namespace eng
