/*
 * Builds a Button with the label, then switches on toggle mode.
 */
#include "engine/controls/ToggleButton.h"

#include <utility>

namespace eng {

ToggleButton::ToggleButton(std::string label) : Button(std::move(label)) {
    setIsToggle(true);
}

}  // namespace eng
