/*
 * Draws frames of quads through SDL's 2D renderer, each quad as two triangles, with pictures kept
 * as textures under their id and version. Where render targets work, a frame goes upside down into
 * a texture that outlives it, and endFrame flips it onto the window; otherwise it goes straight to
 * the window. A frame runs from beginFrame, or beginFrameKeeping to draw over the previous one,
 * through setClip and drawQuad to endFrame. _intoTarget, set at the start, decides how clips,
 * corners and read-back treat the vertical axis, so these have to change together.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Swaps rows from the outside in: of five rows, 0 and 4 then 1 and 3 change places and row 2
// stays. An image without rows is left alone.
void flipRows(PixelImage& image) {
    const size_t row = size_t(image.width()) * 4;
    std::vector<uint8_t> scratch(row);
    uint8_t* px = image.data();
    for (int y = 0, other = image.height() - 1; y < other; ++y, --other) {
        std::memcpy(scratch.data(), px + size_t(y) * row, row);
        std::memcpy(px + size_t(y) * row, px + size_t(other) * row, row);
        std::memcpy(px + size_t(other) * row, scratch.data(), row);
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Window* window) {
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (_renderer) {
        _accelerated = true;
    } else {
        SDL_Log("no GPU renderer (%s); drawing in software", SDL_GetError());
        _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer) {
        // Quads without a picture blend by this mode; those with one use the mode set on their
        // texture in textureFor.
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        _targetsSupported = _accelerated && SDL_RenderTargetSupported(_renderer) == SDL_TRUE;
    } else {
        SDL_Log("no renderer: %s", SDL_GetError());
    }
}

SdlRenderer::~SdlRenderer() {
    // Textures go before the renderer, because SDL_DestroyRenderer frees those that belong to it
    // and their pointers would then dangle.
    for (auto& [id, cached] : _textures) {
        SDL_DestroyTexture(cached.texture);
    }
    if (_target) {
        SDL_DestroyTexture(_target);
    }
    if (_renderer) {
        SDL_DestroyRenderer(_renderer);
    }
}

bool SdlRenderer::useTarget(int widthPx, int heightPx) {
    if (!_targetsSupported || widthPx <= 0 || heightPx <= 0) {
        return false;
    }
    // A target of another size is dropped here and made anew below, which also loses the frame it
    // held.
    if (_target && (_targetW != widthPx || _targetH != heightPx)) {
        SDL_DestroyTexture(_target);
        _target = nullptr;
    }
    if (!_target) {
        // A new texture has no finished frame yet, so beginFrameKeeping refuses until endFrame has
        // completed one.
        _targetDrawn = false;
        _target = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    widthPx, heightPx);
        if (!_target) {
            SDL_Log("frame texture %dx%d: %s", widthPx, heightPx, SDL_GetError());
            // After one failure no further attempt is made: keepsFrames() turns false and later
            // frames go straight to the window.
            _targetsSupported = false;
            return false;
        }
        _targetW = widthPx;
        _targetH = heightPx;
        // Copied to the window pixel for pixel.
        SDL_SetTextureBlendMode(_target, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_target, SDL_ScaleModeNearest);
    }
    SDL_SetRenderTarget(_renderer, _target);
    return true;
}

bool SdlRenderer::beginFrameKeeping(int widthPx, int heightPx) {
    // Checked before anything is changed or the frame is counted, so after false the caller can
    // start a full beginFrame instead. On success nothing is cleared and the previous picture
    // stays underneath.
    if (!_renderer || !_target || !_targetDrawn || _targetW != widthPx || _targetH != heightPx) {
        return false;
    }
    _width = widthPx;
    _height = heightPx;
    countFrame();
    _intoTarget = true;
    SDL_SetRenderTarget(_renderer, _target);
    SDL_RenderSetClipRect(_renderer, nullptr);
    return true;
}

void SdlRenderer::beginFrame(int widthPx, int heightPx, Color clear) {
    _width = widthPx;
    _height = heightPx;
    countFrame();
    if (!_renderer) {
        return;
    }
    _intoTarget = useTarget(widthPx, heightPx);
    if (!_intoTarget) {
        // Without a target texture the window itself is drawn into, the right way up.
        SDL_SetRenderTarget(_renderer, nullptr);
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::setClip(const std::optional<Rect>& clipPx) {
    if (!_renderer) {
        return;
    }
    if (!clipPx) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // Whole pixels whose centres lie inside the clip, as the software renderer does.
    int l = int(std::lround(clipPx->left())), t = int(std::lround(clipPx->top()));
    int r = int(std::lround(clipPx->right())), b = int(std::lround(clipPx->bottom()));
    // Edges at 10.4 and 20.6 round to 10 and 21, which keeps the pixels with centres 10.5 to 20.5.
    // Reversed edges count as empty.
    SDL_Rect rect{l, t, std::max(0, r - l), std::max(0, b - t)};
    if (rect.w == 0 || rect.h == 0) {
        // SDL treats an empty clip as no clip; clip to a pixel outside the window instead.
        rect = SDL_Rect{-2, -2, 1, 1};
    }
    if (_intoTarget) {
        rect.y = _height - rect.y - rect.h;  // the frame is drawn upside down, see drawQuad
    }
    SDL_RenderSetClipRect(_renderer, &rect);
}

// The cache owns the returned texture; a changed picture size, forget or the destructor destroys
// it, so callers use it at once and do not keep it.
SDL_Texture* SdlRenderer::textureFor(const PixelImage& image) {
    auto it = _textures.find(image.id());
    if (it != _textures.end()) {
        CachedTexture& cached = it->second;
        if (cached.version == image.version()) {
            return cached.texture;
        }
        // The picture changed since it was uploaded: new pixels, in place when the size held.
        int w = 0, h = 0;
        SDL_QueryTexture(cached.texture, nullptr, nullptr, &w, &h);
        if (w == image.width() && h == image.height()) {
            SDL_UpdateTexture(cached.texture, nullptr, image.data(), image.width() * 4);
            cached.version = image.version();
            return cached.texture;
        }
        SDL_DestroyTexture(cached.texture);
        // Erased together with its texture, so that the new upload below can take the id; emplace
        // would not replace an existing entry.
        _textures.erase(it);
    }
    // Comes after the cache lookup, so a picture that has let go of its pixels is still drawn from
    // its texture while its version is unchanged.
    if (image.width() <= 0 || image.height() <= 0 || !image.hasPixels()) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
    if (!texture) {
        SDL_Log("texture %dx%d: %s", image.width(), image.height(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, image.data(), image.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _textures.emplace(image.id(), CachedTexture{texture, image.version()});
    return texture;
}

void SdlRenderer::drawQuad(const Quad& quad) {
    if (!_renderer || quad.tint.a == 0) {
        return;
    }
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (quad.image) {
        texture = textureFor(*quad.image);
        if (!texture) {
            // A null texture would make SDL fill the quad with the tint, so a picture that cannot
            // be uploaded is skipped.
            return;
        }
        float w = float(quad.image->width()), h = float(quad.image->height());
        // SDL wants texture coordinates as fractions of the picture: a source edge at 64 in a
        // picture 256 wide becomes 0.25.
        u0 = quad.source.left() / w;
        v0 = quad.source.top() / h;
        u1 = quad.source.right() / w;
        v1 = quad.source.bottom() / h;
    }
    SDL_Color colour{quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a};
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    // SDL draws into a target texture the other way up from the window (GL counts rows from
    // the bottom): drawn upside down there, every quad meets the rasteriser exactly as in the
    // window, edges on pixel centres included, and the frame is copied back flipped.
    const float flipFrom = _intoTarget ? float(_height) : 0.0f;
    // With _height = 600 a corner at y = 100 is drawn at 500, and the flip in endFrame brings it
    // back to 100.
    const float ySign = _intoTarget ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) {
        vertices[i].position = SDL_FPoint{quad.corners[i].x, flipFrom + ySign * quad.corners[i].y};
        vertices[i].color = colour;
        vertices[i].tex_coord = SDL_FPoint{uv[i][0], uv[i][1]};
    }
    // Both triangles share the diagonal from corner 0 to corner 2, so the corners have to run
    // around the quad in order.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
}

void SdlRenderer::endFrame() {
    if (!_renderer) {
        return;
    }
    // Keep a copy before presenting: after SDL_RenderPresent the back buffer is undefined.
    _haveLastFrame = false;
    if (_keepFrames && _width > 0 && _height > 0) {
        PixelImage frame(_width, _height);
        SDL_RenderSetClipRect(_renderer, nullptr);
        // Reads whatever is being drawn into, so it has to come before the switch back to the
        // window below.
        if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, frame.data(),
                                 _width * 4) == 0) {
            if (_intoTarget) {
                flipRows(frame);
            }
            _lastFrame = std::move(frame);
            _haveLastFrame = true;
        }
    }
    // From here on the target holds a whole frame that beginFrameKeeping may build on.
    _targetDrawn = _intoTarget;
    if (_intoTarget) {
        // The window must be current before the copy, as a texture cannot be drawn into itself.
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderCopyEx(_renderer, _target, nullptr, nullptr, 0, nullptr, SDL_FLIP_VERTICAL);
    }
    SDL_RenderPresent(_renderer);
}

// Succeeds only if setKeepFrames(true) was in force when the last frame ended; out receives a copy
// of that frame.
bool SdlRenderer::readPixels(PixelImage& out) {
    if (!_haveLastFrame) {
        return false;
    }
    out = _lastFrame;
    return true;
}

// Fills the cache ahead of the first draw, so that drawQuad finds the texture ready.
bool SdlRenderer::upload(const PixelImage& image) {
    return _renderer && image.hasPixels() && textureFor(image) != nullptr;
}

// An unknown id is ignored. If the picture is drawn again later, textureFor uploads it anew,
// provided it still has its pixels.
void SdlRenderer::forget(uint64_t imageId) {
    auto it = _textures.find(imageId);
    if (it != _textures.end()) {
        SDL_DestroyTexture(it->second.texture);
        _textures.erase(it);
    }
}

}  // namespace eng
