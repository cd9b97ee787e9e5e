#pragma once

#include "views/ui/ScreenView.h"

// The name of a new player: an input, "Add Player", "Cancel" and the player model's error.
class NewUser : public ScreenView {
  public:
    // Long enough for any child's name, short enough to fit the player buttons.
    static constexpr int MAX_NAME_CHARS = 30;

    ~NewUser() override;

    void init() override;
    void show(const std::any& data = {}) override;
    void hide() override;
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    eng::TextInput& input() const { return *_input; }
    eng::Button& addButton() const { return *_add; }
    eng::Button& cancelButton() const { return *_cancel; }
    eng::Label& errorLabel() const { return *_error; }

  private:
    void submit();

    eng::TextInput* _input = nullptr;
    eng::Button* _add = nullptr;
    eng::Button* _cancel = nullptr;
    eng::Label* _error = nullptr;
};
