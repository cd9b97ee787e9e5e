#include "engine/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/display/RenderContext.h"

namespace eng {

Stage::Stage(float logicalWidth, float logicalHeight)
    : _logicalW(logicalWidth),
      _logicalH(logicalHeight),
      _viewport{0, 0, logicalWidth, logicalHeight} {}

void Stage::setViewport(const Rect& windowPixels) {
    if (windowPixels == _viewport)
        return;
    _viewport = windowPixels;
    _needsRender = true;
}

Matrix Stage::viewportMatrix() const {
    float sx = _logicalW > 0 ? _viewport.width / _logicalW : 1;
    float sy = _logicalH > 0 ? _viewport.height / _logicalH : 1;
    return {sx, 0, 0, sy, _viewport.x, _viewport.y};
}

Point Stage::windowToStage(Point windowPixels) const {
    return viewportMatrix().inverted().transform(windowPixels);
}

namespace {
// A node below the stage listens for touches (the stage's own listeners watch every touch).
bool listened(const DisplayObject* hit, const DisplayObject* stage) {
    for (const DisplayObject* n = hit; n && n != stage; n = n->parent())
        if (n->hasTouchListeners())
            return true;
    return false;
}

const DisplayObject* growingArea(const DisplayObject* hit) {
    for (const DisplayObject* n = hit; n; n = n->parent())
        if (n->growsTouchArea())
            return n;
    return nullptr;
}
}  // namespace

DisplayObject* Stage::hitTestStage(Point stagePoint, bool finger) {
    DisplayObject* hit = hitTest(stagePoint);
    if (finger && _minTouchPx > 0 && !listened(hit, this))
        if (DisplayObject* near = nearestTouchArea(stagePoint))
            return near;
    return hit ? hit : this;
}

DisplayObject* Stage::nearestTouchArea(Point stagePoint) {
    // Rings around the point, the nearest first: the first ring that meets a growing node
    // decides, so that of two neighbours the nearer one takes the touch. What a ring meets is
    // what a touch there would hit (covered nodes, a modal's shade, stay as they are).
    const float unitsPerPx = _viewport.width > 0 ? _logicalW / _viewport.width : 1;
    const float reach = _minTouchPx * unitsPerPx / 2;
    constexpr int RINGS = 8, SPOKES = 16;
    for (int ring = 1; ring <= RINGS; ++ring) {
        const float r = reach * float(ring) / RINGS;
        DisplayObject* best = nullptr;
        for (int k = 0; k < SPOKES; ++k) {
            const float a = 6.2831853f * float(k) / SPOKES;
            Point p{stagePoint.x + r * std::cos(a), stagePoint.y + r * std::sin(a)};
            DisplayObject* hit = hitTest(p);
            if (const DisplayObject* area = growingArea(hit)) {
                best = const_cast<DisplayObject*>(area);
                break;
            }
        }
        if (best)
            return best;
    }
    return nullptr;
}

std::vector<std::pair<int, Stage::ActiveTouch>>::iterator Stage::findTouch(int touchId) {
    return std::find_if(_touches.begin(), _touches.end(),
                        [touchId](const auto& t) { return t.first == touchId; });
}

Stage::Tracked Stage::track(DisplayObject* n) {
    return {n, n ? n->lifeToken() : std::weak_ptr<void>{}};
}

void Stage::dispatch(TouchEvent& ev, DisplayObject* target) {
    // The bubbling path is fixed before any listener runs; nodes destroyed on the way are
    // skipped, and each node's listeners are a snapshot taken when its turn comes. Both live in
    // buffers kept from touch to touch (one pair per nested dispatch), so a touch allocates
    // nothing once they have grown.
    if (_dispatchDepth == _scratch.size())
        _scratch.emplace_back();
    Scratch& scratch = _scratch[_dispatchDepth];
    ++_dispatchDepth;
    std::vector<Tracked>& path = scratch.path;
    path.clear();
    for (DisplayObject* n = target; n; n = n->parent())
        path.push_back(track(n));
    for (const Tracked& t : path) {
        if (!t.alive())
            continue;
        if (!t.node->hasTouchListeners())
            continue;
        ev.setCurrentTarget(t.node);
        scratch.listeners.assign(t.node->touchListeners().begin(), t.node->touchListeners().end());
        for (auto& [id, fn] : scratch.listeners) {
            if (!t.alive())
                break;
            if (!t.node->hasTouchListener(id))
                continue;  // removed by an earlier listener
            (*fn)(ev);
        }
        scratch.listeners.clear();
        if (ev.isPropagationStopped())
            break;
    }
    path.clear();
    --_dispatchDepth;
}

void Stage::processTouch(int touchId, TouchPhase phase, Point windowPixels) {
    const bool down = findTouch(touchId) != _touches.end();
    const bool continues = down && (phase == TouchPhase::Moved || phase == TouchPhase::Ended);
    if (_taker && !continues && _taker(touchId, phase)) {
        return;
    }
    // Global space is the stage's parent space, so convert through the stage's own transform.
    Point global = windowToStage(windowPixels);
    Point local = globalToLocal(global);
    switch (phase) {
        case TouchPhase::Hover: {
            if (findTouch(touchId) != _touches.end())
                return;  // a button is down: that touch moves instead
            DisplayObject* hit = hitTestStage(local);
            Point prev = _hover.alive() ? _hoverLast : global;
            if (_hover.alive() && _hover.node != hit) {
                TouchEvent exit(this, TouchPhase::Hover, touchId, global, prev, _hover.node, true);
                dispatch(exit, _hover.node);
            }
            _hover = track(hit);
            _hoverLast = global;
            if (!_hover.alive())
                return;
            TouchEvent ev(this, TouchPhase::Hover, touchId, global, prev, hit);
            dispatch(ev, hit);
            return;
        }
        case TouchPhase::Began: {
            if (touchId == 0 && _hover.alive()) {
                // Pressing ends hovering: the pressed node takes over.
                DisplayObject* h = _hover.node;
                _hover = {};
                TouchEvent exit(this, TouchPhase::Hover, touchId, global, _hoverLast, h, true);
                dispatch(exit, h);
            }
            DisplayObject* hit = hitTestStage(local, touchId != 0);
            if (auto it = findTouch(touchId); it != _touches.end())
                it->second = {track(hit), global};
            else
                _touches.emplace_back(touchId, ActiveTouch{track(hit), global});
            TouchEvent ev(this, TouchPhase::Began, touchId, global, global, hit);
            dispatch(ev, hit);
            return;
        }
        case TouchPhase::Moved:
        case TouchPhase::Ended: {
            auto it = findTouch(touchId);
            if (it == _touches.end())
                return;  // no Began seen for this touch
            ActiveTouch t = it->second;
            if (phase == TouchPhase::Ended)
                _touches.erase(it);
            else
                it->second.last = global;
            if (!t.target.alive())
                return;  // the node that took the touch is gone
            TouchEvent ev(this, phase, touchId, global, t.last, t.target.node);
            dispatch(ev, t.target.node);
            return;
        }
    }
}

int Stage::drawTree(Renderer& renderer, int windowWidthPx, int windowHeightPx) {
    renderer.setClip(std::nullopt);
    RenderContext ctx(renderer, viewportMatrix() * transformationMatrix(), windowWidthPx,
                      windowHeightPx);
    if (visible() && alpha() > 0) {
        RenderContext::State saved = ctx.enter(Matrix{}, alpha());
        DisplayObjectContainer::render(ctx);
        ctx.leave(saved);
    }
    return ctx.quadsDrawn();
}

void Stage::render(Renderer& renderer, int windowWidthPx, int windowHeightPx, Color clear) {
    _lastPartial = false;
    _redraw.clear();
    if (!renderer.keepsFrames()) {
        renderer.beginFrame(windowWidthPx, windowHeightPx, clear);
        _lastQuads = drawTree(renderer, windowWidthPx, windowHeightPx);
        renderer.endFrame();
        _needsRender = false;
        return;
    }
    DrawList& now = _lists[_currentList];
    const DrawList& before = _lists[1 - _currentList];
    now.beginFrame(windowWidthPx, windowHeightPx, clear);
    _lastQuads = drawTree(now, windowWidthPx, windowHeightPx);
    // The kept pixels are the last list's only if nobody drew on the renderer since; a
    // partial redraw fills with the clear colour, so that must be opaque.
    if (_keptBy == &renderer && _keptFrame == renderer.framesBegun() && clear.a == 255 &&
        before.width() == now.width() && before.height() == now.height() &&
        before.clearColor() == clear) {
        _damage.clear();
        now.addDamageSince(before, _damage);
        for (const Rect& r : _damage.rects()) {
            _redraw.add(renderer.redrawArea(r));
        }
        const float frameArea = float(now.width()) * float(now.height());
        _lastPartial = _redraw.area() <= MAX_REDRAW_SHARE * frameArea &&
                       renderer.beginFrameKeeping(windowWidthPx, windowHeightPx);
    }
    if (_lastPartial) {
        for (const Rect& r : _redraw.rects()) {
            now.replayInside(renderer, r);
        }
    } else {
        _redraw.clear();
        renderer.beginFrame(windowWidthPx, windowHeightPx, clear);
        now.replay(renderer);
    }
    renderer.endFrame();
    _keptBy = &renderer;
    _keptFrame = renderer.framesBegun();
    _currentList = 1 - _currentList;
    _needsRender = false;
}

}  // namespace eng
