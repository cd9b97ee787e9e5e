#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TouchEvent.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace eng {

// The root of the display tree: a logical stage mapped onto a viewport of the window. It turns
// window-pixel touches into touch events and draws the tree through a renderer.
class Stage : public DisplayObjectContainer {
  public:
    Stage(float logicalWidth, float logicalHeight);

    float stageWidth() const { return _logicalW; }
    float stageHeight() const { return _logicalH; }

    void setViewport(const Rect& windowPixels);  // where the logical stage maps in the window
    const Rect& viewport() const { return _viewport; }
    // Logical stage units -> window pixels.
    Matrix viewportMatrix() const;
    Point windowToStage(Point windowPixels) const;

    // Phases for one touch: Began, Moved..., Ended; Hover for the mouse (id 0) with no button
    // down. Began goes to the top-most touchable node under the point (the stage itself when
    // nothing else is hit); Moved and Ended go to that same node wherever the touch is, as long
    // as it exists. Events bubble from the target to the root.
    void processTouch(int touchId, TouchPhase phase, Point windowPixels);
    // Top-most touchable node under a point of stage space (the stage when nothing else).
    // For a finger (touch, not the mouse) a point that nothing below the stage listens at
    // goes to the nearest node that grows its touch area (buttons) within half the minimum
    // touch size around the point, so that small buttons are easy to hit.
    DisplayObject* hitTestStage(Point stagePoint, bool finger = false);
    // The smallest touch area a finger should find, in window pixels (0: no growing).
    void setMinTouchSize(float windowPixels) { _minTouchPx = windowPixels; }
    float minTouchSize() const { return _minTouchPx; }
    int activeTouches() const { return int(_touches.size()); }
    // A taker sees each touch before the tree does; when it answers true the touch goes no
    // further (one-switch play takes every click as the switch). A touch that was already
    // down when the taker came still ends where it began.
    using TouchTaker = std::function<bool(int touchId, TouchPhase phase)>;
    void setTouchTaker(TouchTaker taker) { _taker = std::move(taker); }

    // beginFrame .. endFrame of the whole tree. On a renderer that keeps its frames the tree's
    // quads are recorded first and compared with the last frame drawn there: only the
    // rectangles where they differ are drawn again (the rest of the picture stays as it was).
    void render(Renderer& renderer, int windowWidthPx, int windowHeightPx,
                Color clear = {0, 0, 0, 255});
    // Beyond this share of the frame to draw again, the whole frame is drawn.
    static constexpr float MAX_REDRAW_SHARE = 0.5f;
    // The rectangles the last render drew again over the kept frame; empty after a whole
    // frame.
    const DamageRegion& lastRedraw() const { return _redraw; }
    bool lastRenderWasPartial() const { return _lastPartial; }
    using DisplayObjectContainer::render;
    // Something changed since the last render (any node property, child list, texture, text).
    bool needsRender() const { return _needsRender; }
    void setNeedsRender() { _needsRender = true; }
    int lastQuadCount() const { return _lastQuads; }

  protected:
    void onTreeChanged() override { _needsRender = true; }

  private:
    struct Tracked {
        DisplayObject* node = nullptr;
        std::weak_ptr<void> life;
        bool alive() const { return node && !life.expired(); }
    };
    struct ActiveTouch {
        Tracked target;
        Point last;
    };
    void dispatch(TouchEvent& ev, DisplayObject* target);
    struct Scratch {
        std::vector<Tracked> path;
        std::vector<SharedTouchListener> listeners;
    };
    std::deque<Scratch> _scratch;  // a deque: a nested dispatch's buffers never move others
    size_t _dispatchDepth = 0;
    static Tracked track(DisplayObject* n);

    // Draws the tree (between a frame's begin and end); returns the quads emitted.
    int drawTree(Renderer& renderer, int windowWidthPx, int windowHeightPx);
    // This frame's quads and the last one's, for renderers that keep frames.
    std::array<DrawList, 2> _lists;
    size_t _currentList = 0;
    const Renderer* _keptBy = nullptr;  // the renderer holding the last list's pixels
    uint64_t _keptFrame = 0;            // and its frame count then
    DamageRegion _damage, _redraw;
    bool _lastPartial = false;

    float _logicalW, _logicalH;
    Rect _viewport;
    bool _needsRender = true;
    int _lastQuads = 0;
    // The touches that are down, by id (a few at most: a list that keeps its storage).
    std::vector<std::pair<int, ActiveTouch>> _touches;
    std::vector<std::pair<int, ActiveTouch>>::iterator findTouch(int touchId);
    Tracked _hover;
    Point _hoverLast;
    TouchTaker _taker;
    float _minTouchPx = 0;
    DisplayObject* nearestTouchArea(Point stagePoint);
};

}  // namespace eng
