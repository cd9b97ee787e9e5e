/*
 * Asks for a PIN on a key pad and passes it to the controller, which decides what it means. The
 * controller's mode picks the title: checking the PIN, choosing a new one or repeating it. show()
 * empties the pad and gives it the focus, and hide() releases the focus.
 */
#include "views/ui/PinScreen.h"

#include "general/Translator.h"
#include "util/Layout.h"

void PinScreen::init() {
    _title = addChild(createNotice(STAGE_W - 40));
    _title->setPosition(20, 44 + headDrop());
    _message = addChild(createNotice(STAGE_W - 40, true));
    _message->setPosition(20, 80 + headDrop());
    _pad = addChild(std::make_unique<PinPad>([this](const std::string& pin) {
        if (auto* c = screens()) {
            c->pinEntered(pin);
        }
    }));
    _pad->setPosition((STAGE_W - _pad->padWidth()) / 2, 62 + headDrop());
    // The stars sit under the title, the message between them and the keys.
    _pad->dots().setY(0);
    // Moves the keys so that one placed at DOTS_H + GAP ends at 40 within the pad. That is 102 on
    // the stage before the head drop, below the message at 80.
    for (const char* k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "OK"}) {
        _pad->key(k).setY(_pad->key(k).y() + 40 - PinPad::DOTS_H - PinPad::GAP);
    }
    _cancel = addChild(createBigButton(tr("Cancel"), 120, 30));
    centerToNumberH(*_cancel, STAGE_W);
    _cancel->setY(STAGE_H - 38);
    _cancel->addTriggeredListener([this](eng::Button&) {
        // The typed digits are wiped before the controller is told.
        _pad->clear();
        if (auto* c = screens()) {
            c->pinCancelled();
        }
    });
}

void PinScreen::hide() {
    // The focus is cleared only if the pad still holds it.
    if (eng::FocusManager::instance().focus() == _pad) {
        eng::FocusManager::instance().clearFocus();
    }
    ScreenView::hide();
}

void PinScreen::show(const std::any& data) {
    using Mode = UiScreensController::PinMode;
    const Mode mode = screens() != nullptr ? screens()->pinMode() : Mode::CHECK;
    _title->setText(tr(mode == Mode::CHECK ? "Teacher's PIN, please"
                       : mode == Mode::NEW ? "Choose a PIN of 4 to 8 digits"
                                           : "The same PIN again"));
    _message->setText(screens() != nullptr ? screens()->pinMessage() : "");
    // Each step starts empty, so the digits of a new PIN do not carry over into its repetition.
    _pad->clear();
    ScreenView::show(data);
    eng::FocusManager::instance().setFocus(_pad);
}
