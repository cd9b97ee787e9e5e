#pragma once

#include <string>
#include <vector>

#include "engine/controls/FocusManager.h"
#include "views/ui/ScreenView.h"

// The teacher's PIN: a keypad of large keys (touch, or Tab and Enter), the digits shown as dots,
// "OK" and "Cancel". Checks the PIN for a guarded action, or takes a new one twice. Digits can
// also be typed: while the screen shows it takes the keyboard's text (Backspace rubs out, Enter
// after typed digits is OK); other keys move between the keys as elsewhere.
class PinScreen : public ScreenView, public eng::FocusTarget {
  public:
    void init() override;
    void show(const std::any& data = {}) override;
    void hide() override;

    // FocusTarget
    eng::DisplayObject* focusNode() override { return this; }
    void textTyped(const std::string& utf8) override;
    void keyPressed(eng::Key key, eng::KeyMods mods) override;
    void textPasted(const std::string& utf8) override { textTyped(utf8); }

    // The keys "0" to "9", then "<" (rub out) and "OK".
    eng::Button& key(const std::string& name) const;
    eng::Button& cancelButton() const { return *_cancel; }
    eng::Label& dots() const { return *_dots; }
    eng::Label& message() const { return *_message; }
    const std::string& entered() const { return _entered; }

  private:
    void press(const std::string& key);

    std::vector<std::pair<std::string, eng::Button*>> _keys;
    eng::Button* _cancel = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _dots = nullptr;
    eng::Label* _message = nullptr;
    std::string _entered;
    bool _typed = false;  // the last digit came from the keyboard's text
};
