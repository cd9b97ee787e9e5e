#include "engine/controls/Theme.h"

#include "engine/controls/Control.h"
#include "engine/display/DisplayObjectContainer.h"

namespace eng {

namespace {

std::shared_ptr<Theme>& currentTheme() {
    static std::shared_ptr<Theme> theme;
    return theme;
}

void restyleTree(DisplayObject& node) {
    if (auto* control = dynamic_cast<Control*>(&node))
        control->restyle();
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node))
        for (DisplayObject* child : container->children())
            restyleTree(*child);
}

}  // namespace

Theme* Theme::current() {
    return currentTheme().get();
}

void Theme::setCurrent(std::shared_ptr<Theme> theme) {
    currentTheme() = std::move(theme);
}

void applyTheme(std::shared_ptr<Theme> theme, DisplayObject& root) {
    Theme::setCurrent(std::move(theme));
    restyleTree(root);
}

}  // namespace eng
