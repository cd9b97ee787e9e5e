#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

// Draws quads into a canvas with WebGL (WebGL 2 where the browser has it, WebGL 1 otherwise)
// and gives the same pixels as the software renderer within rounding:
// - pictures are uploaded as premultiplied copies (the software renderer's rounding), one
//   texture per picture, cached by PixelImage::id() and uploaded again when its version moves
//   on (its pixels changed);
// - the tint is premultiplied the same way; blending is source-over of premultiplied colour;
// - the sampling rule is the same: exact texels for unrotated 1:1 quads, bilinear otherwise,
//   never outside the quad's source rectangle (atlas neighbours do not bleed in);
// - the clip is a scissor of the pixels whose centres lie inside it.
// Quads are collected for the whole frame and drawn at endFrame in one buffer upload; a draw call
// takes quads of up to four pictures (one a texture unit) and of one clip, and solid quads join
// any of them, so a frame needs few.
//
// Pictures handed over by upload() that carry their encoded file may let go of their pixels:
// the renderer keeps the file (a fraction of the pixels' size) and keeps their textures
// however long they go undrawn. The canvas's drawing buffer is kept at the frame's size (the
// host asks for CSS size x device pixel ratio); a lost context drops its GL objects and, once
// the browser restores it, the pictures are uploaded again as they are drawn: from the
// engine's pixels, or decoded again from the kept file.
class WebGlRenderer : public Renderer {
  public:
    struct Options {
        std::string canvas = "#canvas";  // CSS selector of the canvas element
        int maxVersion = 2;              // 1 forces WebGL 1
        // Keeps the drawing buffer after the frame is shown (for tests reading the canvas).
        bool preserveDrawingBuffer = false;
    };

    explicit WebGlRenderer(Options options);
    WebGlRenderer() : WebGlRenderer(Options{}) {}
    ~WebGlRenderer() override;
    WebGlRenderer(const WebGlRenderer&) = delete;
    WebGlRenderer& operator=(const WebGlRenderer&) = delete;

    // False when the browser gave no WebGL context at all.
    bool valid() const { return _context != 0; }
    // 2 or 1 (0 when not valid).
    int webGlVersion() const { return _version; }

    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    // Reads the canvas's drawing buffer (valid in the task that drew the frame, or at any time
    // with preserveDrawingBuffer), as straight colour like the software renderer.
    bool readPixels(PixelImage& out) override;
    // Uploads a picture now; true (its pixels may go) when it carries its encoded file.
    bool upload(const PixelImage& image) override;

    // Figures of the last finished frame.
    int quadsInFrame() const { return _lastQuads; }
    int drawCallsInFrame() const { return _lastDrawCalls; }
    int uploadsInFrame() const { return _lastUploads; }
    size_t cachedTextures() const { return _textures.size(); }
    // Uploaded pictures that may have let go of their pixels (kept as their encoded files).
    size_t picturesFromFiles() const { return _encoded.size(); }

    // Drops the texture of a picture.
    void forget(uint64_t imageId) override;

    // Called when the browser has given back a lost context: the canvas is empty until the
    // next frame, which the host should draw even if nothing changed.
    void setContextRestoredCallback(std::function<void()> fn) { _onRestored = std::move(fn); }

  private:
    struct Vertex {
        float x, y;                    // window pixels
        float u, v;                    // picture pixels
        float u0, v0, u1, v1;          // texel-centre bounds of the source rectangle
        float dsdx, dsdy, dtdx, dtdy;  // window pixels -> the quad's own (s, t), and
        float ox, oy;                  // its corner where (s, t) = (0, 0): turned quads' cut
        float sw, sh;                  // the source rectangle's size (turned quads' mapping)
        uint8_t r, g, b, a;            // premultiplied tint
        float mode;                    // 0 solid, 1 nearest texel, 2 bilinear; + 3: cut by (s, t)
    };
    struct TextureEntry {
        unsigned name = 0;
        int width = 0, height = 0;
        uint64_t version = 0;  // of the picture when uploaded
        uint64_t lastFrame = 0;
    };
    // Texture units a batch draws from (solid quads join any batch).
    static constexpr int kSlots = 4;
    struct Batch {
        unsigned textures[kSlots] = {};
        float invSize[kSlots * 2] = {};  // 1 / the pictures' sizes: texels -> texture coordinates
        int used = 0;
        int scissor[4] = {0, 0, 0, 0};
        bool clipped = false;
        int firstQuad = 0, quads = 0;
        int slotOf(unsigned texture) const {
            for (int i = 0; i < used; ++i)
                if (textures[i] == texture)
                    return i;
            return -1;
        }
    };

    bool createContext();
    bool createObjects();
    void releaseObjects();
    const TextureEntry* textureFor(const PixelImage& image);
    void flush();
    void scissorFor(const Rect& clip, int out[4]) const;
    static bool snapToPixels(const Quad& q, Point corners[4], float su[4], float sv[4]);
    static bool widenForCut(const Quad& q, Point corners[4], float cut[4]);

    static int onContextLost(int, const void*, void* self);
    static int onContextRestored(int, const void*, void* self);

    Options _options;
    intptr_t _context = 0;
    int _version = 0;
    bool _lost = false;
    bool _ready = false;  // program and buffers exist
    int _maxTextureSize = 0;

    unsigned _program = 0, _vertexBuffer = 0, _indexBuffer = 0;
    int _uScale = -1, _uInvSize = -1, _uFragToFrame = -1;
    int _uTextures[kSlots] = {-1, -1, -1, -1};
    int _aPos = -1, _aUv = -1, _aBounds = -1, _aCut = -1, _aOrigin = -1, _aSize = -1, _aColor = -1,
        _aMode = -1;

    int _width = 0, _height = 0;     // the frame, in window pixels
    int _bufferW = 0, _bufferH = 0;  // the drawing buffer
    std::optional<Rect> _clip;
    uint64_t _frame = 0;

    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
    std::unordered_map<uint64_t, TextureEntry> _textures;
    std::unordered_set<uint64_t> _refused;  // pictures too large for a texture
    // The files of uploaded pictures, by picture id: decoded again after a lost context.
    std::unordered_map<uint64_t, PixelImage::Encoded> _encoded;
    std::function<void()> _onRestored;

    int _quads = 0, _drawCalls = 0, _uploads = 0;
    int _lastQuads = 0, _lastDrawCalls = 0, _lastUploads = 0;
};

}  // namespace eng
