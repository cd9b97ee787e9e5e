#include "views/ui/ScreenView.h"

#include "util/Layout.h"

#include "engine/display/TextField.h"

void ScreenView::fitLabel(eng::Button& button) {
    button.restyle();  // back to the theme's size (pooled buttons carry other texts)
    eng::TextFormat format = button.labelFormat();
    eng::TextField probe(0, 0);
    eng::applyTextFormat(probe, format);
    probe.setWordWrap(false);
    probe.setAutoSize(eng::AutoSize::Horizontal);
    probe.setText(button.label());
    const float textWidth = probe.textBounds().width;
    const eng::Padding& p = button.padding();
    const float room = button.controlWidth() - p.left - p.right;
    if (textWidth > room && room > 0) {
        format.size *= room / textWidth;
        button.setLabelFormat(format);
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
    c.left->addTriggeredListener([turn](eng::Button&) { turn(-1); });
    c.right->addTriggeredListener([turn](eng::Button&) { turn(+1); });
    c.label->addStyleName("bm-medium");
    outsideObjectBottom(*c.label, content, gap);
    return c;
}
