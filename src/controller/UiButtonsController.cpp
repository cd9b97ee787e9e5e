/*
 * Adds the top bar's view once and then follows the game status, with _buttons doubling as the
 * mark that keeps a second init from adding or subscribing again.
 */
#include "controller/UiButtonsController.h"

#include "model/GameModel.h"
#include "views/ui/UiButtons.h"

UiButtonsController::UiButtonsController() {
    setName("ui_buttons");
}

UiButtonsController::~UiButtonsController() {
    GameModel::model().unsuscribe(this);
}

void UiButtonsController::init() {
    if (_buttons) {
        return;
    }
    _buttons = addView("buttons", BaseView::create<UiButtons>());
    showView("buttons");
    GameModel::model().suscribe(this);
}

void UiButtonsController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &GameModel::model() && key == "status") {
        // Each status but PREPARE brings the bar back.
        setVisible(GameModel::model().status() != GameModel::PREPARE);
    }
}
