#pragma once

#include <string>

#include "engine/controls/Control.h"
#include "engine/controls/TextFormat.h"
#include "engine/display/TextField.h"

namespace eng {

// A text of one line (or of several with word wrap or "\n"). Without an explicit width the
// label takes the width of its text; with one, the text is aligned (and wrapped) inside it.
// Without an explicit height the label takes the height of its text. Labels do not take
// touches (they pass to whatever lies beneath) unless made touchable.
class Label : public Control {
  public:
    explicit Label(std::string text = "");

    const std::string& text() const { return _field->text(); }
    void setText(std::string text);

    const TextFormat& textFormat() const { return _format; }
    void setTextFormat(const TextFormat& format);

    const TextField& textField() const { return *_field; }

  protected:
    Point measure() override;
    void layoutContent() override;

  private:
    TextField* _field;
    TextFormat _format;
};

}  // namespace eng
