#include "views/ui/ScreenView.h"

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
