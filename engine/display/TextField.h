#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/BitmapFont.h"
#include "engine/display/DisplayObject.h"
#include "engine/render/Renderer.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };
// Which sides of the box follow the text: Horizontal and Both lay the text out on unwrapped
// lines and take its width; Vertical and Both take its height.
enum class AutoSize { None, Horizontal, Vertical, Both };

// Text in a bitmap font inside a box of local space (0, 0, width, height). The font is a
// registered name (or set directly); `fontSize` is in logical units, the font being scaled from
// its native size. Text is UTF-8; "\n" starts a new line; with word wrap on, lines break at
// spaces (or inside a word too long for the box). Characters the font lacks are skipped. Text
// outside the box is not cut off.
class TextField : public DisplayObject {
  public:
    TextField(float width, float height, std::string text = "", std::string fontName = "",
              float fontSize = 12, Color color = {255, 255, 255, 255});

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const std::string& fontName() const { return _fontName; }
    void setFontName(std::string name);
    // A font that need not be registered; overrides the name while set.
    void setFont(std::shared_ptr<BitmapFont> font);
    // The font the text is drawn in (the one set, or the registered one of the name); null
    // when there is none.
    std::shared_ptr<BitmapFont> font() const { return resolveFont(); }
    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    Color color() const { return _color; }
    void setColor(Color c);
    HAlign hAlign() const { return _hAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return _vAlign; }
    void setVAlign(VAlign a);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wrap);
    AutoSize autoSize() const { return _autoSize; }
    void setAutoSize(AutoSize a);
    // Whether an outlined font's rims are drawn (on by default). Dark text on a light ground
    // goes without them: a dark rim would fill the holes of e, a, o, 8 and 9.
    bool rims() const { return _rims; }
    void setRims(bool on);

    // The box (after auto-size).
    float boxWidth() const;
    float boxHeight() const;
    void setSize(float width, float height);
    // Resize the box rather than scale the text.
    void setWidth(float w) override;
    void setHeight(float h) override;

    // Where the text lies inside the box, in local units; size 0 for empty text.
    Rect textBounds() const;
    int numLines() const;

    Rect localBounds() const override;
    void render(RenderContext& ctx) override;

    struct PlacedGlyph {
        const BitmapFont::Glyph* glyph;
        Rect local;  // where it is drawn, in local units
    };
    // The laid-out glyphs (for tests and tools).
    const std::vector<PlacedGlyph>& glyphs() const;

  private:
    std::shared_ptr<BitmapFont> resolveFont() const;
    void invalidate();
    void layout() const;

    std::string _text;
    std::string _fontName;
    std::shared_ptr<BitmapFont> _font;
    float _fontSize;
    Color _color;
    HAlign _hAlign = HAlign::Left;
    VAlign _vAlign = VAlign::Top;
    bool _wordWrap = true;
    AutoSize _autoSize = AutoSize::None;
    bool _rims = true;
    float _w, _h;

    // Layout cache.
    mutable bool _dirty = true;
    mutable std::shared_ptr<BitmapFont> _layoutFont;
    mutable std::vector<PlacedGlyph> _glyphs;
    mutable Rect _textBounds;
    mutable int _lines = 0;
    mutable float _layoutW = 0, _layoutH = 0;
};

}  // namespace eng
