/*
 * Builds a message box from a label and a row of buttons, and closes it when one of them is
 * pressed. Size and position are worked out in two passes: measure() sizes the message and buttons
 * and adds up the space they need, and layoutContent() repeats that and then places them. The
 * setters only store a value and invalidate. An alert opened with show() belongs to its pop-up
 * manager until a press takes it out and destroys it.
 */
#include "engine/controls/Alert.h"

#include <algorithm>

#include "engine/controls/PopUpManager.h"

namespace eng {

Alert::Alert(std::string message, std::vector<std::string> buttonLabels) {
    _message = addChild(std::make_unique<Label>(std::move(message)));
    _message->setTouchable(false);
    for (size_t i = 0; i < buttonLabels.size(); ++i) {
        auto button = std::make_unique<Button>(buttonLabels[i]);
        button->addStyleName(BUTTON_STYLE);
        // The captured index is the button's place in both the label list and _buttons, which
        // pressed() relies on.
        button->addTriggeredListener([this, i](Button&) { pressed(int(i)); });
        _buttons.push_back(addChild(std::move(button)));
    }
    // Comes last, when the buttons exist and carry their style name.
    restyle();
}

Alert* Alert::show(std::string message, std::vector<std::string> buttonLabels, CloseFn onClose,
                   bool isModal, PopUpManager* manager) {
    PopUpManager& popUps = manager ? *manager : PopUpManager::instance();
    auto alert = std::make_unique<Alert>(std::move(message), std::move(buttonLabels));
    alert->_onClose = std::move(onClose);
    // Remembered so that a press removes the alert from the manager that opened it.
    alert->_manager = &popUps;
    // The manager owns the alert; the returned pointer is only borrowed and dangles once a button
    // press has closed the box.
    return static_cast<Alert*>(popUps.addPopUp(std::move(alert), isModal, true));
}

void Alert::pressed(int index) {
    // Closing destroys this alert, so everything needed afterwards is taken first.
    CloseFn onClose = _onClose;
    std::string label = _buttons[size_t(index)]->label();
    PopUpManager* manager = _manager ? _manager : &PopUpManager::instance();
    std::unique_ptr<DisplayObject> self = manager->removePopUp(this);
    // From here on no member may be touched. The callback runs after the box is gone, so it can
    // open another alert without this one still being up.
    self.reset();
    if (onClose)
        onClose(index, label);
}

void Alert::setBackgroundSkin(std::unique_ptr<DisplayObject> skin) {
    if (_background)
        removeChild(_background);
    _background = nullptr;
    if (skin) {
        skin->setTouchable(false);
        // Index 0 puts the picture beneath the message and the buttons.
        _background = addChildAt(std::move(skin), 0);
    }
    invalidate();
}

void Alert::setPadding(const Padding& p) {
    _padding = p;
    invalidate();
}

void Alert::setGap(float gap) {
    _gap = gap;
    invalidate();
}

void Alert::setMaxMessageWidth(float w) {
    _maxMessageWidth = std::max(0.0f, w);
    invalidate();
}

void Alert::setButtonSize(float minWidth, float height) {
    _buttonMinWidth = minWidth;
    _buttonHeight = height;
    invalidate();
}

Point Alert::measure() {
    // The message takes its own width, wrapped only when wider than the limit.
    _message->clearExplicitWidth();
    if (_maxMessageWidth > 0 && _message->controlWidth() > _maxMessageWidth)
        _message->setWidth(_maxMessageWidth);
    float rowW = 0;
    for (Button* b : _buttons) {
        b->clearExplicitWidth();
        b->clearExplicitHeight();
        float w = std::max(_buttonMinWidth, b->controlWidth());
        b->setSize(w, _buttonHeight);
        rowW += w;
    }
    if (_buttons.size() > 1)
        rowW += _gap * float(_buttons.size() - 1);
    // The wider of message and button row decides. With the default padding and gap, a message of
    // 100 x 20 over two buttons of 60 gives a row of 130, so the alert measures 150 x 74.
    float contentW = std::max(_message->controlWidth(), rowW);
    float contentH = _message->controlHeight() + (_buttons.empty() ? 0 : _gap + _buttonHeight);
    return {contentW + _padding.left + _padding.right, contentH + _padding.top + _padding.bottom};
}

void Alert::layoutContent() {
    measure();  // sizes the message and buttons, also when the alert's own size is explicit
    const float w = controlWidth(), h = controlHeight();
    if (_background) {
        _background->setPosition(0, 0);
        _background->setWidth(w);
        _background->setHeight(h);
    }
    const float innerW = w - _padding.left - _padding.right;
    _message->setPosition(_padding.left + (innerW - _message->controlWidth()) / 2, _padding.top);
    float rowW = 0;
    for (Button* b : _buttons)
        rowW += b->controlWidth();
    if (_buttons.size() > 1)
        rowW += _gap * float(_buttons.size() - 1);
    float x = _padding.left + (innerW - rowW) / 2;
    // The row hangs from the bottom edge, so extra height in an explicitly sized alert opens up
    // between message and buttons.
    float y = h - _padding.bottom - _buttonHeight;
    for (Button* b : _buttons) {
        b->setPosition(x, y);
        x += b->controlWidth() + _gap;
    }
}

}  // namespace eng
