#include "controller/DialogController.h"

#include "model/GameModel.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"

DialogController::DialogController() {
    setName("dialogs");
}

DialogController::~DialogController() {
    if (MenuDialogs::current() == this) {
        MenuDialogs::setCurrent(nullptr);
    }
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
    // Unless another opener was put in place first (a test's recorder).
    if (!MenuDialogs::current()) {
        MenuDialogs::setCurrent(this);
    }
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

void DialogController::showSettings(bool startForm) {
    SettingsDlg::instance().showDialog(startForm);
}

void DialogController::showHelp() {
    HelpDlg::instance().showDialog();
}

void DialogController::showHighScores(int32_t missionIndex) {
    HighScores::instance().showDialog(missionIndex);
}
