#include "controller/DialogController.h"

#include "model/GameModel.h"
#include "views/dialogs/GameEnd.h"

DialogController::DialogController() {
    setName("dialogs");
}

DialogController::~DialogController() {
    if (_gameModel) {
        _gameModel->unsuscribe(this);
    }
}

void DialogController::init() {
    if (_gameModel) {
        return;
    }
    _gameModel = &GameModel::model();
    _gameEnd = addView(GAME_END, BaseView::create<GameEnd>());
    _gameModel->suscribe(this);
}

void DialogController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model != _gameModel || key != "status") {
        return;
    }
    int32_t status = _gameModel->status();
    if (status == GameModel::COMPLETE || status == GameModel::LOST) {
        showView(GAME_END);  // a dialog already showing is not filled again
    }
}
