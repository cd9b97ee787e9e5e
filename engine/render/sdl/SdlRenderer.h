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

    // Keeps a copy of every finished frame for readPixels (costs a read-back per frame; off
    // by default).
    void setKeepFrames(bool keep) { _keepFrames = keep; }

    // Drops the cached texture of a picture.
    void forget(uint64_t imageId) override;
    size_t cachedTextures() const { return _textures.size(); }

  private:
    SDL_Texture* textureFor(const PixelImage& image);

    SDL_Renderer* _renderer = nullptr;
    bool _accelerated = false;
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
