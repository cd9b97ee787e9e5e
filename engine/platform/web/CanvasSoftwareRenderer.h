#pragma once

#include "engine/render/SoftwareRenderer.h"

namespace eng {

// The software renderer shown on the page's canvas through a 2D context (putImageData): the
// fallback where the page has no WebGL renderer.
class CanvasSoftwareRenderer : public SoftwareRenderer {
  public:
    void endFrame() override;
};

}  // namespace eng
