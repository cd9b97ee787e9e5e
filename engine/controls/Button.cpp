/*
 * Turns touches into button states and presses, and shows the picture and label colour that fit
 * the state. A touch changes the state, which invalidates the button; layout then places the label
 * and ends in updateLook(), the one place that chooses what is visible. A press is a touch that
 * began on the button and ended over it; it flips the selection of a toggle button before the
 * triggered listeners run. Because listeners may destroy the button, each path calls them as its
 * last step or checks the life token afterwards.
 */
#include "engine/controls/Button.h"

#include <algorithm>

#include "engine/display/TouchEvent.h"

namespace eng {

Button::Button(std::string label) {
    _labelFormat.align = HAlign::Center;
    _labelFormat.verticalAlign = VAlign::Center;
    _label = addChild(std::make_unique<TextField>(0, 0, std::move(label)));
    _label->setTouchable(false);
    applyTextFormat(*_label, _labelFormat);
    addTouchListener([this](TouchEvent& ev) { onTouch(ev); });
    restyle();
}

Button::~Button() = default;

void Button::setLabel(std::string text) {
    if (text == _label->text())
        return;
    _label->setText(std::move(text));
    invalidate();
}

void Button::setLabelFormat(const TextFormat& format) {
    _labelFormat = format;
    applyTextFormat(*_label, _labelFormat);
    invalidate();
}

void Button::setLabelColor(ButtonState state, Color color) {
    _labelColors[state] = color;
    // A colour does not affect size or position, so the look is refreshed directly, without a new
    // layout.
    updateLook();
}

void Button::clearLabelColors() {
    _labelColors.clear();
    updateLook();
}

void Button::setDownLabelOffset(float dy) {
    _downOffset = dy;
    invalidate();
}

void Button::setPadding(const Padding& p) {
    _padding = p;
    invalidate();
}

// Replaces the picture for one pair of selection and state; passing null just removes it, and
// skinFor() then falls back to another.
void Button::setSkin(ButtonState state, std::unique_ptr<DisplayObject> skin, bool selected) {
    auto key = std::make_pair(selected, state);
    auto it = _skins.find(key);
    if (it != _skins.end()) {
        if (_current == it->second)
            _current = nullptr;
        removeChild(it->second);
        _skins.erase(it);
    }
    if (skin) {
        skin->setTouchable(false);
        // Hidden until updateLook() finds that it is the one to show.
        skin->setVisible(false);
        // Pictures lie under the label, in the order they were given.
        _skins[key] = addChildAt(std::move(skin), int(_skins.size()));
    }
    invalidate();
}

void Button::clearSkins() {
    for (auto& [key, node] : _skins)
        removeChild(node);
    _skins.clear();
    _current = nullptr;
    invalidate();
}

void Button::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    // Forgets a press in progress: its later end no longer matches, so a button disabled and
    // enabled again under a finger does not trigger.
    _touchId = -1;
    setState(enabled ? ButtonState::Up : ButtonState::Disabled);
}

void Button::setSelected(bool selected) {
    if (selected == _selected)
        return;
    _selected = selected;
    updateLook();
    // Last, because a listener may destroy the button.
    call(*this, _changed);
}

int Button::addTriggeredListener(Listener fn) {
    _triggered.push_back({_nextId, std::move(fn)});
    // Both listener lists draw on this one counter, so an id is never shared between them.
    return _nextId++;
}

int Button::addChangeListener(Listener fn) {
    _changed.push_back({_nextId, std::move(fn)});
    return _nextId++;
}

void Button::call(Button& self, const std::vector<Slot>& slots) {
    // A listener may remove listeners or even destroy the button (closing its pop-up), so the
    // list is a copy and the button's life is checked between calls.
    std::vector<Slot> snapshot = slots;
    // The token expires with the button; a weak reference can be asked about that without touching
    // the destroyed object.
    std::weak_ptr<void> life = self.lifeToken();
    for (auto& slot : snapshot) {
        if (life.expired())
            return;
        slot.fn(self);
    }
}

// On a toggle button the change listeners run first and already see the new selection; if one of
// them destroys the button, the triggered listeners are not called.
void Button::trigger() {
    std::weak_ptr<void> life = lifeToken();
    if (_toggle)
        setSelected(!_selected);
    if (life.expired())
        return;
    call(*this, _triggered);
}

void Button::onTouch(TouchEvent& ev) {
    if (!_enabled)
        return;
    switch (ev.phase()) {
        case TouchPhase::Began:
            if (_touchId != -1)
                return;  // one finger at a time
            _touchId = ev.touchId();
            setState(ButtonState::Down);
            return;
        case TouchPhase::Moved:
            // Sliding off only changes the look. The touch is still held, so sliding back shows
            // the button pressed again and a release there counts.
            if (ev.touchId() == _touchId)
                setState(ev.isOver(this) ? ButtonState::Down : ButtonState::Up);
            return;
        case TouchPhase::Ended: {
            if (ev.touchId() != _touchId)
                return;
            _touchId = -1;
            // Read before trigger(), together with the state changes, since nothing of the button
            // may be used after its listeners have run.
            bool inside = ev.isOver(this);
            // Back to up even under the mouse: the stage stops tracking hover while a button is
            // down, and the next mouse move over the button brings the hover look back.
            setState(ButtonState::Up);
            if (inside)
                trigger();
            return;
        }
        case TouchPhase::Hover:
            if (_touchId != -1)
                return;
            // An exit event that is still over this button keeps the hover look.
            setState(ev.isHoverExit() && !ev.isOver(this) ? ButtonState::Up : ButtonState::Hover);
            return;
    }
}

void Button::setState(ButtonState s) {
    if (s == _state)
        return;
    _state = s;
    // A full layout and not just updateLook(), because the label's offset also depends on the
    // state.
    invalidate();
}

// The selection weighs more than the state: a selected button that is down, with pictures only for
// selected-up and unselected-down, shows selected-up. An unselected button never borrows a
// selected picture. The result is null when nothing fits.
DisplayObject* Button::skinFor(ButtonState s, bool selected) const {
    auto find = [this](bool sel, ButtonState st) -> DisplayObject* {
        auto it = _skins.find({sel, st});
        return it == _skins.end() ? nullptr : it->second;
    };
    if (selected) {
        if (auto* n = find(true, s))
            return n;
        if (auto* n = find(true, ButtonState::Up))
            return n;
    }
    if (auto* n = find(false, s))
        return n;
    return find(false, ButtonState::Up);
}

Point Button::measure() {
    // The unselected up picture alone sets the size, so the button does not change size with its
    // state; label and padding count only when there is no such picture.
    if (DisplayObject* up = skinFor(ButtonState::Up, false)) {
        // A picture's own size, as given (an icon made at its logical size).
        Rect b = up->getBounds(this);
        return {b.width, b.height};
    }
    // Lets the label shrink to its text for measuring; layoutContent() switches this off again and
    // gives it a fixed box.
    _label->setAutoSize(AutoSize::Both);
    return {_label->boxWidth() + _padding.left + _padding.right,
            _label->boxHeight() + _padding.top + _padding.bottom};
}

void Button::layoutContent() {
    const float w = controlWidth(), h = controlHeight();
    // Pictures are stretched only when both sides were set explicitly. With just one of them set,
    // they keep their own size.
    const bool sized = explicitWidth() && explicitHeight();
    for (auto& [key, node] : _skins) {
        if (sized) {
            node->setPosition(0, 0);
            node->setWidth(w);
            node->setHeight(h);
        }
    }
    _label->setAutoSize(AutoSize::None);
    // Never below zero: a width of 15 with paddings of 10 and 10 would otherwise give -5.
    float lw = std::max(0.0f, w - _padding.left - _padding.right);
    float lh = std::max(0.0f, h - _padding.top - _padding.bottom);
    _label->setSize(lw, lh);
    float dy = _state == ButtonState::Down ? _downOffset : 0;
    _label->setPosition(_padding.left, _padding.top + dy);
    updateLook();
}

void Button::updateLook() {
    ButtonState shown = _enabled ? _state : ButtonState::Disabled;
    DisplayObject* skin = skinFor(shown, _selected);
    // When no picture fits, skin is null and all of them are hidden.
    for (auto& [key, node] : _skins)
        node->setVisible(node == skin);
    _current = skin;
    auto it = _labelColors.find(shown);
    // A state without a colour of its own uses the colour of the label format.
    _label->setColor(it != _labelColors.end() ? it->second : _labelFormat.color);
    _label->setVisible(!_label->text().empty());
}

}  // namespace eng
