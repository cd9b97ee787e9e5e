#include "controller/KeyboardController.h"

#include <algorithm>

#include "controller/DialogController.h"
#include "controller/MenuDialogs.h"
#include "controller/SwitchScan.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "game/Game.h"
#include "game/KeyboardAim.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/SettingsDlg.h"

namespace {

bool shown(const eng::DisplayObject* node) {
    for (const eng::DisplayObject* n = node; n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    return node != nullptr;
}

}  // namespace

KeyboardController::KeyboardController() : _navigator(currentHost("KeyboardController")) {
    eng::FocusManager::instance().setOtherKeysHandler(
        [this](eng::Key key, eng::KeyMods mods) { keyPressed(key, mods); });
    // Once a dialog over a mission closes, the keys belong to the game again, not to a button
    // of the top bar.
    _navigator.setMoveOnWhenGone([] { return !inMission(); });
    _switches = std::make_unique<SwitchScan>(currentHost("KeyboardController"), _navigator);
}

KeyboardController::~KeyboardController() {
    eng::FocusManager::instance().setOtherKeysHandler(nullptr);
}

bool KeyboardController::inMission() {
    int32_t status = GameModel::model().status();
    return AppModel::model().appStatus() == AppModel::GAME &&
           (status == GameModel::START || status == GameModel::CONTINUE) &&
           !eng::PopUpManager::instance().hasModalPopUp() && Game::game() != nullptr;
}

void KeyboardController::keyPressed(eng::Key key, eng::KeyMods mods) {
    if (key == eng::Key::Escape) {
        escape();
        return;
    }
    if (_switches->keyPressed(key, mods, inMission())) {
        return;
    }
    if (inMission()) {
        // A ring left on a control that has gone since (the loading banner's button) is no
        // reason to keep the keys from the game.
        _navigator.refresh();
        bool onButton = _navigator.ringShown() &&
                        (key == eng::Key::Enter || key == eng::Key::Space || key == eng::Key::Tab);
        if (key == eng::Key::R && !mods.ctrl && !mods.alt) {
            GameModel::model().askToReadAloud();
            return;
        }
        if (!onButton && key != eng::Key::Tab && key != eng::Key::Down) {
            _navigator.clear();
            KeyboardAim::keyPressed(*Game::game(), key, mods);
            return;
        }
    }
    _navigator.keyPressed(key, mods);
}

void KeyboardController::escape() {
    eng::DisplayObject* top = eng::PopUpManager::instance().topPopUp();
    bool closed = true;
    if (auto* settings = dynamic_cast<SettingsDlg*>(top)) {
        settings->close();
    } else if (auto* help = dynamic_cast<HelpDlg*>(top)) {
        help->close();
    } else if (auto* scores = dynamic_cast<HighScores*>(top)) {
        scores->close();
    } else {
        closed = false;
    }
    if (closed) {
        _navigator.refresh();
        return;
    }
    auto* dialogs = dynamic_cast<DialogController*>(AppModel::model().dialogs());
    if (GameEnd* end = dialogs ? dialogs->gameEnd() : nullptr; end && shown(end) && !top) {
        end->exitButton().trigger();  // back to the missions, as its exit button
        _navigator.refreshSoon();
        return;
    }
    if (inMission()) {
        if (MenuDialogs* menu = MenuDialogs::current()) {
            menu->showSettings(false);
            // The dialog opens with the focus on the button that closes it, so Enter goes back
            // to the game rather than switching a sound off.
            auto* settings = dynamic_cast<SettingsDlg*>(eng::PopUpManager::instance().topPopUp());
            auto list = _navigator.focusables();
            if (settings != nullptr &&
                std::find(list.begin(), list.end(), &settings->closeButton()) != list.end()) {
                _navigator.focus(&settings->closeButton());
            } else if (!list.empty()) {
                _navigator.focus(list.front());
            }
        }
    }
}
