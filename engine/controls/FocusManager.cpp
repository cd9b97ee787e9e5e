#include "engine/controls/FocusManager.h"

#include "engine/controls/StageServices.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/Host.h"

namespace eng {

FocusTarget::~FocusTarget() {
    // A control may outlive the run (a stage torn down after it): then nothing holds it.
    if (StageServices* services = currentStageServices()) {
        services->focus().forget(this);
    }
}

FocusManager::~FocusManager() {
    disconnect();
}

void FocusManager::connect(Host& host) {
    disconnect();
    _host = &host;
    host.setTextCallback([this](const std::string& s) { deliverText(s); });
    host.setKeyCallback([this](Key k, KeyMods m) { deliverKey(k, m); });
    host.setPasteCallback([this](const std::string& s) { deliverPaste(s); });
    // Touches bubble up to the stage after the touched control has seen them, so a text input
    // takes the focus before this check runs.
    _stageListener = host.stage().addTouchListener([this](TouchEvent& ev) {
        if (ev.phase() == TouchPhase::Began)
            touchBegan(ev.target());
    });
    if (_focus)
        host.startTextInput();
}

void FocusManager::disconnect() {
    if (!_host)
        return;
    _host->setTextCallback(nullptr);
    _host->setKeyCallback(nullptr);
    _host->setPasteCallback(nullptr);
    _host->stage().removeTouchListener(_stageListener);
    _host->stopTextInput();
    _host = nullptr;
}

void FocusManager::setFocus(FocusTarget* target) {
    if (target == _focus)
        return;
    FocusTarget* old = _focus;
    _focus = target;
    if (old)
        old->focusOut();
    if (_host) {
        if (target)
            _host->startTextInput();
        else
            _host->stopTextInput();
    }
    if (target && target == _focus)
        target->focusIn();
}

void FocusManager::forget(FocusTarget* target) {
    if (_focus != target)
        return;
    _focus = nullptr;
    if (_host)
        _host->stopTextInput();
}

void FocusManager::deliverText(const std::string& utf8) {
    if (_focus)
        _focus->textTyped(utf8);
}

void FocusManager::deliverKey(Key key, KeyMods mods) {
    // A one-line field has no use for these, so they always move on to the other controls.
    bool fieldKey = key != Key::Tab && key != Key::Escape && key != Key::Up && key != Key::Down;
    if (_focus && fieldKey)
        _focus->keyPressed(key, mods);
    else if (_otherKeys)
        _otherKeys(key, mods);
}

void FocusManager::deliverPaste(const std::string& utf8) {
    if (_focus)
        _focus->textPasted(utf8);
}

void FocusManager::touchBegan(DisplayObject* target) {
    if (!_focus)
        return;
    DisplayObject* inside = _focus->focusNode();
    for (DisplayObject* n = target; n; n = n->parent())
        if (n == inside)
            return;
    clearFocus();
}

}  // namespace eng
