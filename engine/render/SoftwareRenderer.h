#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// Draws quads into a framebuffer in memory: affine texture mapping (bilinear filtering, or
// exact texel copies when a quad is drawn unrotated at 1:1), tint multiply, source-over
// blending and an axis-aligned clip. Used for screenshots, headless frames and as the fallback.
// A pixel belongs to a quad when its centre lies inside it (the top and left edges included).
//
// Pictures are sampled from premultiplied copies made on first use and kept while they are
// drawn (pictures are treated as immutable once drawn). The framebuffer holds premultiplied
// colour, which equals straight colour wherever it is opaque (always, after an opaque clear);
// readPixels returns straight colour.
class SoftwareRenderer : public Renderer {
  public:
    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    bool readPixels(PixelImage& out) override;

    // Keeps each frame for a partial redraw of the next (off by default: every frame whole).
    // A redraw covers whole rows: a row's pixels follow from the quads and the clip's rows
    // alone, whatever its columns.
    void setPartialRedraw(bool on) { _partial = on; }
    bool keepsFrames() const override { return _partial; }
    bool beginFrameKeeping(int widthPx, int heightPx) override;
    Rect redrawArea(const Rect& damage) const override;

    const PixelImage& framebuffer() const { return _fb; }
    int quadsDrawn() const { return _quads; }

  private:
    struct Premultiplied {
        std::vector<uint32_t> px;
        int width = 0, height = 0;
        uint64_t lastFrame = 0;
        uint64_t version = 0;  // of the picture when converted
    };
    const Premultiplied& premultiplied(const PixelImage& img);
    void fillSolid(const Quad& q, int x0, int y0, int x1, int y1);
    void drawAxisAligned(const Quad& q, int x0, int y0, int x1, int y1);
    // Texel columns first..last of two picture rows mixed by wy, edges repeated past
    // minX..maxX.
    const uint32_t* mixedRow(const uint32_t* ra, const uint32_t* rb, uint32_t wy, int first,
                             int last, int minX, int maxX);
    void drawGeneral(const Quad& q, int x0, int y0, int x1, int y1);

    PixelImage _fb;
    std::optional<Rect> _clip;
    int _quads = 0;
    uint64_t _frame = 0;
    bool _partial = false;
    std::unordered_map<uint64_t, Premultiplied> _cache;
    // Scratch: one screen row's vertically blended texels; per pixel column of a quad, the
    // texel column it reads and its filter weight.
    std::vector<uint32_t> _row;
    std::vector<int32_t> _texel;
    std::vector<uint32_t> _weight;
};

}  // namespace eng
