/*
 * Copies the values of a TextFormat into a text field through its setters; no state is kept
 * between calls.
 */
#include "engine/controls/TextFormat.h"

namespace eng {

void applyTextFormat(TextField& field, const TextFormat& format) {
    field.setFontName(format.fontName);
    field.setFont(format.font);
    field.setFontSize(format.size);
    field.setColor(format.color);
    field.setHAlign(format.align);
    field.setVAlign(format.verticalAlign);
    field.setWordWrap(format.wordWrap);
}

}  // namespace eng
