#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

// Draws quads as textured triangles with SDL_RenderGeometry: on the GPU when SDL has an
// accelerated renderer, in SDL's software renderer otherwise. Pictures are uploaded on first
// use and cached by PixelImage::id(); a picture whose version() moved on since is uploaded
// again. forget(id) drops a cached texture.
class SdlRenderer : public Renderer {
  public:
    // Creates an accelerated renderer, or a software one when that fails.
    explicit SdlRenderer(SDL_Window* window);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool valid() const { return _renderer != nullptr; }
    bool accelerated() const { return _accelerated; }
    SDL_Renderer* sdl() const { return _renderer; }

    void beginFrame(int widthPx, int heightPx, Color clear) override;
    void setClip(const std::optional<Rect>& clipPx) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    bool readPixels(PixelImage& out) override;
    bool upload(const PixelImage& image) override;
    // On the GPU, frames are drawn into a target texture that stays as it was until the next
    // frame, then copied to the window. SDL's software renderer fits each picture to the clip
    // (its pixels then depend on the clip's extent), so it draws every frame whole.
    bool keepsFrames() const override { return _targetsSupported; }
    bool beginFrameKeeping(int widthPx, int heightPx) override;

    // Keeps a copy of every finished frame for readPixels (costs a read-back per frame; off
    // by default).
    void setKeepFrames(bool keep) { _keepFrames = keep; }

    // Drops the cached texture of a picture.
    void forget(uint64_t imageId) override;
    size_t cachedTextures() const { return _textures.size(); }

  private:
    SDL_Texture* textureFor(const PixelImage& image);
    // Makes the frame's target texture current (a new one at a new size); false when there
    // is none and frames go straight to the window.
    bool useTarget(int widthPx, int heightPx);

    SDL_Renderer* _renderer = nullptr;
    bool _accelerated = false;
    bool _targetsSupported = false;
    SDL_Texture* _target = nullptr;
    int _targetW = 0, _targetH = 0;
    bool _targetDrawn = false;  // it holds a finished frame
    bool _intoTarget = false;   // this frame is drawn into it
    int _width = 0;
    int _height = 0;
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;  // of the picture when uploaded
    };
    std::unordered_map<uint64_t, CachedTexture> _textures;
    PixelImage _lastFrame;
    bool _haveLastFrame = false;
    bool _keepFrames = false;
};

}  // namespace eng
