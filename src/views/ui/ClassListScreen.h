#pragma once

#include "engine/controls/ToggleButton.h"
#include "views/ui/ScreenView.h"

// The class list's editor: the teacher types or pastes the names (first names or pseudonyms),
// separated by commas or one a line, chooses whether "new player" stays, and saves.
class ClassListScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;
    void hide() override;

    eng::TextInput& names() const { return *_names; }
    eng::ToggleButton& lockButton() const { return *_lock; }
    eng::Button& saveButton() const { return *_save; }
    eng::Button& clearButton() const { return *_clear; }
    eng::Button& backButton() const { return *_back; }
    eng::Label& message() const { return *_message; }

  private:
    eng::TextInput* _names = nullptr;
    eng::ToggleButton* _lock = nullptr;
    eng::Button* _save = nullptr;
    eng::Button* _clear = nullptr;
    eng::Button* _back = nullptr;
    eng::Label* _message = nullptr;
};
