/*
 * Keeps the theme in the current run's services and, on a change, restyles a display tree from its
 * root down.
 */
#include "engine/controls/Theme.h"

#include "engine/controls/Control.h"
#include "engine/controls/StageServices.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/util/Log.h"

namespace eng {

namespace {

void restyleTree(DisplayObject& node) {
    if (auto* control = dynamic_cast<Control*>(&node))
        control->restyle();
    // Not an else: a control can hold children too, as a label holds its text field.
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node))
        for (DisplayObject* child : container->children())
            restyleTree(*child);
}

}  // namespace

Theme* Theme::current() {
    StageServices* services = currentStageServices();
    // Null without a run or before a theme is set; the services keep ownership.
    return services ? services->theme().get() : nullptr;
}

void Theme::setCurrent(std::shared_ptr<Theme> theme) {
    StageServices* services = currentStageServices();
    if (!services) {
        log::fatal("Theme::setCurrent() used with no run of the program alive");
    }
    services->setTheme(std::move(theme));
}

void applyTheme(std::shared_ptr<Theme> theme, DisplayObject& root) {
    // Set first, so a restyle that asks for current() gets the new theme.
    Theme::setCurrent(std::move(theme));
    restyleTree(root);
}

}  // namespace eng
