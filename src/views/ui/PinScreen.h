#pragma once

#include <string>
#include <vector>

#include "views/ui/ScreenView.h"

// The teacher's PIN: a keypad of large keys (touch, or Tab and Enter), the digits shown as dots,
// "OK" and "Cancel". Checks the PIN for a guarded action, or takes a new one twice.
class PinScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;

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
};
