/*
 * Hands the application model ownership of a new controller for each menu slot that is empty, so
 * repeated calls replace nothing.
 */
#include "controller/MenuLayers.h"

#include "controller/UiButtonsController.h"
#include "controller/UiScreensController.h"
#include "model/AppModel.h"

void installMenuLayers() {
    AppModel& app = AppModel::model();
    if (!app.uiScreens()) {
        app.setLayer(AppModel::Layer::UiScreens, std::make_unique<UiScreensController>());
    }
    if (!app.uiButtons()) {
        app.setLayer(AppModel::Layer::UiButtons, std::make_unique<UiButtonsController>());
    }
}
