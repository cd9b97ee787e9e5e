/*
 * Keeps a running matrix, alpha and clip while a tree is drawn, and turns local rectangles into
 * window-pixel quads. Each enter() needs a matching leave() with the state it returned, which also
 * undoes the clipTo() calls made in between.
 */
#include "engine/display/RenderContext.h"

#include <cmath>

namespace eng {

RenderContext::RenderContext(Renderer& renderer, const Matrix& base, int frameWidthPx,
                             int frameHeightPx)
    : _renderer(renderer), _frame{0, 0, float(frameWidthPx), float(frameHeightPx)} {
    _state.matrix = base;
}

RenderContext::State RenderContext::enter(const Matrix& local, float alpha) {
    State saved = _state;
    _state.matrix = _state.matrix * local;
    _state.alpha *= alpha;
    return saved;
}

void RenderContext::leave(const State& saved) {
    bool clipChanged = !(saved.clip == _state.clip);
    _state = saved;
    // Scopes that never touched the clip cost no setClip call.
    if (clipChanged)
        _renderer.setClip(_state.clip);
}

bool RenderContext::clipTo(const Rect& local) {
    Rect px = _state.matrix.transformRect(local);
    if (_state.clip)
        px = px.intersection(*_state.clip);
    // An empty clip is stored too, so a caller still has to leave() after false.
    _state.clip = px;
    _renderer.setClip(_state.clip);
    return !px.empty();
}

void RenderContext::drawRect(const PixelImage* image, const Rect& source, const Rect& local,
                             Color tint) {
    float a = float(tint.a) * _state.alpha;
    // Less than 0.5 would round to 0 below: tint.a 128 at alpha 0.003 gives 0.38.
    if (a < 0.5f)
        return;
    const Matrix& m = _state.matrix;
    Quad q;
    q.image = image;
    q.source = source;
    q.corners = {m.transform({local.x, local.y}), m.transform({local.right(), local.y}),
                 m.transform({local.right(), local.bottom()}),
                 m.transform({local.x, local.bottom()})};
    const Rect box = boundsOf(q);
    // The frame limits the quad even when no clip is set.
    Rect visible = _state.clip ? _state.clip->intersection(_frame) : _frame;
    if (box.right() <= visible.x || box.bottom() <= visible.y || box.x >= visible.right() ||
        box.y >= visible.bottom() || visible.empty())
        return;
    q.tint = tint;
    q.tint.a = uint8_t(std::lround(std::min(a, 255.0f)));
    _renderer.drawQuad(q);
    ++_quads;
}

}  // namespace eng
