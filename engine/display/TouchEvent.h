#pragma once

#include <memory>

#include "engine/geom/Geom.h"

namespace eng {

class DisplayObject;
class Stage;

enum class TouchPhase { Began, Moved, Ended, Hover };

// One touch (or mouse) event: delivered to its target and then to the target's ancestors
// unless a listener stops it. Touch id 0 is the mouse, others are fingers.
class TouchEvent {
  public:
    TouchEvent(Stage* stage, TouchPhase phase, int touchId, Point global, Point previousGlobal,
               DisplayObject* target, bool hoverExit = false);

    TouchPhase phase() const { return _phase; }
    int touchId() const { return _touchId; }
    // Null once the target has been destroyed (a listener may tear down the screen).
    DisplayObject* target() const { return _targetLife.expired() ? nullptr : _target; }
    DisplayObject* currentTarget() const { return _current; }
    // A Hover event telling the node that the mouse has left it (it hovers something else now).
    bool isHoverExit() const { return _hoverExit; }

    // The touch position in the coordinates of `space` (null: global / stage units).
    Point getLocation(const DisplayObject* space) const;
    Point getPreviousLocation(const DisplayObject* space) const;
    // Whether the touch is now over `node` or one of its descendants (top-most hit), so a
    // button can tell "released inside" from "released outside".
    bool isOver(const DisplayObject* node) const;

    void stopPropagation() { _stopped = true; }
    bool isPropagationStopped() const { return _stopped; }

    void setCurrentTarget(DisplayObject* n) { _current = n; }

  private:
    Stage* _stage;
    TouchPhase _phase;
    int _touchId;
    Point _global, _previous;
    DisplayObject* _target;
    std::weak_ptr<void> _targetLife;
    DisplayObject* _current = nullptr;
    bool _hoverExit;
    bool _stopped = false;
};

}  // namespace eng
