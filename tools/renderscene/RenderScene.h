#pragma once

#include <memory>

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
std::unique_ptr<eng::Stage> buildScene();

}  // namespace renderscene
