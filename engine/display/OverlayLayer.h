#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/geom/Geom.h"

namespace eng {

class Stage;

// The plain display layer above everything the stage draws (pictures shown over the game, such
// as the start-up picture or the help animation). It is the stage's top child, but its local
// space is the window's pixels, not the stage's units: content is placed in screen
// coordinates. It takes no touches, so everything beneath stays reachable, and it adds nothing
// to its parents' bounds.
class OverlayLayer : public DisplayObjectContainer {
  public:
    static constexpr const char* NAME = "overlay_layer";

    // The stage's overlay, created on first use; raised to be the stage's top child.
    static OverlayLayer& of(Stage& stage);

    // Makes the layer the stage's top child again (after something else was added above it).
    void bringToFront();

    // Stage units <-> window pixels, through the stage's viewport.
    Point stageToScreen(Point stagePoint) const;
    Point screenToStage(Point screenPoint) const;

    DisplayObject* hitTest(Point) override { return nullptr; }
    Rect boundsUnder(const Matrix& m) const override;
    void render(RenderContext& ctx) override;

  private:
    explicit OverlayLayer(Stage& stage);
    Stage& _stage;
};

}  // namespace eng
