#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/controls/Control.h"
#include "engine/controls/TextFormat.h"
#include "engine/display/TextField.h"

namespace eng {

class TouchEvent;

enum class ButtonState { Up, Hover, Down, Disabled };

struct Padding {
    float left = 0, top = 0, right = 0, bottom = 0;
    static Padding all(float p) { return {p, p, p, p}; }
};

// A push button: a picture per state (up, hover, down, disabled; and the same four while
// selected, for two-state buttons) under an optional text label. It triggers when a touch that
// began on it ends on it; a touch released elsewhere does nothing, and a disabled button
// ignores touches. As a two-state button (setIsToggle) each trigger flips its selected state.
//
// A state without a picture of its own shows the nearest one given: selected pictures fall back
// to the selected up picture, then to the unselected ones; unselected states to the up picture.
// The button's size is its explicit size, else its up picture's size, else its label's size
// plus padding; pictures are stretched to the button's size only when the size is explicit.
class Button : public Control {
  public:
    using Listener = std::function<void(Button&)>;

    explicit Button(std::string label = "");
    ~Button() override;
    bool growsTouchArea() const override { return true; }

    const std::string& label() const { return _label->text(); }
    void setLabel(std::string text);
    const TextFormat& labelFormat() const { return _labelFormat; }
    void setLabelFormat(const TextFormat& format);
    // The label's colour in one state (for example dimmed when disabled); the format's colour
    // elsewhere.
    void setLabelColor(ButtonState state, Color color);
    void clearLabelColors();
    // How far the label moves down while pressed, so the press reads as a push.
    void setDownLabelOffset(float dy);
    const Padding& padding() const { return _padding; }
    void setPadding(const Padding& p);

    // Pictures by state; null removes one.
    void setSkin(ButtonState state, std::unique_ptr<DisplayObject> skin, bool selected = false);
    void clearSkins();
    // The picture showing now (null when there is none).
    DisplayObject* currentSkin() const { return _current; }

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    ButtonState state() const { return _state; }
    // Shows a state as if touched (previews and galleries); the next touch changes it again.
    void showState(ButtonState s) { setState(s); }

    bool isToggle() const { return _toggle; }
    void setIsToggle(bool toggle) { _toggle = toggle; }
    bool isSelected() const { return _selected; }
    // Tells the change listeners when the state really changes.
    void setSelected(bool selected);

    int addTriggeredListener(Listener fn);
    int addChangeListener(Listener fn);

    // What a completed press does: flips a two-state button, then tells the triggered
    // listeners. Also used for keyboard submission (Enter in a form).
    void trigger();

  protected:
    Point measure() override;
    void layoutContent() override;

  private:
    struct Slot {
        int id;
        Listener fn;
    };
    void onTouch(TouchEvent& ev);
    void setState(ButtonState s);
    void updateLook();
    DisplayObject* skinFor(ButtonState s, bool selected) const;
    static void call(Button& self, const std::vector<Slot>& slots);

    TextField* _label;
    TextFormat _labelFormat;
    std::map<ButtonState, Color> _labelColors;
    float _downOffset = 0;
    Padding _padding;
    std::map<std::pair<bool, ButtonState>, DisplayObject*> _skins;  // children of this button
    DisplayObject* _current = nullptr;
    bool _enabled = true;
    bool _toggle = false;
    bool _selected = false;
    ButtonState _state = ButtonState::Up;
    int _touchId = -1;  // the touch that pressed the button, -1 when none
    std::vector<Slot> _triggered, _changed;
    int _nextId = 1;
};

}  // namespace eng
