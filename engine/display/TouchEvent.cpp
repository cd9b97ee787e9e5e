/*
 * Keeps one touch's current and previous global positions, converts them to a node's coordinates
 * on request, and holds a weak token from the target so the event can tell when it is gone.
 */
#include "engine/display/TouchEvent.h"

#include "engine/display/DisplayObject.h"
#include "engine/display/Stage.h"

namespace eng {

TouchEvent::TouchEvent(Stage* stage, TouchPhase phase, int touchId, Point global,
                       Point previousGlobal, DisplayObject* target, bool hoverExit)
    : _stage(stage),
      _phase(phase),
      _touchId(touchId),
      _global(global),
      _previous(previousGlobal),
      _target(target),
      _targetLife(target ? target->lifeToken() : std::weak_ptr<void>{}),
      _hoverExit(hoverExit) {}

Point TouchEvent::getLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(_global) : _global;
}

Point TouchEvent::getPreviousLocation(const DisplayObject* space) const {
    return space ? space->globalToLocal(_previous) : _previous;
}

bool TouchEvent::isOver(const DisplayObject* node) const {
    if (!_stage || !node)
        return false;
    Point local = _stage->globalToLocal(_global);
    // A fresh hit test decides, not the stored target, so the answer can change between calls when
    // the display tree does.
    for (const DisplayObject* n = _stage->hitTestStage(local, _touchId != 0); n; n = n->parent())
        if (n == node)
            return true;
    return false;
}

}  // namespace eng
