/*
 * Keeps one layer as the last child of the stage and lets its children draw in window pixels. The
 * lookup goes by name and type, creates the layer when none is found and then raises it. Point
 * conversion uses the product of the viewport and stage matrices, and drawing cancels whatever
 * matrix has accumulated above the layer.
 */
#include "engine/display/OverlayLayer.h"

#include <memory>

#include "engine/display/RenderContext.h"
#include "engine/display/Stage.h"

namespace eng {

OverlayLayer::OverlayLayer(Stage& stage) : _stage(stage) {
    setName(NAME);
}

OverlayLayer& OverlayLayer::of(Stage& stage) {
    OverlayLayer* layer = nullptr;
    for (DisplayObject* child : stage.children()) {
        if (child->name() == NAME) {
            // The name alone does not decide: a child of another type gives null and the search
            // goes on.
            layer = dynamic_cast<OverlayLayer*>(child);
            if (layer) {
                break;
            }
        }
    }
    if (!layer) {
        layer = stage.addChild(std::unique_ptr<OverlayLayer>(new OverlayLayer(stage)));
    }
    layer->bringToFront();
    return *layer;
}

void OverlayLayer::bringToFront() {
    if (parent() == &_stage && _stage.getChildIndex(this) != _stage.numChildren() - 1) {
        _stage.setChildIndex(this, _stage.numChildren() - 1);
    }
}

Point OverlayLayer::stageToScreen(Point stagePoint) const {
    return (_stage.viewportMatrix() * _stage.transformationMatrix()).transform(stagePoint);
}

Point OverlayLayer::screenToStage(Point screenPoint) const {
    return (_stage.viewportMatrix() * _stage.transformationMatrix())
        .inverted()
        .transform(screenPoint);
}

Rect OverlayLayer::boundsUnder(const Matrix& m) const {
    // Window pixels have no place in stage-space layout.
    Point o = m.transform({0, 0});
    // A rectangle without area, placed where the layer's origin lands.
    return {o.x, o.y, 0, 0};
}

void OverlayLayer::render(RenderContext& ctx) {
    // Undo everything above this node, so children draw straight in window pixels.
    RenderContext::State saved = ctx.enter(ctx.matrix().inverted(), 1);
    // The matrix is now the identity, while the inherited alpha and clip still apply.
    DisplayObjectContainer::render(ctx);
    ctx.leave(saved);
}

}  // namespace eng
