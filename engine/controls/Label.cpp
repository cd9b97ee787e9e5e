#include "engine/controls/Label.h"

#include <memory>

namespace eng {

Label::Label(std::string text) {
    _field = addChild(std::make_unique<TextField>(0, 0, std::move(text)));
    _field->setTouchable(false);
    // A label over a button (a score inside a mission tile) lets the button take the touch.
    setTouchable(false);
    applyTextFormat(*_field, _format);
    restyle();
}

void Label::setText(std::string text) {
    if (text == _field->text())
        return;
    _field->setText(std::move(text));
    invalidate();
}

void Label::setTextFormat(const TextFormat& format) {
    _format = format;
    applyTextFormat(*_field, _format);
    invalidate();
}

Point Label::measure() {
    // The field's box follows the text on the axes this label leaves free.
    layoutContent();
    return {_field->boxWidth(), _field->boxHeight()};
}

void Label::layoutContent() {
    const auto& w = explicitWidth();
    const auto& h = explicitHeight();
    if (w && h) {
        _field->setAutoSize(AutoSize::None);
        _field->setSize(*w, *h);
    } else if (w) {
        _field->setAutoSize(AutoSize::Vertical);
        _field->setSize(*w, 0);
    } else if (h) {
        _field->setAutoSize(AutoSize::Horizontal);
        _field->setSize(0, *h);
    } else {
        _field->setAutoSize(AutoSize::Both);
    }
    _field->setPosition(0, 0);
}

}  // namespace eng
