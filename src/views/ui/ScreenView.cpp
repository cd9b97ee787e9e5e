/*
 * Gives the menu screens shared tools: labels that shrink to fit their buttons, and paging arrows
 * with a page label. Fitting measures a button's text in a throwaway field, then lowers the font
 * size of its label format by the factor found.
 */
#include "views/ui/ScreenView.h"

#include <algorithm>

#include "util/Layout.h"

#include "engine/display/TextField.h"

namespace {

// The factor (at most 1) by which the button's text, at the theme's size, must shrink to fit.
float fitFactor(eng::Button& button) {
    button.restyle();  // back to the theme's size (pooled buttons carry other texts)
    eng::TextField probe(0, 0);
    eng::applyTextFormat(probe, button.labelFormat());
    probe.setWordWrap(false);
    probe.setAutoSize(eng::AutoSize::Horizontal);
    probe.setText(button.label());
    const float textWidth = probe.textBounds().width;
    const eng::Padding& p = button.padding();
    const float room = button.controlWidth() - p.left - p.right;
    // A text 120 wide in a room of 90 gives 0.75; with no room at all the factor stays 1.
    return textWidth > room && room > 0 ? room / textWidth : 1.0f;
}

void scaleLabel(eng::Button& button, float factor) {
    if (factor < 1) {
        eng::TextFormat format = button.labelFormat();
        format.size *= factor;
        button.setLabelFormat(format);
    }
}

}  // namespace

void ScreenView::fitLabel(eng::Button& button) {
    scaleLabel(button, fitFactor(button));
}

// Measures the whole list before scaling, since fitFactor restyles a button and would undo a size
// already set. An empty list changes nothing.
void ScreenView::fitLabels(const std::vector<eng::Button*>& buttons) {
    float factor = 1;
    for (eng::Button* b : buttons) {
        factor = std::min(factor, fitFactor(*b));
    }
    for (eng::Button* b : buttons) {
        scaleLabel(*b, factor);
    }
}

ScreenView::PageControls ScreenView::addPageControls(const eng::DisplayObject& content, float gap,
                                                     std::function<void(int)> turn) {
    constexpr float EDGE = 5;
    PageControls c{addChild(uiIcon("left_arrow")), addChild(uiIcon("right_arrow")),
                   addChild(std::make_unique<eng::Label>())};
    c.left->setX(EDGE);
    rightToNumber(*c.right, STAGE_W, EDGE);
    centerToNumberV(*c.left, STAGE_H);
    centerToNumberV(*c.right, STAGE_H);
    // Each listener keeps its own copy of turn, which therefore outlives this call.
    c.left->addTriggeredListener([turn](eng::Button&) { turn(-1); });
    c.right->addTriggeredListener([turn](eng::Button&) { turn(+1); });
    c.label->addStyleName("bm-medium");
    outsideObjectBottom(*c.label, content, gap);
    return c;
}
