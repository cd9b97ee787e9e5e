#pragma once

#include <string>

#include "views/ui/ScreenView.h"
#include "views/ui/components/PinPad.h"

// The teacher's PIN: a keypad of large keys (touch, Tab and Enter, or digits typed on the
// keyboard), the digits shown as stars, "OK" and "Cancel". Checks the PIN for a guarded action,
// or takes a new one twice.
class PinScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;
    void hide() override;

    // The keys "0" to "9", then "<" (rub out) and "OK".
    eng::Button& key(const std::string& name) const { return _pad->key(name); }
    eng::Button& cancelButton() const { return *_cancel; }
    eng::Label& dots() const { return _pad->dots(); }
    eng::Label& message() const { return *_message; }
    const std::string& entered() const { return _pad->entered(); }

  private:
    PinPad* _pad = nullptr;
    eng::Button* _cancel = nullptr;
    eng::Label* _title = nullptr;
    eng::Label* _message = nullptr;
};
