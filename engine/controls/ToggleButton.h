#pragma once

#include <string>

#include "engine/controls/Button.h"

namespace eng {

// A two-state button: each completed press flips its selected state, which its pictures show.
class ToggleButton : public Button {
  public:
    explicit ToggleButton(std::string label = "");
};

}  // namespace eng
