#include "engine/controls/StageServices.h"

#include <string>

#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "engine/display/Juggler.h"
#include "engine/util/Log.h"

namespace eng {

namespace {

// A caller outside any run is a wiring fault of the program, never a state to limp on in.
[[noreturn]] void noServices(const char* what) {
    log::fatal(std::string(what) + " used with no run of the program alive");
}
}  // namespace

// The program that links the engine answers this with a strong definition (the game: its
// current run's services). This weak one stands for a program that makes no run of the game
// (a tool, a test of the record store alone): it has none.
[[gnu::weak]] StageServices* currentStageServices() {
    return nullptr;
}

StageServices::StageServices()
    : _juggler(std::make_unique<Juggler>()),
      _focus(std::make_unique<FocusManager>()),
      _popUps(std::make_unique<PopUpManager>()) {}

StageServices::~StageServices() {
    _popUps.reset();
    _theme.reset();
    _focus->disconnect();
    _focus.reset();
    _juggler.reset();
    _fonts.clear();
}

FocusManager& FocusManager::instance() {
    StageServices* services = currentStageServices();
    if (!services) {
        noServices("FocusManager::instance()");
    }
    return services->focus();
}

PopUpManager& PopUpManager::instance() {
    StageServices* services = currentStageServices();
    if (!services) {
        noServices("PopUpManager::instance()");
    }
    return services->popUps();
}
}  // namespace eng
