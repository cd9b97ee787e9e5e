/*
 * Edits one line of UTF-8 text with a caret that counts code points, not bytes. Typed, pasted,
 * deleted and assigned text ends in changeText(), which updates the field, caret and blink clock,
 * asks for a new layout and then tells the change listeners. layoutContent() turns the caret index
 * into a position with advanceOf() and scrolls the field behind a clip; a touch goes the other way
 * through indexAt(). Gaining the focus puts the input on the main juggler, whose advanceTime()
 * calls blink the caret.
 */
#include "engine/controls/TextInput.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/Utf8Edit.h"
#include "engine/display/TouchEvent.h"

namespace eng {

namespace {
constexpr float BLINK_SECONDS = 0.53f;
constexpr float CARET_WIDTH = 1;
}  // namespace

TextInput::TextInput() {
    _format.verticalAlign = VAlign::Center;
    _clip = addChild(std::make_unique<DisplayObjectContainer>());
    _clip->setTouchable(false);
    _field = _clip->addChild(std::make_unique<TextField>(0, 0));
    _caretRect =
        _clip->addChild(std::make_unique<ColorRect>(CARET_WIDTH, 1, Color{255, 255, 255, 255}));
    _caretRect->setVisible(false);
    applyTextFormat(*_field, _format);
    // The format may ask for wrapping; this must come after applyTextFormat() to keep the input on
    // one line.
    _field->setWordWrap(false);
    addTouchListener([this](TouchEvent& ev) { onTouch(ev); });
    restyle();
}

TextInput::~TextInput() {
    // Leaves the focus manager and the juggler so that neither calls a destroyed input. instance()
    // aborts without a current StageServices, so one must outlive the input.
    FocusManager::instance().forget(this);
    if (juggler())
        juggler()->remove(this);
}

void TextInput::setText(std::string text) {
    text = utf8OneLine(text);
    // resize() counts bytes, so the limit is first turned into a byte offset: with a limit of 2,
    // "aéb" (4 bytes) is cut to 3 bytes.
    if (_maxChars > 0 && utf8Length(text) > size_t(_maxChars))
        text.resize(utf8Offset(text, size_t(_maxChars)));
    size_t end = utf8Length(text);
    changeText(std::move(text), end);
}

void TextInput::setMaxChars(int n) {
    _maxChars = std::max(0, n);
    // setText() does the cutting, so lowering the limit below the current length also moves the
    // caret to the end and tells the change listeners.
    if (_maxChars > 0 && utf8Length(_text) > size_t(_maxChars))
        setText(_text);
}

void TextInput::setCaretIndex(size_t index) {
    // Positions past the end are pulled back to it; the Right key relies on this and just passes
    // _caret + 1.
    _caret = std::min(index, utf8Length(_text));
    _blinkTime = 0;
    invalidate();
}

void TextInput::setTextFormat(const TextFormat& format) {
    _format = format;
    applyTextFormat(*_field, _format);
    _field->setWordWrap(false);
    invalidate();
}

void TextInput::setPadding(const Padding& p) {
    _padding = p;
    invalidate();
}

void TextInput::setCaretColor(Color c) {
    _caretRect->setColor(c);
}

void TextInput::replaceSkin(DisplayObject*& slot, std::unique_ptr<DisplayObject> skin) {
    if (slot)
        removeChild(slot);
    slot = nullptr;
    if (skin) {
        skin->setTouchable(false);
        // Index 0 puts the skin behind the clip with the text and caret. The order among the skins
        // does not matter, as updateLook() shows at most one.
        slot = addChildAt(std::move(skin), 0);
    }
    invalidate();
}

void TextInput::setBackgroundSkin(std::unique_ptr<DisplayObject> skin) {
    replaceSkin(_background, std::move(skin));
}

void TextInput::setFocusedSkin(std::unique_ptr<DisplayObject> skin) {
    replaceSkin(_focusedSkin, std::move(skin));
}

void TextInput::setDisabledSkin(std::unique_ptr<DisplayObject> skin) {
    replaceSkin(_disabledSkin, std::move(skin));
}

void TextInput::setEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!enabled)
        clearFocus();
    updateLook();
}

bool TextInput::hasFocus() const {
    return FocusManager::instance().focus() == this;
}

void TextInput::setFocus() {
    if (_enabled)
        FocusManager::instance().setFocus(this);
}

void TextInput::clearFocus() {
    // Without this test, disabling one input would take the focus from another.
    if (hasFocus())
        FocusManager::instance().clearFocus();
}

int TextInput::addChangeListener(Listener fn) {
    _changed.push_back({_nextId, std::move(fn)});
    return _nextId++;
}

int TextInput::addEnterListener(Listener fn) {
    _entered.push_back({_nextId, std::move(fn)});
    return _nextId++;
}

void TextInput::notify(const std::vector<Slot>& slots) {
    // A listener added during the loop is first called at the next event, and a listener may
    // destroy the input, since the life token is tested before each call.
    std::vector<Slot> snapshot = slots;
    std::weak_ptr<void> life = lifeToken();
    for (auto& slot : snapshot) {
        if (life.expired())
            return;
        slot.fn(*this);
    }
}

bool TextInput::caretVisible() const {
    return _caretRect->visible();
}

float TextInput::caretX() const {
    return _clip->x() + _caretRect->x();
}

void TextInput::focusIn() {
    _blinkTime = 0;
    Juggler::main().add(this);
    updateLook();
}

void TextInput::focusOut() {
    if (juggler())
        juggler()->remove(this);
    updateLook();
}

void TextInput::textTyped(const std::string& utf8) {
    insert(utf8);
}

void TextInput::textPasted(const std::string& utf8) {
    insert(utf8);
}

void TextInput::keyPressed(Key key, KeyMods) {
    if (!_enabled)
        return;
    size_t len = utf8Length(_text);
    switch (key) {
        case Key::Backspace:
            // With "abc" and the caret at 2, Backspace leaves "ac" and the caret at 1, while
            // Delete leaves "ab" and the caret at 2.
            if (_caret > 0)
                changeText(utf8Erase(_text, _caret - 1), _caret - 1);
            return;
        case Key::Delete:
            if (_caret < len)
                changeText(utf8Erase(_text, _caret), _caret);
            return;
        case Key::Left:
            setCaretIndex(_caret > 0 ? _caret - 1 : 0);
            return;
        case Key::Right:
            setCaretIndex(_caret + 1);
            return;
        case Key::Home:
            setCaretIndex(0);
            return;
        case Key::End:
            setCaretIndex(len);
            return;
        case Key::Enter:
            notify(_entered);
            return;
        default:
            return;  // printable keys arrive as typed text
    }
}

void TextInput::insert(const std::string& utf8) {
    if (!_enabled)
        return;
    std::string add = utf8OneLine(utf8);
    size_t addLen = utf8Length(add);
    size_t len = utf8Length(_text);
    if (_maxChars > 0) {
        // The comparison comes first because an unsigned subtraction would wrap. With a limit of
        // 10 and 8 characters present, room is 2, so only the first 2 of 5 pasted characters go
        // in.
        size_t room = len >= size_t(_maxChars) ? 0 : size_t(_maxChars) - len;
        if (addLen > room) {
            add.resize(utf8Offset(add, room));
            addLen = room;
        }
    }
    if (addLen == 0)
        return;
    changeText(utf8Insert(_text, _caret, add), _caret + addLen);
}

void TextInput::changeText(std::string text, size_t caret) {
    // Must be compared before _text is overwritten. The listeners run last, so they see the new
    // text and caret, and nothing here touches the input after one of them destroys it.
    bool changed = text != _text;
    _text = std::move(text);
    _field->setText(_text);
    _caret = std::min(caret, utf8Length(_text));
    _blinkTime = 0;
    invalidate();
    if (changed)
        notify(_changed);
}

void TextInput::onTouch(TouchEvent& ev) {
    if (!_enabled || ev.phase() != TouchPhase::Began)
        return;
    setFocus();
    Point p = ev.getLocation(_clip);
    // The field's x holds both alignment and scroll, so a touch at 30 in the clip with the field
    // at -50 is 80 into the text.
    setCaretIndex(indexAt(p.x - _field->x()));
}

void TextInput::advanceTime(float seconds) {
    _blinkTime += seconds;
    // A full blink lasts 1.06 seconds, lit for the first half: at 1.2 the remainder is 0.14, so
    // the caret shows.
    bool on = std::fmod(_blinkTime, 2 * BLINK_SECONDS) < BLINK_SECONDS;
    if (on != _caretRect->visible())
        _caretRect->setVisible(on);
}

float TextInput::advanceOf(size_t chars) const {
    std::shared_ptr<BitmapFont> font =
        _format.font ? _format.font : BitmapFont::get(_format.fontName);
    if (!font || font->size() <= 0)
        return 0;
    // The same pen movement as the text field's: advances plus kerning, trailing spaces
    // included, characters the font lacks skipped.
    const BitmapFont::Glyph* space = font->glyph(U' ');
    const float spaceAdvance = space ? space->xAdvance : font->size() * 0.25f;
    float pen = 0;
    char32_t prev = 0;
    size_t i = 0;
    for (char32_t cp : decodeUtf8(_text)) {
        if (i++ >= chars)
            break;
        const BitmapFont::Glyph* g = font->glyph(cp);
        if (!g && cp != U' ') {
            // A skipped character also breaks the kerning pair around it.
            prev = 0;
            continue;
        }
        pen += (prev ? font->kerning(prev, cp) : 0) + (g ? g->xAdvance : spaceAdvance);
        prev = cp;
    }
    // The pen is in the font's own units: 40 in a font of size 16, drawn at size 12, becomes 30.
    return pen * _format.size / font->size();
}

// Tries each caret stop, both ends included, and keeps the nearest; a tie stays with the earlier
// one. With stops at 0, 8 and 16, an x of 11 gives index 1. Each stop measures the text from its
// start again, so the cost grows with the square of the length.
size_t TextInput::indexAt(float xInText) const {
    size_t len = utf8Length(_text);
    size_t best = 0;
    float bestDist = std::abs(xInText);
    for (size_t i = 1; i <= len; ++i) {
        float d = std::abs(advanceOf(i) - xInText);
        if (d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// The natural width is a fixed 100 plus padding, so typing does not resize the input. The height
// follows the scaled line height, or the format's size when there is no usable font.
Point TextInput::measure() {
    std::shared_ptr<BitmapFont> font =
        _format.font ? _format.font : BitmapFont::get(_format.fontName);
    float lineH =
        font && font->size() > 0 ? font->lineHeight() * _format.size / font->size() : _format.size;
    return {100 + _padding.left + _padding.right, lineH + _padding.top + _padding.bottom};
}

void TextInput::layoutContent() {
    const float w = controlWidth(), h = controlHeight();
    for (DisplayObject* skin : {_background, _focusedSkin, _disabledSkin}) {
        if (!skin)
            continue;
        skin->setPosition(0, 0);
        skin->setWidth(w);
        skin->setHeight(h);
    }
    // Padding larger than the control gives an empty inner area, not a negative one.
    const float innerW = std::max(0.0f, w - _padding.left - _padding.right);
    const float innerH = std::max(0.0f, h - _padding.top - _padding.bottom);
    _clip->setPosition(_padding.left, _padding.top);
    // One pixel of room either side so the caret at either end stays visible.
    _clip->setClipRect(Rect{-CARET_WIDTH, 0, innerW + 2 * CARET_WIDTH, innerH});

    _field->setAutoSize(AutoSize::Horizontal);
    _field->setSize(0, innerH);
    float textW = _field->boxWidth();
    float caret = advanceOf(_caret);
    // Alignment applies only while the text is narrower than the inner area; otherwise _scroll
    // alone moves it.
    float leftAlign = 0;
    if (_format.align == HAlign::Center && textW < innerW)
        leftAlign = (innerW - textW) / 2;
    else if (_format.align == HAlign::Right && textW < innerW)
        leftAlign = innerW - textW;
    // Scroll only as far as needed to keep the caret inside.
    if (caret - _scroll > innerW)
        _scroll = caret - innerW;
    if (caret - _scroll < 0)
        _scroll = caret;
    // Closes the gap that a deletion leaves at the right: with innerW 100, textW 130 and _scroll
    // 60 only 70 would be filled, so _scroll drops to 30. Text that fits goes back to 0.
    if (textW - _scroll < innerW)
        _scroll = std::max(0.0f, textW - innerW);
    _field->setPosition(leftAlign - _scroll, 0);

    std::shared_ptr<BitmapFont> font =
        _format.font ? _format.font : BitmapFont::get(_format.fontName);
    float lineH =
        font && font->size() > 0 ? font->lineHeight() * _format.size / font->size() : innerH;
    lineH = std::min(lineH, innerH);
    _caretRect->setSize(CARET_WIDTH, lineH);
    _caretRect->setPosition(_field->x() + caret, (innerH - lineH) / 2);
    // Shows the caret again after setCaretIndex() or changeText(), which only reset the blink
    // clock and ask for a layout.
    updateLook();
}

// Picks the skin, disabled before focused, with the background as the fallback. The caret needs
// the focus, an enabled input and the lit half of the blink.
void TextInput::updateLook() {
    bool focused = hasFocus();
    DisplayObject* shown = _background;
    if (!_enabled && _disabledSkin)
        shown = _disabledSkin;
    else if (focused && _focusedSkin)
        shown = _focusedSkin;
    for (DisplayObject* skin : {_background, _focusedSkin, _disabledSkin})
        if (skin)
            skin->setVisible(skin == shown);
    bool caretOn = focused && _enabled && std::fmod(_blinkTime, 2 * BLINK_SECONDS) < BLINK_SECONDS;
    _caretRect->setVisible(caretOn);
    _field->setAlpha(_enabled ? 1 : 0.5f);
}

}  // namespace eng
