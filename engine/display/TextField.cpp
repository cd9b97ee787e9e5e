/*
 * Turns UTF-8 text into positioned glyph rectangles and draws them. A setter that changes a value
 * marks the layout stale, and layout() does the work when a size, bounds, line count, glyph or
 * render call next needs it, leaving the result in the mutable cache fields. Lines are first
 * broken and measured in font pixels, then scaled and aligned in local units, since auto-size
 * needs the text's extent before the box is known.
 */
#include "engine/display/TextField.h"

#include <algorithm>
#include <cmath>

#include "engine/display/RenderContext.h"
#include "engine/text/Nfc.h"

namespace eng {

TextField::TextField(float width, float height, std::string text, std::string fontName,
                     float fontSize, Color color)
    : _text(std::move(text)),
      _fontName(std::move(fontName)),
      _fontSize(fontSize),
      _color(color),
      _w(width),
      _h(height) {}

void TextField::invalidate() {
    _dirty = true;
    markChanged();
}

// Setting an equal value returns early, so repeating a setter costs no new layout.
#define ENG_TF_SETTER(fn, type, field) \
    void TextField::fn(type v) {       \
        if (field == v)                \
            return;                    \
        field = std::move(v);          \
        invalidate();                  \
    }
ENG_TF_SETTER(setText, std::string, _text)
ENG_TF_SETTER(setFontName, std::string, _fontName)
ENG_TF_SETTER(setFont, std::shared_ptr<BitmapFont>, _font)
ENG_TF_SETTER(setFontSize, float, _fontSize)
ENG_TF_SETTER(setColor, Color, _color)
ENG_TF_SETTER(setHAlign, HAlign, _hAlign)
ENG_TF_SETTER(setVAlign, VAlign, _vAlign)
ENG_TF_SETTER(setWordWrap, bool, _wordWrap)
ENG_TF_SETTER(setAutoSize, AutoSize, _autoSize)
#undef ENG_TF_SETTER

void TextField::setSize(float width, float height) {
    if (width == _w && height == _h)
        return;
    _w = width;
    _h = height;
    invalidate();
}

void TextField::setWidth(float w) {
    // The box is in unscaled units, so the wanted width is divided by the scale: 200 at scaleX -2
    // gives a box of 100. With a zero scale the value is used as it is.
    setSize(scaleX() != 0 ? w / std::abs(scaleX()) : w, _h);
}
void TextField::setHeight(float h) {
    setSize(_w, scaleY() != 0 ? h / std::abs(scaleY()) : h);
}

float TextField::boxWidth() const {
    layout();
    return _layoutW;
}

float TextField::boxHeight() const {
    layout();
    return _layoutH;
}

Rect TextField::textBounds() const {
    layout();
    return _textBounds;
}

int TextField::numLines() const {
    layout();
    return _lines;
}

Rect TextField::localBounds() const {
    layout();
    return {0, 0, _layoutW, _layoutH};
}

const std::vector<TextField::PlacedGlyph>& TextField::glyphs() const {
    layout();
    return _glyphs;
}

// A font set directly wins over the name. The name is looked up on each call, which is how
// layout() notices a newly registered font.
std::shared_ptr<BitmapFont> TextField::resolveFont() const {
    return _font ? _font : BitmapFont::get(_fontName);
}

void TextField::layout() const {
    std::shared_ptr<BitmapFont> font = resolveFont();
    // A font registered (or replaced) after the text was set takes effect at once.
    if (!_dirty && font == _layoutFont)
        return;
    _dirty = false;
    // Holding the font keeps it alive while _glyphs has raw pointers obtained from it.
    _layoutFont = font;
    _glyphs.clear();
    _lines = 0;

    struct Entry {
        char32_t cp;
        const BitmapFont::Glyph* g;
        float x, advance;
    };
    struct Line {
        std::vector<Entry> entries;
        float width = 0;  // font pixels, trailing spaces excluded
    };
    std::vector<Line> lines;
    float scale = 0;
    // Horizontal and Both take their width from the text, so there is no fixed width to wrap at.
    bool wrap =
        _wordWrap && _w > 0 && (_autoSize == AutoSize::None || _autoSize == AutoSize::Vertical);

    if (font && !_text.empty()) {
        // Lines are measured in font pixels: size 24 in a font of size 48 gives scale 0.5, so a
        // box 200 wide wraps at 400.
        scale = _fontSize / font->size();
        const float maxW = wrap && scale > 0 ? _w / scale : 0;
        // A missing space still separates words.
        const BitmapFont::Glyph* spaceGlyph = font->glyph(U' ');
        const float spaceAdvance = spaceGlyph ? spaceGlyph->xAdvance : font->size() * 0.25f;

        auto finish = [](Line& l) {
            l.width = 0;
            for (const Entry& e : l.entries)
                if (e.cp != U' ')
                    l.width = std::max(l.width, e.x + e.advance);
        };
        Line line;
        float pen = 0;
        char32_t prev = 0;
        // Composed first: "e" + a combining mark draws as the font's "ë" when it has one.
        for (char32_t cp : decodeUtf8(toNfc(_text))) {
            if (cp == U'\r')
                continue;
            if (cp == U'\n') {
                finish(line);
                lines.push_back(std::move(line));
                line = {};
                pen = 0;
                prev = 0;
                continue;
            }
            const BitmapFont::Glyph* g = font->glyph(cp);
            if (!g && cp != U' ' && baseLetterOf(cp) != cp) {
                cp = baseLetterOf(cp);  // the letter without its accent, rather than nothing
                g = font->glyph(cp);
            }
            if (!g && cp != U' ') {
                // A skipped character takes no room, and the next one is not kerned against it.
                prev = 0;
                continue;
            }
            float x = pen + (prev ? font->kerning(prev, cp) : 0);
            float advance = g ? g->xAdvance : spaceAdvance;
            // A line breaks only once it holds something other than spaces, so a first glyph wider
            // than the box stays on its line instead of leaving an empty one above.
            bool hasInk = std::any_of(line.entries.begin(), line.entries.end(),
                                      [](const Entry& e) { return e.cp != U' '; });
            if (wrap && cp != U' ' && hasInk && x + (g->xOffset + g->region.width) > maxW) {
                auto space = std::find_if(line.entries.rbegin(), line.entries.rend(),
                                          [](const Entry& e) { return e.cp == U' '; });
                Line next;
                if (space != line.entries.rend()) {
                    // Move the word after the last space down to the next line.
                    auto cut = space.base();  // first entry after the space
                    // Copied before the erase, which invalidates cut. The entry at cut - 1 is the
                    // space itself, and it is dropped.
                    next.entries.assign(cut, line.entries.end());
                    line.entries.erase(cut - 1, line.entries.end());
                    // With glyphs 10 wide, no kerning or offsets and a limit of 45, the d of "ab
                    // cd" would end at 50. The c at 30 has moved down, so shift is 30: c goes to
                    // 0, d to 10, and "ab" stays with width 20. If the space was the last entry,
                    // no word moves and the new glyph itself starts at 0.
                    float shift = next.entries.empty() ? x : next.entries.front().x;
                    for (Entry& e : next.entries)
                        e.x -= shift;
                    x -= shift;
                } else {
                    x = 0;
                }
                finish(line);
                lines.push_back(std::move(line));
                line = std::move(next);
            }
            line.entries.push_back({cp, g, x, advance});
            pen = x + advance;
            prev = cp;
        }
        // The last line is stored even when empty, so "a\n" counts as two lines, while empty text
        // has none.
        finish(line);
        lines.push_back(std::move(line));
    }

    float textW = 0;
    for (const Line& l : lines)
        textW = std::max(textW, l.width * scale);
    float lineH = font ? font->lineHeight() * scale : 0;
    float textH = float(lines.size()) * lineH;
    _lines = int(lines.size());

    _layoutW = (_autoSize == AutoSize::Horizontal || _autoSize == AutoSize::Both) ? textW : _w;
    _layoutH = (_autoSize == AutoSize::Vertical || _autoSize == AutoSize::Both) ? textH : _h;

    auto factor = [](int k) { return k == 0 ? 0.0f : k == 1 ? 0.5f : 1.0f; };
    float fx = factor(int(_hAlign)), fy = factor(int(_vAlign));
    // Text taller than the box gives a negative top unless aligned to Top: 60 in a box of 40 at
    // Bottom starts at -20.
    float top = (_layoutH - textH) * fy;
    float left = lines.empty() ? 0 : _layoutW;
    for (size_t i = 0; i < lines.size(); ++i) {
        float dx = (_layoutW - lines[i].width * scale) * fx;
        if (lines[i].width > 0)
            left = std::min(left, dx);
        for (const Entry& e : lines[i].entries) {
            if (!e.g || e.g->region.empty())
                continue;
            Rect r{dx + (e.x + e.g->xOffset) * scale, top + float(i) * lineH + e.g->yOffset * scale,
                   e.g->region.width * scale, e.g->region.height * scale};
            _glyphs.push_back({e.g, r});
        }
    }
    // No visible width, as with only spaces: the zero-width bounds sit at the alignment point.
    if (textW <= 0)
        left = (_layoutW)*fx;
    _textBounds = {left, top, textW, textH};
}

void TextField::render(RenderContext& ctx) {
    layout();
    if (!_layoutFont || !_layoutFont->texture())
        return;
    const PixelImage* image = _layoutFont->texture()->image();
    for (const PlacedGlyph& pg : _glyphs)
        ctx.drawRect(image, pg.glyph->region, pg.local, _color);
}

}  // namespace eng
