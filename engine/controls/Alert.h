#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/Control.h"
#include "engine/controls/Label.h"

namespace eng {

class PopUpManager;

// A message box: a message (which may hold "\n" line breaks; long lines wrap) above a row of
// buttons, on a background picture, without a title. Pressing a button closes the box (when it
// is open as a pop-up) and then reports which button it was.
class Alert : public Control {
  public:
    // index of the pressed button, and its label
    using CloseFn = std::function<void(int index, const std::string& label)>;

    // The style name the alert gives its buttons, for the theme.
    static constexpr const char* BUTTON_STYLE = "alert-button";

    Alert(std::string message, std::vector<std::string> buttonLabels);

    // Makes an alert and opens it as a centred pop-up (modal unless told otherwise).
    static Alert* show(std::string message, std::vector<std::string> buttonLabels,
                       CloseFn onClose = nullptr, bool isModal = true,
                       PopUpManager* manager = nullptr);

    const std::string& message() const { return _message->text(); }
    Label& messageLabel() { return *_message; }
    const std::vector<Button*>& buttons() const { return _buttons; }

    void setBackgroundSkin(std::unique_ptr<DisplayObject> skin);
    void setPadding(const Padding& p);
    // Space between the message and the buttons, and between buttons.
    void setGap(float gap);
    // The message wraps at this width (0: only at its own line breaks).
    void setMaxMessageWidth(float w);
    // Height of the buttons; their width follows their label (at least minWidth).
    void setButtonSize(float minWidth, float height);

  protected:
    Point measure() override;
    void layoutContent() override;

  private:
    void pressed(int index);

    Label* _message;
    std::vector<Button*> _buttons;
    DisplayObject* _background = nullptr;
    Padding _padding = Padding::all(10);
    float _gap = 10;
    float _maxMessageWidth = 300;
    float _buttonMinWidth = 60, _buttonHeight = 24;
    CloseFn _onClose;
    PopUpManager* _manager = nullptr;
};

}  // namespace eng
