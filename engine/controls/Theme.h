#pragma once

#include <memory>

namespace eng {

class Control;
class DisplayObject;

// Gives controls their look from their style names. A control asks the current theme to style
// it when it is made and whenever its style names change; styling must be repeatable (it
// replaces the looks it set before).
class Theme {
  public:
    virtual ~Theme() = default;
    virtual void styleControl(Control& control) = 0;

    // The theme every control asks (the current run's, see StageServices); null: controls keep
    // their plain default look.
    static Theme* current();
    static void setCurrent(std::shared_ptr<Theme> theme);
};

// Makes `theme` current and restyles every control already in the tree under `root`.
void applyTheme(std::shared_ptr<Theme> theme, DisplayObject& root);

}  // namespace eng
