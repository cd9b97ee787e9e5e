/*
 * Puts the two menu layers in place, handing each to the application model; the top bar keeps a
 * plain pointer to the host, which must outlive it.
 */
#include "controller/MenuLayers.h"

#include "controller/UiButtonsController.h"
#include "controller/UiScreensController.h"
#include "engine/controls/FocusManager.h"
#include "model/AppModel.h"

void installMenuLayers(eng::Host& host) {
    AppModel& app = AppModel::model();
    // A filled slot skips the construction as well.
    if (!app.uiScreens()) {
        app.setLayer(AppModel::Layer::UiScreens, std::make_unique<UiScreensController>());
    }
    if (!app.uiButtons()) {
        app.setLayer(AppModel::Layer::UiButtons, std::make_unique<UiButtonsController>(&host));
    }
    // The name field takes typed text through the focus service.
    eng::FocusManager::instance().connect(host);
}
