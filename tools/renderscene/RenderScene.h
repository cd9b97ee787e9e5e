#pragma once

#include <memory>

#include "engine/render/Renderer.h"

#include "engine/display/Stage.h"

namespace renderscene {

// The window the scene is drawn into (pixels). The stage is 425 x 320 units fitted into it, so
// most edges fall between pixels.
constexpr int kWindowWidth = 500;
constexpr int kWindowHeight = 340;
constexpr eng::Color kClear{18, 22, 34, 255};

// A scene of every kind of quad the engine draws: pictures at 1:1, scaled up and down, rotated,
// flipped, tinted and faded; atlas frames (trimmed ones too); nine-slice panels; bitmap text at
// several sizes; solid rectangles; nested clips and nested alpha. Its pictures are drawn by code
// (soft-edged shapes and glyphs), so the desktop and the web build draw the very same scene.
// One picture of it (a badge, drawn at 1:1 and enlarged) can be repainted after it was drawn,
// as the engine does with pictures it makes itself: the next frame must show the new pixels.
class RenderScene {
  public:
    RenderScene();
    eng::Stage& stage() { return *_stage; }
    // Repaints the badge in place (same size, new pixels).
    void changePicture();

  private:
    std::unique_ptr<eng::Stage> _stage;
    std::shared_ptr<eng::PixelImage> _badge;
};

}  // namespace renderscene
