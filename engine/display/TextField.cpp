/*
 * Lays out UTF-8 text in a bitmap font and draws it as one or two quads per visible glyph. Setters
 * only mark the cached layout stale; the measuring getters and render() call layout() first, which
 * rebuilds the cache when it is stale or the font resolves to another object. Layout runs in font
 * pixels from the start of each line, breaking lines as it goes, and a second pass scales and
 * aligns the result into the box.
 */
#include "engine/display/TextField.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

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

// Layout is put off until someone asks for it, so several setters in a row cost one layout.
void TextField::invalidate() {
    _dirty = true;
    markChanged();
}

// Setting an equal value returns early, so callers may set the same text each frame without
// forcing a new layout or redraw.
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
ENG_TF_SETTER(setRims, bool, _rims)
#undef ENG_TF_SETTER

void TextField::setSize(float width, float height) {
    if (width == _w && height == _h)
        return;
    _w = width;
    _h = height;
    invalidate();
}

void TextField::setWidth(float w) {
    // The width asked for includes the node's own scale, so it is divided out: 100 at scaleX 2
    // gives a box 50 wide. A mirrored node has a negative scale, hence the abs, and a zero scale
    // leaves w as it is.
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

std::shared_ptr<BitmapFont> TextField::resolveFont() const {
    return _font ? _font : BitmapFont::get(_fontName);
}

namespace {

// One character placed on its line, in unscaled font pixels. g is null only for a space the font
// lacks.
struct LayoutEntry {
    char32_t cp;
    const BitmapFont::Glyph* g;
    float x, advance;
};
struct LayoutLine {
    size_t begin, end;  // its entries
    float width;        // font pixels, trailing spaces excluded
};
// The working lists of layout, shared by every text field of the thread: once they have grown
// to the longest text laid out, laying text out again allocates nothing.
struct LayoutWork {
    std::string composed;
    std::u32string codePoints;
    std::vector<LayoutEntry> entries;  // of every line, in order
    std::vector<LayoutLine> lines;
};

// The contents last only until the next layout on the same thread, so nothing may keep a reference
// into them.
LayoutWork& layoutWork() {
    thread_local LayoutWork work;
    return work;
}

}  // namespace

void TextField::layout() const {
    std::shared_ptr<BitmapFont> font = resolveFont();
    // A font registered (or replaced) after the text was set takes effect at once.
    if (!_dirty && font == _layoutFont)
        return;
    _dirty = false;
    // Holding the font also keeps it alive while _glyphs points at its glyphs.
    _layoutFont = font;
    _glyphs.clear();
    _lines = 0;

    LayoutWork& work = layoutWork();
    std::vector<LayoutEntry>& entries = work.entries;
    std::vector<LayoutLine>& lines = work.lines;
    entries.clear();
    lines.clear();
    float scale = 0;
    // Horizontal and Both take the box width from the text, so there is no fixed width to wrap to.
    bool wrap =
        _wordWrap && _w > 0 && (_autoSize == AutoSize::None || _autoSize == AutoSize::Vertical);

    if (font && !_text.empty()) {
        scale = _fontSize / font->size();
        // The limit is turned into font pixels: a box 150 wide at scale 0.75 allows 200.
        const float maxW = wrap && scale > 0 ? _w / scale : 0;
        // A missing space still separates words.
        const BitmapFont::Glyph* spaceGlyph = font->glyph(U' ');
        const float spaceAdvance = spaceGlyph ? spaceGlyph->xAdvance : font->size() * 0.25f;

        // The line being filled is entries[lineBegin, end).
        size_t lineBegin = 0;
        // Closes the line at end and opens the next one there. Spaces don't count towards the
        // width, so trailing ones don't shift centred or right-aligned text.
        auto finishLine = [&](size_t end) {
            float width = 0;
            for (size_t i = lineBegin; i < end; ++i)
                if (entries[i].cp != U' ')
                    width = std::max(width, entries[i].x + entries[i].advance);
            lines.push_back({lineBegin, end, width});
            lineBegin = end;
        };
        float pen = 0;
        char32_t prev = 0;
        // Composed first: "e" + a combining mark draws as the font's "ë" when it has one.
        // ASCII text is composed already.
        std::string_view composed = _text;
        if (!isAscii(_text)) {
            work.composed = toNfc(_text);
            composed = work.composed;
        }
        decodeUtf8(composed, work.codePoints);
        for (char32_t cp : work.codePoints) {
            if (cp == U'\r')
                continue;
            if (cp == U'\n') {
                finishLine(entries.size());
                pen = 0;
                prev = 0;
                continue;
            }
            const BitmapFont::Glyph* g = font->glyph(cp);
            // Replacing cp as well makes kerning use the base letter that is really drawn.
            if (!g && cp != U' ' && baseLetterOf(cp) != cp) {
                cp = baseLetterOf(cp);  // the letter without its accent, rather than nothing
                g = font->glyph(cp);
            }
            if (!g && cp != U' ') {
                prev = 0;
                continue;
            }
            float x = pen + (prev ? font->kerning(prev, cp) : 0);
            float advance = g ? g->xAdvance : spaceAdvance;
            const auto line = entries.begin() + std::ptrdiff_t(lineBegin);
            // A line without ink is never broken, so a glyph wider than the box is still placed
            // instead of being pushed down again and again.
            bool hasInk =
                std::any_of(line, entries.end(), [](const LayoutEntry& e) { return e.cp != U' '; });
            // The right edge of the ink is tested, not the advance. g can't be null here, since
            // missing glyphs other than the space were skipped above.
            if (wrap && cp != U' ' && hasInk && x + (g->xOffset + g->region.width) > maxW) {
                auto space = std::find_if(std::make_reverse_iterator(entries.end()),
                                          std::make_reverse_iterator(line),
                                          [](const LayoutEntry& e) { return e.cp == U' '; });
                if (space != std::make_reverse_iterator(line)) {
                    // Move the word after the last space down to the next line (the space
                    // itself goes).
                    const size_t cut = size_t(space.base() - entries.begin()) - 1;
                    // After the erase, cut is the index of the first moved letter, or the end if
                    // the space came last. With advances of 10, "ab cd" breaking at d has c at 30
                    // and d at 40; a shift of 30 puts them at 0 and 10.
                    entries.erase(entries.begin() + std::ptrdiff_t(cut));
                    float shift = cut == entries.size() ? x : entries[cut].x;
                    for (size_t i = cut; i < entries.size(); ++i)
                        entries[i].x -= shift;
                    x -= shift;
                    finishLine(cut);
                } else {
                    // No space to break at, so the word is split before this glyph.
                    x = 0;
                    finishLine(entries.size());
                }
            }
            entries.push_back({cp, g, x, advance});
            pen = x + advance;
            prev = cp;
        }
        // Closes the last line even when it is empty, so "a\n" counts two lines.
        finishLine(entries.size());
    }

    float textW = 0;
    for (const LayoutLine& l : lines)
        textW = std::max(textW, l.width * scale);
    float lineH = font ? font->lineHeight() * scale : 0;
    float textH = float(lines.size()) * lineH;
    _lines = int(lines.size());

    _layoutW = (_autoSize == AutoSize::Horizontal || _autoSize == AutoSize::Both) ? textW : _w;
    _layoutH = (_autoSize == AutoSize::Vertical || _autoSize == AutoSize::Both) ? textH : _h;

    // Relies on the enumerator order: Left and Top are 0, Center is 1, Right and Bottom are 2.
    auto factor = [](int k) { return k == 0 ? 0.0f : k == 1 ? 0.5f : 1.0f; };
    float fx = factor(int(_hAlign)), fy = factor(int(_vAlign));
    // Goes negative when the text is taller than the box: 140 in 100, centred, starts at -20 and
    // spills evenly at both ends.
    float top = (_layoutH - textH) * fy;
    float left = lines.empty() ? 0 : _layoutW;
    for (size_t i = 0; i < lines.size(); ++i) {
        float dx = (_layoutW - lines[i].width * scale) * fx;
        if (lines[i].width > 0)
            left = std::min(left, dx);
        for (size_t k = lines[i].begin; k < lines[i].end; ++k) {
            const LayoutEntry& e = entries[k];
            if (!e.g || e.g->region.empty())
                continue;
            Rect r{dx + (e.x + e.g->xOffset) * scale, top + float(i) * lineH + e.g->yOffset * scale,
                   e.g->region.width * scale, e.g->region.height * scale};
            _glyphs.push_back({e.g, r});
        }
    }
    // With no ink, the bounds collapse to the point where the alignment would put the text.
    if (textW <= 0)
        left = (_layoutW)*fx;
    _textBounds = {left, top, textW, textH};
}

void TextField::render(RenderContext& ctx) {
    layout();
    if (!_layoutFont || !_layoutFont->texture())
        return;
    const PixelImage* image = _layoutFont->texture()->image();
    // An outlined glyph's rim reaches over its neighbours: every rim goes down before any fill,
    // so no rim covers a stroke of the glyph before it (a colon's dot, a plus's arm).
    for (const PlacedGlyph& pg : _glyphs)
        if (_rims || pg.glyph->fill.empty())
            ctx.drawRect(image, pg.glyph->region, pg.local, _color);
    // The fill goes into the same local rectangle as its rim. Glyphs without a fill were drawn in
    // the first pass whatever _rims says.
    for (const PlacedGlyph& pg : _glyphs)
        if (!pg.glyph->fill.empty())
            ctx.drawRect(image, pg.glyph->fill, pg.local, _color);
}

}  // namespace eng
