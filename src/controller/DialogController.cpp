#include "controller/DialogController.h"

#include "engine/controls/Alert.h"
#include "engine/controls/PopUpManager.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/GameModel.h"
#include "model/SaveStatusModel.h"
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
    if (_saveStatus) {
        _saveStatus->unsuscribe(this);
    }
    // An open message goes with the program; it must not turn up in the next one (tests).
    if (_saveNotice && eng::PopUpManager::instance().isPopUp(_saveNotice)) {
        eng::PopUpManager::instance().removePopUp(_saveNotice);
    }
    if (_noticeTimer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_noticeTimer);
        }
    }
}

void DialogController::init() {
    if (_gameModel) {
        return;
    }
    _gameModel = &GameModel::model();
    _gameEnd = addView(GAME_END, BaseView::create<GameEnd>());
    _gameModel->suscribe(this);
    _saveStatus = &SaveStatusModel::model();
    _saveStatus->suscribe(this);
    // Unless another opener was put in place first (a test's recorder).
    if (!MenuDialogs::current()) {
        MenuDialogs::setCurrent(this);
    }
    // The records were opened before the layers existed: a problem found then is told once
    // they are all in place (the next frame), above everything.
    if (eng::Host* host = currentHostIfAny()) {
        _noticeTimer = host->setTimeout(0, [this] {
            _noticeTimer = 0;
            showSaveNoticeWhenDue();
        });
    } else {
        showSaveNoticeWhenDue();
    }
}

void DialogController::showSaveNoticeWhenDue() {
    if (_saveNoticeShown || !_saveStatus || _saveStatus->problem() == SaveStatusModel::NONE) {
        return;
    }
    // Not in the middle of a throw: the message waits for the mission to end or pause.
    const int32_t status = _gameModel->status();
    if (status == GameModel::START || status == GameModel::CONTINUE) {
        return;
    }
    _saveNoticeShown = true;
    _saveNotice = eng::Alert::show(tr(_saveStatus->message()), {tr("OK")},
                                   [this](int, const std::string&) { _saveNotice = nullptr; });
}

void DialogController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == _saveStatus || (model == _gameModel && key == "status")) {
        showSaveNoticeWhenDue();
    }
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
