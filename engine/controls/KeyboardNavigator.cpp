/*
 * Finds the buttons and text inputs that can be reached at this moment by walking the stage and
 * hit testing, and moves a drawn ring among them by key. The list is built afresh for each move,
 * so no screen has to register its controls. The focused control is a raw pointer beside a weak
 * life token, and focused() must confirm it before use. focus() sets both, passes typing to
 * FocusManager and draws the ring, which also starts the per-frame check; clear() ends the ring
 * and that check but leaves the typing focus alone.
 */
#include "engine/controls/KeyboardNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/Button.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/TextInput.h"
#include "engine/display/ColorRect.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/Host.h"

namespace eng {

namespace {

constexpr float ROW_HEIGHT = 8;  // centres closer than this in height read as one row

// Goes depth first in child order, and a hidden node ends its whole branch. The stable sort in
// focusables() keeps this order for controls whose centres tie.
void collect(DisplayObject* node, std::vector<DisplayObject*>& out) {
    if (!node->visible()) {
        return;
    }
    if (dynamic_cast<Button*>(node) || dynamic_cast<TextInput*>(node)) {
        out.push_back(node);
        return;  // a control's insides are not controls of their own
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(node)) {
        for (DisplayObject* child : container->children()) {
            collect(child, out);
        }
    }
}

// Measured in stage coordinates, so controls under different parents can be compared.
Point centreOf(DisplayObject* node, Stage& stage) {
    Rect b = node->getBounds(&stage);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

// A frame of four bars around a rectangle.
void frame(DisplayObjectContainer& ring, const Rect& r, float width, Color color) {
    // Top and bottom bars take the full width and the side bars fit between them, so corners are
    // not drawn twice. A 40 x 20 rectangle with width 2 has side bars 16 high.
    const Rect bars[] = {{r.x, r.y, r.width, width},
                         {r.x, r.y + r.height - width, r.width, width},
                         {r.x, r.y + width, width, r.height - 2 * width},
                         {r.x + r.width - width, r.y + width, width, r.height - 2 * width}};
    for (const Rect& b : bars) {
        // A rectangle lower than two bars would give its side bars a negative height; they get 0
        // instead.
        auto bar = std::make_unique<ColorRect>(b.width, std::max(b.height, 0.0f), color);
        bar->setPosition(b.x, b.y);
        bar->setTouchable(false);
        ring.addChild(std::move(bar));
    }
}

}  // namespace

KeyboardNavigator::KeyboardNavigator(Host& host) : _host(host) {
    // A touch means the pupil is not using the keyboard now: the ring goes.
    _touchListener = host.stage().addTouchListener([this](TouchEvent& ev) {
        if (ev.phase() == TouchPhase::Began) {
            clear();
        }
    });
}

KeyboardNavigator::~KeyboardNavigator() {
    // The timer, the frame callback and the touch listener all capture this object, so each is
    // withdrawn here. The host and its stage must therefore outlive the navigator.
    _host.clearTimeout(_refreshTimer);
    watchFrames(false);
    _host.stage().removeTouchListener(_touchListener);
    if (_ring && _ring->parent()) {
        _ring->parent()->removeChild(_ring);
    }
}

DisplayObject* KeyboardNavigator::focused() const {
    // The token expires with the control, so a destroyed one reads as null although _focused still
    // holds its old address.
    return _focusedLife.expired() ? nullptr : _focused;
}

bool KeyboardNavigator::ringShown() const {
    return _ring && _ring->visible() && focused();
}

Rect KeyboardNavigator::ringBounds() const {
    if (!ringShown()) {
        return {};
    }
    return _ring->getBounds(&_host.stage());
}

bool KeyboardNavigator::focusable(DisplayObject* node) {
    float alpha = 1;
    for (DisplayObject* n = node; n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
        // Opacities multiply up the parents: 0.2 inside a parent of 0.2 gives 0.04, which is below
        // MIN_ALPHA.
        alpha *= n->alpha();
    }
    // A control drawn (nearly) transparent is not on screen for the pupil, touchable or not.
    if (alpha < MIN_ALPHA) {
        return false;
    }
    if (auto* button = dynamic_cast<Button*>(node); button && !button->isEnabled()) {
        return false;
    }
    // Reachable: a touch at its centre would land on it (not under a shade, a cover or a
    // layer that takes no touches).
    Stage& stage = _host.stage();
    Point c = centreOf(node, stage);
    // A control partly off the stage still counts while its centre is on it, edges included.
    if (c.x < 0 || c.y < 0 || c.x > stage.stageWidth() || c.y > stage.stageHeight()) {
        return false;
    }
    // The hit may be a part inside the control, so its parents are climbed until the control
    // itself turns up.
    for (DisplayObject* hit = stage.hitTestStage(c); hit; hit = hit->parent()) {
        if (hit == node) {
            return true;
        }
    }
    return false;
}

std::vector<DisplayObject*> KeyboardNavigator::focusables() {
    std::vector<DisplayObject*> all;
    collect(&_host.stage(), all);
    std::vector<DisplayObject*> out;
    for (DisplayObject* node : all) {
        if (node != _ring && focusable(node)) {
            out.push_back(node);
        }
    }
    Stage& stage = _host.stage();
    std::stable_sort(out.begin(), out.end(), [&](DisplayObject* a, DisplayObject* b) {
        Point pa = centreOf(a, stage), pb = centreOf(b, stage);
        // Rows are fixed bands, which keeps the ordering consistent for the sort: centres at y 17
        // and 23 are both in band 2 and go by x, while y 25 is in band 3 and comes later.
        float ra = std::floor(pa.y / ROW_HEIGHT), rb = std::floor(pb.y / ROW_HEIGHT);
        return ra != rb ? ra < rb : pa.x < pb.x;
    });
    return out;
}

void KeyboardNavigator::focus(DisplayObject* control) {
    _focused = control;
    // Null gets an empty token, so placeRing() below finds nothing focused and hides the ring.
    _focusedLife = control ? control->lifeToken() : std::weak_ptr<void>();
    // Text goes to an input only while it is the focused control.
    FocusManager& text = FocusManager::instance();
    if (auto* input = dynamic_cast<TextInput*>(control)) {
        text.setFocus(input);
    } else if (text.focus()) {
        text.clearFocus();
    }
    placeRing();
}

// The ring is hidden, not removed, so placeRing() can use it again. A refresh still waiting on its
// timer then finds no focus and does nothing.
void KeyboardNavigator::clear() {
    _focused = nullptr;
    _focusedLife.reset();
    watchFrames(false);
    if (_ring) {
        _ring->setVisible(false);
    }
}

void KeyboardNavigator::refresh() {
    DisplayObject* current = focused();
    if (!current) {
        return;
    }
    // Still reachable, but it may have moved or changed size, so the ring is drawn anew.
    if (focusable(current)) {
        placeRing();
        return;
    }
    // The screen changed under the focus: start again at the first control shown.
    std::vector<DisplayObject*> list = focusables();
    // _moveOn is asked only when there is a control to move to; when unset, moving on is allowed.
    if (list.empty() || (_moveOn && !_moveOn())) {
        clear();
        return;
    }
    // A field the new screen gave the typing focus keeps it.
    FocusTarget* typing = FocusManager::instance().focus();
    DisplayObject* field = typing ? typing->focusNode() : nullptr;
    // Without a typing focus, field is null, which the list does not hold, so the first control is
    // taken.
    focus(std::find(list.begin(), list.end(), field) != list.end() ? field : list.front());
}

void KeyboardNavigator::watchFrames(bool on) {
    // Only while the ring shows: at rest the game loop is the frame's one callback.
    if (on && _frameCallback == 0) {
        _frameCallback = _host.addFrameCallback([this] { watch(); });
    } else if (!on && _frameCallback != 0) {
        _host.removeFrameCallback(_frameCallback);
        _frameCallback = 0;
    }
}

void KeyboardNavigator::watch() {
    if (!_ring || !_ring->visible()) {
        return;  // nothing shown: nothing to check
    }
    // This test must come first: focusable() follows the pointer, which is valid only while the
    // control lives.
    if (!focused()) {
        clear();  // its control was destroyed
    } else if (!focusable(_focused)) {
        refresh();
    }
}

void KeyboardNavigator::refreshSoon() {
    // Replaces a refresh that is still waiting, so several presses in one turn lead to a single
    // one.
    _host.clearTimeout(_refreshTimer);
    _refreshTimer = _host.setTimeout(0, [this] {
        _refreshTimer = 0;
        refresh();
    });
}

bool KeyboardNavigator::keyPressed(Key key, KeyMods mods) {
    switch (key) {
        case Key::Tab:
            return move(key, mods.shift);
        case Key::Up:
        case Key::Down:
        case Key::Left:
        case Key::Right:
            return move(key, false);
        case Key::Enter:
        case Key::Space: {
            DisplayObject* current = focused();
            // Returning false tells the caller that the key was not used, so it can serve
            // something else.
            if (!current || !focusable(current)) {
                return false;
            }
            press(current);
            return true;
        }
        default:
            return false;
    }
}

bool KeyboardNavigator::move(Key key, bool backwards) {
    std::vector<DisplayObject*> list = focusables();
    if (list.empty()) {
        clear();
        return false;
    }
    DisplayObject* current = focused();
    auto at = std::find(list.begin(), list.end(), current);
    // Reached with no focus, or with one that can no longer be reached. Shift+Tab then starts from
    // the last control.
    if (at == list.end()) {
        // The first key only shows where the focus is.
        focus(backwards ? list.back() : list.front());
        return true;
    }
    if (key == Key::Tab) {
        size_t i = size_t(at - list.begin());
        size_t n = list.size();
        // Adding n - 1 steps back without going below zero in unsigned arithmetic: with n = 4 and
        // i = 0, (0 + 3) % 4 = 3, the last control.
        focus(list[backwards ? (i + n - 1) % n : (i + 1) % n]);
        return true;
    }
    // Arrows: the nearest control in that direction, straight ahead preferred.
    Stage& stage = _host.stage();
    Point from = centreOf(current, stage);
    Point dir = key == Key::Up     ? Point{0, -1}
                : key == Key::Down ? Point{0, 1}
                : key == Key::Left ? Point{-1, 0}
                                   : Point{1, 0};
    DisplayObject* best = nullptr;
    float bestScore = 0;
    for (DisplayObject* node : list) {
        if (node == current) {
            continue;
        }
        Point p = centreOf(node, stage);
        float dx = p.x - from.x, dy = p.y - from.y;
        float along = dx * dir.x + dy * dir.y;
        float across = std::abs(dx * dir.y - dy * dir.x);
        // Skips centres that lie behind, level or no more than one unit ahead.
        if (along <= 1) {
            continue;
        }
        // Sideways distance costs three times as much. For Right, a centre 30 ahead and 10 aside
        // scores 30 + 3 * 10 = 60 and loses to one 50 straight ahead. On equal scores the earlier
        // in reading order stays.
        float score = along + 3 * across;
        if (!best || score < bestScore) {
            best = node;
            bestScore = score;
        }
    }
    if (best) {
        focus(best);
    } else {
        placeRing();  // nothing that way: the ring stays, shown
    }
    return true;
}

void KeyboardNavigator::press(DisplayObject* control) {
    if (auto* button = dynamic_cast<Button*>(control)) {
        // The listeners run inside this call and may destroy the button, so control is not used
        // after it.
        button->trigger();
    } else if (auto* input = dynamic_cast<TextInput*>(control)) {
        FocusManager::instance().setFocus(input);
    }
    refreshSoon();
}

void KeyboardNavigator::placeRing() {
    DisplayObject* current = focused();
    if (!current) {
        clear();
        return;
    }
    Stage& stage = _host.stage();
    if (!_ring || _ring->parent() != &stage) {
        // Made at first use; the stage owns it and _ring only points to it.
        auto ring = std::make_unique<DisplayObjectContainer>();
        // It lies above everything, so it must let hits through, or focusable() could find it over
        // a neighbour's centre.
        ring->setTouchable(false);
        ring->setName("keyboard_focus");
        _ring = stage.addChild(std::move(ring));
    }
    stage.setChildIndex(_ring, stage.numChildren() - 1);  // above every layer and pop-up
    // The bars depend on the control's size, so they are rebuilt each time.
    _ring->removeChildren();
    Rect b = current->getBounds(&stage);
    float g = RING_GAP + RING_WIDTH;
    // Each side grows by 2 + 2 + 1 = 5: a control at (100, 50) of 80 x 30 gets an outer rectangle
    // at (95, 45) of 90 x 40.
    Rect outer{b.x - g - RING_EDGE, b.y - g - RING_EDGE, b.width + 2 * (g + RING_EDGE),
               b.height + 2 * (g + RING_EDGE)};
    frame(*_ring, outer, RING_WIDTH + 2 * RING_EDGE, {20, 20, 30, 255});
    // One unit in from the dark frame, whose bars are 4 wide against 2 here, so a dark edge of 1
    // shows on both sides of the bright line. It has to be added second to lie on top.
    Rect bright{outer.x + RING_EDGE, outer.y + RING_EDGE, outer.width - 2 * RING_EDGE,
                outer.height - 2 * RING_EDGE};
    frame(*_ring, bright, RING_WIDTH, {255, 214, 0, 255});
    _ring->setVisible(true);
    watchFrames(true);
}

}  // namespace eng
