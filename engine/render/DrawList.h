#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/DamageRegion.h"
#include "engine/render/Renderer.h"

namespace eng {

// The quads of one frame in order, each with its clip, recorded through the Renderer interface:
// a frame can then be compared with the one before (where they differ is the damage) and drawn
// onto a real renderer, whole or only inside some rectangles.
class DrawList : public Renderer {
  public:
    struct Entry {
        Quad quad;  // its picture pointer is valid only while this frame is drawn
        uint64_t imageId = 0, imageVersion = 0;
        std::optional<Rect> clip;
        Rect pixels;  // whole window pixels it may touch, within its clip and the frame
        bool sameAs(const Entry& other) const;
    };

    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override {}
    bool readPixels(PixelImage&) override { return false; }

    int width() const { return _width; }
    int height() const { return _height; }
    Color clearColor() const { return _clear; }
    const std::vector<Entry>& entries() const { return _entries; }

    // Draws every entry onto a renderer inside its beginFrame .. endFrame.
    void replay(Renderer& out) const;
    // Draws one rectangle of whole pixels again: filled with the clear colour (which must be
    // opaque), then every entry that touches it, clipped to it.
    void replayInside(Renderer& out, const Rect& area) const;

    // Adds to `out` the rectangles where this frame may differ from `before` (of the same size):
    // the pixels of every entry of either list that the other does not draw in the same order.
    void addDamageSince(const DrawList& before, DamageRegion& out) const;

  private:
    int _width = 0, _height = 0;
    Color _clear;
    std::optional<Rect> _clip;
    std::vector<Entry> _entries;
};

}  // namespace eng
