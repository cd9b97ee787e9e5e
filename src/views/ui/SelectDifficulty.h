#pragma once

#include <array>

#include "views/ui/ScreenView.h"

// "easy", "medium" and "genius" (difficulty 1, 2, 3), side by side.
class SelectDifficulty : public ScreenView {
  public:
    void init() override;

    // The button of a difficulty 1..3.
    eng::Button& button(int difficulty) const { return *_buttons[size_t(difficulty - 1)]; }

  private:
    std::array<eng::Button*, 3> _buttons{};
};
