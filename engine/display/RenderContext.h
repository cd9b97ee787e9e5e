#pragma once

#include <optional>

#include "engine/geom/Geom.h"
#include "engine/render/Renderer.h"

namespace eng {

// State handed down the display tree while it draws: the matrix from the current node's space to
// window pixels, the accumulated alpha and the clip in window pixels. Nodes emit quads through it.
class RenderContext {
  public:
    struct State {
        Matrix matrix;
        float alpha = 1;
        std::optional<Rect> clip;
    };

    RenderContext(Renderer& renderer, const Matrix& base, int frameWidthPx, int frameHeightPx);

    Renderer& renderer() { return _renderer; }
    const State& state() const { return _state; }
    const Matrix& matrix() const { return _state.matrix; }
    float alpha() const { return _state.alpha; }

    // Enters a child: its local matrix and alpha compose with the current ones. Returns the
    // state to hand back to leave().
    State enter(const Matrix& local, float alpha);
    void leave(const State& saved);

    // Narrows the clip to a rectangle of the current space (its window-pixel bounds). Returns
    // false when nothing can be drawn inside it any more; leave() restores the previous clip.
    bool clipTo(const Rect& local);

    // Draws a rectangle of the current space textured with `source` of `image` (or solid when
    // image is null), tinted; skips quads that are fully transparent or outside the clip.
    void drawRect(const PixelImage* image, const Rect& source, const Rect& local, Color tint);

    int quadsDrawn() const { return _quads; }

  private:
    Renderer& _renderer;
    State _state;
    Rect _frame;
    int _quads = 0;
};

}  // namespace eng
