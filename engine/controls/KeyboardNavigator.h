#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/geom/Geom.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Keys.h"

namespace eng {

class DisplayObject;
class DisplayObjectContainer;
class Host;

// Moves a visible focus between the buttons (and text inputs) a touch could reach now, for
// pupils who use the keyboard: Tab and Shift+Tab go in reading order, the arrow keys to the
// nearest control in their direction, Enter and Space press. A control counts when it is shown,
// enabled, and a touch at its centre would land on it, so buttons under a modal pop-up's shade
// or on a hidden screen are skipped without any screen having to say so.
//
// The ring shows only while the keyboard is used: a touch hides it. After a press the screen
// may change; the focus then moves to the first control of what is shown. The ring is checked
// every frame while it shows, so a control that goes away by itself (a banner that hides on a
// timer, a button faded out) never keeps a ring around the place where it was.
class KeyboardNavigator {
  public:
    static constexpr float RING_GAP = 2;
    static constexpr float RING_WIDTH = 2;
    static constexpr float RING_EDGE = 1;  // the dark edge that keeps the ring visible anywhere
    // Below this opacity (its own times its parents') a control is not seen, so not focusable.
    static constexpr float MIN_ALPHA = 0.05f;

    explicit KeyboardNavigator(Host& host);
    ~KeyboardNavigator();
    KeyboardNavigator(const KeyboardNavigator&) = delete;
    KeyboardNavigator& operator=(const KeyboardNavigator&) = delete;

    // Tab, arrows, Enter, Space; true when the key was used.
    bool keyPressed(Key key, KeyMods mods);

    // The controls that can take the focus now, in reading order (rows top to bottom).
    std::vector<DisplayObject*> focusables();
    DisplayObject* focused() const;
    bool ringShown() const;
    // The ring's outer rectangle on the stage (empty when hidden).
    Rect ringBounds() const;

    void focus(DisplayObject* control);
    // Hides the ring and forgets the focus (a touch, or the game taking the keys).
    void clear();
    // Places the ring again, or moves the focus on when its control has gone.
    void refresh();
    // refresh() on the next turn of the loop, once a press has changed the screen.
    void refreshSoon();
    // Whether the focus may move on to the first control when its own has gone (by default
    // always); when not, the ring is hidden instead.
    void setMoveOnWhenGone(std::function<bool()> allowed) { _moveOn = std::move(allowed); }

  private:
    bool move(Key key, bool backwards);
    void press(DisplayObject* control);
    bool focusable(DisplayObject* node);
    void placeRing();
    void watch();
    void watchFrames(bool on);

    Host& _host;
    int _touchListener = 0;
    CallbackId _frameCallback = 0;
    DisplayObject* _focused = nullptr;
    std::weak_ptr<void> _focusedLife;
    DisplayObjectContainer* _ring = nullptr;
    TimerId _refreshTimer = 0;
    std::function<bool()> _moveOn;
};

}  // namespace eng
