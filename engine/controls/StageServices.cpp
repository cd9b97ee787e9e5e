#include "engine/controls/StageServices.h"

#include <string>

#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "engine/display/Juggler.h"
#include "engine/util/Log.h"

namespace eng {

namespace {
StageServices* gCurrent = nullptr;

// A caller outside any run is a wiring fault of the program, never a state to limp on in.
[[noreturn]] void noServices(const char* what) {
    log::fatal(std::string(what) + " used with no run of the program alive");
}
}  // namespace

StageServices::StageServices()
    : _juggler(std::make_unique<Juggler>()),
      _focus(std::make_unique<FocusManager>()),
      _popUps(std::make_unique<PopUpManager>()),
      _previous(gCurrent) {
    gCurrent = this;
    Juggler::setMain(_juggler.get());
    BitmapFont::setRegistry(&_fonts);
}

StageServices::~StageServices() {
    _popUps.reset();
    _theme.reset();
    _focus->disconnect();
    _focus.reset();
    _juggler.reset();
    gCurrent = _previous;
    Juggler::setMain(_previous ? &_previous->juggler() : nullptr);
    BitmapFont::setRegistry(_previous ? &_previous->_fonts : nullptr);
}

StageServices* currentStageServices() {
    return gCurrent;
}

FocusManager& FocusManager::instance() {
    if (!gCurrent) {
        noServices("FocusManager::instance()");
    }
    return gCurrent->focus();
}

PopUpManager& PopUpManager::instance() {
    if (!gCurrent) {
        noServices("PopUpManager::instance()");
    }
    return gCurrent->popUps();
}

}  // namespace eng
