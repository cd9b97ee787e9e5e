#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/Label.h"
#include "engine/display/DisplayObjectContainer.h"

// A telephone keypad for the teacher's PIN: 1 to 9, "Del", 0, "OK", and the digits entered
// shown as stars above it. Digits typed on a keyboard go in too while it has the focus
// (Backspace rubs out, Enter after typed digits is OK); other keys go on to the buttons' keys.
// OK hands the digits to the listener and clears them.
class PinPad : public eng::DisplayObjectContainer, public eng::FocusTarget {
  public:
    static constexpr float KEY = 44;
    static constexpr float KEY_H = 30;
    static constexpr float GAP = 4;
    static constexpr float DOTS_H = 18;

    explicit PinPad(std::function<void(const std::string& pin)> entered);

    // The keys "0" to "9", then "<" (rub out) and "OK".
    eng::Button& key(const std::string& name) const;
    eng::Label& dots() const { return *_dots; }
    const std::string& entered() const { return _entered; }
    void clear();
    float padWidth() const { return 3 * KEY + 2 * GAP; }

    // FocusTarget
    eng::DisplayObject* focusNode() override { return this; }
    void textTyped(const std::string& utf8) override;
    void keyPressed(eng::Key key, eng::KeyMods mods) override;
    void textPasted(const std::string& utf8) override { textTyped(utf8); }

  private:
    void press(const std::string& key);

    std::function<void(const std::string&)> _onEntered;
    std::vector<std::pair<std::string, eng::Button*>> _keys;
    eng::Label* _dots = nullptr;
    std::string _entered;
    bool _typed = false;  // the last digit came from the keyboard's text
};
