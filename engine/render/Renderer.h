#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/geom/Geom.h"

namespace eng {

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color&) const = default;
};

// Decoded RGBA pixels (straight alpha, row-major, 4 bytes a pixel). The software renderer draws
// from them and the pixel-mask hit test reads them. A picture handed to a renderer that keeps
// its own copy (Renderer::upload) may let go of its pixels: it keeps its size and id, and
// data() is then null.
class PixelImage {
  public:
    // The encoded file (PNG) the pixels were decoded from.
    using Encoded = std::shared_ptr<const std::vector<uint8_t>>;

    PixelImage() = default;
    PixelImage(int width, int height);
    PixelImage(int width, int height, std::vector<uint8_t> rgba);
    // A copy is another picture: it gets its own id, so a cache never mixes the two up.
    PixelImage(const PixelImage& other);
    PixelImage& operator=(const PixelImage& other);
    PixelImage(PixelImage&& other) noexcept;
    PixelImage& operator=(PixelImage&& other) noexcept;

    int width() const { return _width; }
    int height() const { return _height; }
    const uint8_t* data() const { return _rgba.data(); }
    // Writable pixels: counts as a change (see version()).
    uint8_t* data() {
        ++_version;
        return _rgba.data();
    }
    const std::vector<uint8_t>& bytes() const { return _rgba; }
    uint8_t alphaAt(int x, int y) const { return _rgba[(size_t(y) * _width + x) * 4 + 3]; }
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c);

    // A unique id for renderers that cache uploaded copies (GPU textures).
    uint64_t id() const { return _id; }
    // Grows whenever the pixels may have changed; a cached copy of another version is stale.
    uint64_t version() const { return _version; }

    bool hasPixels() const { return !_rgba.empty(); }
    // Frees the pixels and the encoded file (after an upload); size and id stay.
    void releasePixels() {
        std::vector<uint8_t>().swap(_rgba);
        _encoded.reset();
    }

    // The file the pixels came from, for a renderer that may lose its copy (a lost GPU
    // context) and must then decode them again; null when unknown.
    const Encoded& encoded() const { return _encoded; }
    void setEncoded(Encoded file) { _encoded = std::move(file); }

  private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _rgba;
    Encoded _encoded;
    uint64_t _id = nextId();
    uint64_t _version = 0;

    static uint64_t nextId();
};

// One quad to draw: a rectangle of a picture (in its pixels) onto four corners in window pixels
// (top-left, top-right, bottom-right, bottom-left), multiplied by a tint whose alpha is the
// node's accumulated alpha. A null picture draws a solid quad in the tint colour.
struct Quad {
    const PixelImage* image = nullptr;
    Rect source;
    std::array<Point, 4> corners;
    Color tint;
};

// The axis-aligned bounds of a quad's corners (window pixels).
Rect boundsOf(const Quad& q);

// False for a quad made from broken data (infinite, NaN or absurdly large numbers): converting
// such coordinates to pixel indices would overflow, so no renderer draws it.
bool drawable(const Quad& q);

// The engine draws through this interface only; backends: software (pixels in memory, PNG
// capture), SDL (GPU or SDL's software fallback) and null (counts, draws nothing).
class Renderer {
  public:
    virtual ~Renderer() = default;

    virtual void beginFrame(int widthPx, int heightPx, Color clear) = 0;
    // Restricts drawing to an axis-aligned rectangle in window pixels; nullopt lifts the clip.
    virtual void setClip(const std::optional<Rect>& clipPx) = 0;
    virtual void drawQuad(const Quad& quad) = 0;
    virtual void endFrame() = 0;

    // Reads the last finished frame back as pixels; false where the backend cannot.
    virtual bool readPixels(PixelImage& out) = 0;

    // Texture lifetime. upload makes the backend's own copy of a picture now (a GPU texture,
    // cached by PixelImage::id) and answers whether it keeps one: true lets the caller release
    // the picture's pixels, and from then on the backend draws the picture by its id alone. A
    // backend that draws from the pixels themselves (software, null) answers false, the
    // default. A picture must not change its pixels once uploaded or drawn (make a new
    // PixelImage instead).
    virtual bool upload(const PixelImage& image) {
        (void)image;
        return false;
    }
    // Drops the backend's copy of a picture that will not be drawn again (its last use has
    // gone); nothing where the backend keeps none.
    virtual void forget(uint64_t imageId) { (void)imageId; }

    // Partial redraw. A backend whose finished frame stays intact until the next (a framebuffer
    // in memory, a target texture on the GPU) answers true; the stage then compares each frame
    // with the last and draws again only the rectangles that changed.
    virtual bool keepsFrames() const { return false; }
    // Begins a frame over the pixels of the last one, not cleared and not clipped; false (and
    // nothing begun) when the backend has none of that size.
    virtual bool beginFrameKeeping(int widthPx, int heightPx) {
        (void)widthPx;
        (void)heightPx;
        return false;
    }
    // The window pixels to draw again so that a rectangle gets exactly the pixels a whole frame
    // would give it: the rectangle itself where drawing does not depend on the clip's extent.
    virtual Rect redrawArea(const Rect& damage) const { return damage; }
    // Counts the frames begun (whole or kept): lets a caller that keeps a record of its last
    // frame see that nobody else drew on this renderer since.
    uint64_t framesBegun() const { return _framesBegun; }

  protected:
    // Backends that keep frames call this from beginFrame and beginFrameKeeping.
    void countFrame() { ++_framesBegun; }

  private:
    uint64_t _framesBegun = 0;
};

}  // namespace eng
