#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/Control.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/TextFormat.h"
#include "engine/display/ColorRect.h"
#include "engine/display/Juggler.h"
#include "engine/display/TextField.h"

namespace eng {

class TouchEvent;

// A one-line text input. A touch gives it the focus (the host's text input, and an on-screen
// keyboard where there is one, turn on) and puts the caret at the nearest character; typed and
// pasted text is inserted at the caret (any script the font can draw; line breaks and other
// control characters are dropped), Backspace and Delete remove a character, Left, Right, Home
// and End move the caret, Enter submits. The text scrolls to keep the caret in view.
class TextInput : public Control, public FocusTarget, public Animatable {
  public:
    using Listener = std::function<void(TextInput&)>;

    TextInput();
    ~TextInput() override;

    const std::string& text() const { return _text; }
    // Sets the text (cut to the maximum length) and puts the caret at its end.
    void setText(std::string text);
    // Characters (code points) at most; 0: no limit.
    void setMaxChars(int n);
    // Caret position in characters.
    size_t caretIndex() const { return _caret; }
    void setCaretIndex(size_t index);

    const TextFormat& textFormat() const { return _format; }
    void setTextFormat(const TextFormat& format);
    const Padding& padding() const { return _padding; }
    void setPadding(const Padding& p);
    void setCaretColor(Color c);

    // Background pictures: normal, while focused and while disabled (the latter two fall back
    // to the normal one).
    void setBackgroundSkin(std::unique_ptr<DisplayObject> skin);
    void setFocusedSkin(std::unique_ptr<DisplayObject> skin);
    void setDisabledSkin(std::unique_ptr<DisplayObject> skin);

    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);

    bool hasFocus() const;
    void setFocus();  // takes the focus
    void clearFocus();

    // Text changed by the user or by setText; Enter pressed.
    int addChangeListener(Listener fn);
    int addEnterListener(Listener fn);

    bool caretVisible() const;
    // The caret's x in this control's space (for tests and the theme).
    float caretX() const;

    // FocusTarget
    DisplayObject* focusNode() override { return this; }
    void focusIn() override;
    void focusOut() override;
    void textTyped(const std::string& utf8) override;
    void keyPressed(Key key, KeyMods mods) override;
    void textPasted(const std::string& utf8) override;

    // Animatable: the caret blinks while the input has the focus.
    void advanceTime(float seconds) override;

  protected:
    Point measure() override;
    void layoutContent() override;

  private:
    struct Slot {
        int id;
        Listener fn;
    };
    void onTouch(TouchEvent& ev);
    void insert(const std::string& utf8);
    void changeText(std::string text, size_t caret);
    void replaceSkin(DisplayObject*& slot, std::unique_ptr<DisplayObject> skin);
    void updateLook();
    // Advance width of the first `chars` characters, in this control's units.
    float advanceOf(size_t chars) const;
    size_t indexAt(float xInText) const;
    void notify(const std::vector<Slot>& slots);

    std::string _text;
    size_t _caret = 0;
    int _maxChars = 0;
    TextFormat _format;
    Padding _padding;
    bool _enabled = true;
    DisplayObject* _background = nullptr;
    DisplayObject* _focusedSkin = nullptr;
    DisplayObject* _disabledSkin = nullptr;
    DisplayObjectContainer* _clip;
    TextField* _field;
    ColorRect* _caretRect;
    float _scroll = 0;
    float _blinkTime = 0;
    std::vector<Slot> _changed, _entered;
    int _nextId = 1;
};

}  // namespace eng
