#include "engine/render/webgl/WebGlRenderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/util/Log.h"

namespace eng {

namespace {

// One draw call takes at most this many quads (16-bit indices).
constexpr int kMaxQuadsPerDraw = 16384;
// Textures not drawn for this many frames are deleted (the engine gives no word when a
// picture is gone; the software renderer forgets its copies after as long).
constexpr uint64_t kForgetAfterFrames = 300;

// The software renderer's rounding of a * b / 255.
inline uint32_t mul255(uint32_t a, uint32_t b) {
    // Rounds to nearest without a division for inputs from 0 to 255. With 200 and 128, t is 25728,
    // t >> 8 is 100, and 25828 >> 8 gives 100, as 25600 / 255 = 100.4 does. Multiplying by 255
    // returns the other value unchanged.
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Texel coordinates are carried in picture pixels so that "nearest" can be floor(u) + 0.5 as in
// the software sampler; they need high precision in the fragment shader.
const char* kVertexShader = R"(
attribute vec2 aPos;
attribute vec2 aUv;
attribute vec4 aBounds;
attribute vec4 aColor;
attribute vec4 aCut;
attribute vec2 aOrigin;
attribute vec2 aSize;
attribute float aMode;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vBounds;
varying vec4 vColor;
varying vec4 vCut;
varying vec2 vOrigin;
varying vec2 vSize;
varying float vMode;
void main() {
    vUv = aUv;
    vCut = aCut;
    vOrigin = aOrigin;
    vSize = aSize;
    vBounds = aBounds;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPos.x * uScale.x - 1.0, 1.0 - aPos.y * uScale.y, 0.0, 1.0);
}
)";

// One program serves every kind of quad, so differing quads can share a draw call. A mode of 11
// splits into slot floor(11.5 / 6) = 1 and 5, which is cut (3) plus bilinear (2). The clamp to
// vBounds keeps filtering from reaching texels outside the source rectangle. Texel and tint are
// both premultiplied, so their product is too.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
uniform vec2 uInvSize[4];
varying vec2 vUv;
varying vec4 vBounds;
varying vec4 vColor;
varying vec4 vCut;
varying vec2 vOrigin;
varying vec2 vSize;
varying float vMode;
uniform vec3 uFragToFrame;
// A batch draws from up to four pictures, one a texture unit.
vec4 texel(float slot, vec2 uv) {
    if (slot < 0.5)
        return texture2D(uTexture0, uv * uInvSize[0]);
    if (slot < 1.5)
        return texture2D(uTexture1, uv * uInvSize[1]);
    if (slot < 2.5)
        return texture2D(uTexture2, uv * uInvSize[2]);
    return texture2D(uTexture3, uv * uInvSize[3]);
}
void main() {
    // vMode = sampling (0 solid, 1 nearest, 2 bilinear) + 3 when cut + 6 x texture slot.
    float slot = floor((vMode + 0.5) / 6.0);
    float mode = vMode - slot * 6.0;
    vec2 uv = vUv;
    if (mode > 2.5) {
        // The pixel centre in frame pixels (top-down) and in the quad's own coordinates.
        vec2 p = vec2(gl_FragCoord.x * uFragToFrame.x, (uFragToFrame.z - gl_FragCoord.y) * uFragToFrame.y);
        vec2 d = p - vOrigin;
        vec2 st = vec2(dot(d, vCut.xy), dot(d, vCut.zw));
        if (st.x < 0.0 || st.y < 0.0 || st.x >= 1.0 || st.y >= 1.0)
            discard;
        // Sampled where the software renderer samples, not at the rasteriser's rounded
        // interpolation: vUv is the source rectangle's corner here.
        uv = vUv + st * vSize;
        mode -= 3.0;
    }
    if (mode < 0.5) {
        gl_FragColor = vColor;
        return;
    }
    // Nearest: the texel floor(u) as the software sampler takes it; the small bias keeps a
    // coordinate that is a whole number there (a 1:1 picture on a half pixel) from falling
    // one texel short after interpolation.
    if (mode < 1.5)
        uv = floor(uv + 1.0 / 256.0) + 0.5;
    uv = clamp(uv, vBounds.xy, vBounds.zw);
    gl_FragColor = texel(slot, uv) * vColor;
}
)";

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        eng::log::error(std::string("WebGL shader: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

WebGlRenderer::WebGlRenderer(Options options) : _options(std::move(options)) {
    if (!createContext())
        return;
    // The callbacks receive this as their user data, so the object must stay at its address until
    // the destructor removes them. They are set before createObjects, so even if that fails, a
    // later restore of the context runs it again.
    emscripten_set_webglcontextlost_callback(_options.canvas.c_str(), this, true, onContextLost);
    emscripten_set_webglcontextrestored_callback(_options.canvas.c_str(), this, true,
                                                 onContextRestored);
    _ready = createObjects();
}

WebGlRenderer::~WebGlRenderer() {
    if (!_context)
        return;
    // Removed first, so that no context event can reach an object that is being torn down.
    emscripten_set_webglcontextlost_callback(_options.canvas.c_str(), nullptr, true, nullptr);
    emscripten_set_webglcontextrestored_callback(_options.canvas.c_str(), nullptr, true, nullptr);
    // GL deletes act on the current context, which may be another renderer's at this moment.
    emscripten_webgl_make_context_current(_context);
    releaseObjects();
    emscripten_webgl_destroy_context(_context);
}

bool WebGlRenderer::createContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = true;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;  // edges as the software renderer: a pixel is in or out
    attrs.premultipliedAlpha = true;
    attrs.preserveDrawingBuffer = _options.preserveDrawingBuffer;
    attrs.enableExtensionsByDefault = false;
    for (int version = std::clamp(_options.maxVersion, 1, 2); version >= 1 && !_context;
         --version) {
        attrs.majorVersion = version;
        attrs.minorVersion = 0;
        EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx =
            emscripten_webgl_create_context(_options.canvas.c_str(), &attrs);
        if (ctx > 0) {
            _context = ctx;
            _version = version;
        }
    }
    if (!_context) {
        eng::log::error("WebGL: no context on " + _options.canvas);
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    return true;
}

bool WebGlRenderer::createObjects() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs)
        return false;
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        eng::log::error(std::string("WebGL program: ") + log);
        return false;
    }
    _aPos = glGetAttribLocation(_program, "aPos");
    _aUv = glGetAttribLocation(_program, "aUv");
    _aBounds = glGetAttribLocation(_program, "aBounds");
    _aColor = glGetAttribLocation(_program, "aColor");
    _aCut = glGetAttribLocation(_program, "aCut");
    _aMode = glGetAttribLocation(_program, "aMode");
    _uScale = glGetUniformLocation(_program, "uScale");
    for (int i = 0; i < kSlots; ++i)
        _uTextures[i] = glGetUniformLocation(_program, ("uTexture" + std::to_string(i)).c_str());
    _uInvSize = glGetUniformLocation(_program, "uInvSize[0]");
    _uFragToFrame = glGetUniformLocation(_program, "uFragToFrame");
    _aOrigin = glGetAttribLocation(_program, "aOrigin");
    _aSize = glGetAttribLocation(_program, "aSize");

    std::vector<uint16_t> indices(size_t(kMaxQuadsPerDraw) * 6);
    for (int q = 0; q < kMaxQuadsPerDraw; ++q) {
        uint16_t b = uint16_t(q * 4);
        uint16_t* i = &indices[size_t(q) * 6];
        i[0] = b;
        i[1] = uint16_t(b + 1);
        i[2] = uint16_t(b + 2);
        i[3] = b;
        i[4] = uint16_t(b + 2);
        i[5] = uint16_t(b + 3);
    }
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);

    glUseProgram(_program);
    for (int i = 0; i < kSlots; ++i)
        glUniform1i(_uTextures[i], i);
    glActiveTexture(GL_TEXTURE0);
    glEnableVertexAttribArray(GLuint(_aPos));
    glEnableVertexAttribArray(GLuint(_aUv));
    glEnableVertexAttribArray(GLuint(_aBounds));
    glEnableVertexAttribArray(GLuint(_aColor));
    glEnableVertexAttribArray(GLuint(_aCut));
    glEnableVertexAttribArray(GLuint(_aOrigin));
    glEnableVertexAttribArray(GLuint(_aSize));
    glEnableVertexAttribArray(GLuint(_aMode));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    // Source-over of premultiplied colour, alpha included, as the software renderer.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    _maxTextureSize = maxSize;
    return true;
}

// With the context lost only the bookkeeping is cleared, since its GL names no longer mean
// anything. The names are zeroed either way, so createObjects can start afresh.
void WebGlRenderer::releaseObjects() {
    for (auto& [id, entry] : _textures)
        if (!_lost)
            glDeleteTextures(1, &entry.name);
    _textures.clear();
    if (!_lost) {
        if (_program)
            glDeleteProgram(_program);
        if (_vertexBuffer)
            glDeleteBuffers(1, &_vertexBuffer);
        if (_indexBuffer)
            glDeleteBuffers(1, &_indexBuffer);
    }
    _program = _vertexBuffer = _indexBuffer = 0;
    _ready = false;
}

int WebGlRenderer::onContextLost(int, const void*, void* self) {
    auto* r = static_cast<WebGlRenderer*>(self);
    // Set before releaseObjects, which reads it to leave out the GL deletes.
    r->_lost = true;
    r->releaseObjects();  // the names are dead with the context
    // The queued batches hold names of textures that died with the context, so they must not reach
    // flush.
    r->_vertices.clear();
    r->_batches.clear();
    return true;  // lets the browser restore the context
}

int WebGlRenderer::onContextRestored(int, const void*, void* self) {
    auto* r = static_cast<WebGlRenderer*>(self);
    r->_lost = false;
    emscripten_webgl_make_context_current(r->_context);
    // A restored context keeps its handle but has none of its former objects or settings, so all
    // of them are made again.
    r->_ready = r->createObjects();
    // Nothing on the canvas now: the pictures are uploaded again as the next frame draws them.
    if (r->_ready && r->_onRestored)
        r->_onRestored();
    return true;
}

void WebGlRenderer::beginFrame(int widthPx, int heightPx, Color clear) {
    _width = std::max(widthPx, 0);
    _height = std::max(heightPx, 0);
    _vertices.clear();
    _batches.clear();
    _clip.reset();
    _quads = _drawCalls = _uploads = 0;
    // Counts frames even while nothing can be drawn; textureFor stamps entries with it and
    // endFrame measures their age by it.
    ++_frame;
    if (!_ready || _lost)
        return;
    emscripten_webgl_make_context_current(_context);
    // The drawing buffer follows the frame: the host sizes frames as CSS size x device pixel
    // ratio, so the page shows them pixel for pixel.
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size(_options.canvas.c_str(), &cw, &ch);
    // Setting a canvas size clears its buffer and may reallocate it, so it is done only on a
    // change, and not for an empty frame.
    if ((cw != _width || ch != _height) && _width > 0 && _height > 0)
        emscripten_set_canvas_element_size(_options.canvas.c_str(), _width, _height);
    // The browser may give a smaller buffer than asked (its size limit): the frame is scaled
    // into what there is.
    emscripten_webgl_get_drawing_buffer_size(_context, &_bufferW, &_bufferH);
    glViewport(0, 0, _bufferW, _bufferH);
    // glClear obeys the scissor, so a test left on would leave part of the old frame standing.
    glDisable(GL_SCISSOR_TEST);
    // The clear colour is premultiplied like everything else in the buffer: red 255 at alpha 128
    // is cleared as 128.
    glClearColor(float(mul255(clear.r, clear.a)) / 255.0f, float(mul255(clear.g, clear.a)) / 255.0f,
                 float(mul255(clear.b, clear.a)) / 255.0f, float(clear.a) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void WebGlRenderer::setClip(const std::optional<Rect>& clipPx) {
    // Only remembered here. drawQuad turns it into a scissor for each quad, so quads already
    // queued keep the clip they were drawn under.
    _clip = clipPx;
}

// Pixels whose centres lie inside the clip (and the frame), in drawing-buffer coordinates
// (origin bottom-left): x, y, width, height.
void WebGlRenderer::scissorFor(const Rect& clip, int out[4]) const {
    Rect area = Rect{0, 0, float(_width), float(_height)}.intersection(clip);
    // ceil(edge - 0.5) is the first pixel whose centre is at or past the edge. A clip from 10.4 to
    // 20.6 gives x0 = 10 and x1 = 21, so columns 10 to 20; a left edge at 10.6 would start at 11.
    int x0 = std::max(int(std::ceil(area.left() - 0.5f)), 0);
    int x1 = std::min(int(std::ceil(area.right() - 0.5f)), _width);
    int y0 = std::max(int(std::ceil(area.top() - 0.5f)), 0);
    int y1 = std::min(int(std::ceil(area.bottom() - 0.5f)), _height);
    // An empty area becomes a scissor of zero size, which lets nothing through, and is not
    // mistaken for having no clip.
    if (area.empty() || x1 <= x0 || y1 <= y0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    // Scales edges and not sizes, so clips that touch in the frame still touch in a smaller
    // buffer. With a 4000 pixel frame in a 2000 pixel buffer, x1 = 300 becomes 150.
    if (_bufferW != _width || _bufferH != _height) {
        float sx = float(_bufferW) / float(std::max(_width, 1));
        float sy = float(_bufferH) / float(std::max(_height, 1));
        x0 = int(std::lround(x0 * sx));
        x1 = int(std::lround(x1 * sx));
        y0 = int(std::lround(y0 * sy));
        y1 = int(std::lround(y1 * sy));
    }
    out[0] = x0;
    // GL counts rows from the bottom: in a buffer 600 high, a clip ending at y1 = 200 starts at
    // row 400.
    out[1] = _bufferH - y1;
    out[2] = x1 - x0;
    out[3] = y1 - y0;
}

const WebGlRenderer::TextureEntry* WebGlRenderer::textureFor(const PixelImage& image) {
    auto it = _textures.find(image.id());
    if (it != _textures.end() && it->second.version == image.version() &&
        it->second.width == image.width() && it->second.height == image.height()) {
        it->second.lastFrame = _frame;
        return &it->second;
    }
    const size_t n = size_t(image.width()) * image.height();
    // A picture that let go of its pixels after its upload is decoded again from its file (its
    // texture went with a lost context).
    std::optional<PixelImage> decoded;
    const PixelImage* pixels = &image;
    if (auto kept = _encoded.find(image.id()); !image.hasPixels() && kept != _encoded.end()) {
        decoded = decodeImage(*kept->second, _maxTextureSize);
        if (decoded)
            pixels = &*decoded;
    }
    if (image.width() > _maxTextureSize || image.height() > _maxTextureSize ||
        pixels->width() != image.width() || pixels->height() != image.height() ||
        pixels->bytes().size() < n * 4) {
        if (_refused.insert(image.id()).second)  // said once, not every frame
            eng::log::warning("WebGL: picture " + std::to_string(image.width()) + "x" +
                              std::to_string(image.height()) + " not drawn (largest texture: " +
                              std::to_string(_maxTextureSize) + ")");
        return nullptr;
    }
    // The software renderer's premultiplied copy, texel for texel (only for the upload).
    std::vector<uint8_t> premultiplied(n * 4);
    const uint8_t* s = pixels->data();
    uint8_t* d = premultiplied.data();
    for (size_t i = 0; i < n; ++i, s += 4, d += 4) {
        uint32_t a = s[3];
        if (a == 0) {
            std::memset(d, 0, 4);
            continue;
        }
        d[0] = uint8_t(mul255(s[0], a));
        d[1] = uint8_t(mul255(s[1], a));
        d[2] = uint8_t(mul255(s[2], a));
        d[3] = uint8_t(a);
    }
    TextureEntry& e = _textures[image.id()];
    if (!e.name)
        glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A changed picture of the same size is updated in place.
    if (e.width == image.width() && e.height == image.height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, e.width, e.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        premultiplied.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, premultiplied.data());
    e.width = image.width();
    e.height = image.height();
    e.version = image.version();
    e.lastFrame = _frame;
    ++_uploads;
    return &e;
}

void WebGlRenderer::drawQuad(const Quad& q) {
    if (!_ready || _lost || q.tint.a == 0 || _width == 0 || _height == 0 || !drawable(q))
        return;
    // Skip what cannot cover a pixel centre inside the frame and the clip (as the software
    // renderer does; the scissor then cuts the rest).
    const Extent e = visibleExtent(q, _width, _height, _clip);
    const float l = e.left, t = e.top, r = e.right, b = e.bottom;
    if (std::ceil(r - 0.5f) <= std::ceil(l - 0.5f) || std::ceil(b - 0.5f) <= std::ceil(t - 0.5f))
        return;
    // A picture with nothing to show (uploaded ones may have let go of their pixels).
    if (q.image && ((!q.image->hasPixels() && !_encoded.contains(q.image->id())) ||
                    q.source.empty() || q.image->width() <= 0 || q.image->height() <= 0))
        return;

    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    float mode = 0;
    const TextureEntry* tex = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (q.image) {
        tex = textureFor(*q.image);
        if (!tex)
            return;
        bool axisAligned = c0.y == c1.y && c0.x == c3.x && c1.x > c0.x && c3.y > c0.y;
        bool exact = false;
        if (axisAligned) {
            float dudx = q.source.width / (c1.x - c0.x);
            float dvdy = q.source.height / (c3.y - c0.y);
            exact = std::abs(dudx - 1) < 1e-3f && std::abs(dvdy - 1) < 1e-3f;
        }
        mode = exact ? 1.0f : 2.0f;
        const int w = q.image->width(), h = q.image->height();
        int x0 = std::clamp(int(std::floor(q.source.x)), 0, w - 1);
        int y0 = std::clamp(int(std::floor(q.source.y)), 0, h - 1);
        int x1 = std::clamp(int(std::ceil(q.source.right())) - 1, x0, w - 1);
        int y1 = std::clamp(int(std::ceil(q.source.bottom())) - 1, y0, h - 1);
        u0 = float(x0) + 0.5f;
        v0 = float(y0) + 0.5f;
        u1 = float(x1) + 0.5f;
        v1 = float(y1) + 0.5f;
    }

    int scissor[4] = {0, 0, 0, 0};
    if (_clip)
        scissorFor(*_clip, scissor);
    const bool clipped = _clip.has_value();
    Batch* batch = _batches.empty() ? nullptr : &_batches.back();
    int slot = -1;  // the quad's picture among the batch's textures
    bool fits = batch && batch->quads < kMaxQuadsPerDraw && batch->clipped == clipped &&
                (!clipped || std::equal(scissor, scissor + 4, batch->scissor));
    if (fits && tex) {
        slot = batch->slotOf(tex->name);
        fits = slot >= 0 || batch->used < kSlots;
    }
    if (!fits) {
        Batch next;
        next.clipped = clipped;
        std::copy(scissor, scissor + 4, next.scissor);
        next.firstQuad = _quads;
        _batches.push_back(next);
        batch = &_batches.back();
    }
    if (tex && slot < 0) {
        slot = batch->used++;
        batch->textures[slot] = tex->name;
        batch->invSize[slot * 2] = 1.0f / float(tex->width);
        batch->invSize[slot * 2 + 1] = 1.0f / float(tex->height);
    }
    if (slot > 0)
        mode += 6.0f * float(slot);
    ++batch->quads;
    ++_quads;

    const uint8_t cr = uint8_t(mul255(q.tint.r, q.tint.a)),
                  cg = uint8_t(mul255(q.tint.g, q.tint.a)),
                  cb = uint8_t(mul255(q.tint.b, q.tint.a)), ca = q.tint.a;
    Point corners[4] = {q.corners[0], q.corners[1], q.corners[2], q.corners[3]};
    float su[4] = {q.source.left(), q.source.right(), q.source.right(), q.source.left()};
    float sv[4] = {q.source.top(), q.source.top(), q.source.bottom(), q.source.bottom()};
    float cut[4] = {0, 0, 0, 0};
    if (!snapToPixels(q, corners, su, sv) && widenForCut(q, corners, cut)) {
        mode += 3;  // the fragment shader cuts at the quad's own edges and maps (s, t) itself
        std::fill(su, su + 4, q.source.x);
        std::fill(sv, sv + 4, q.source.y);
    }
    for (int i = 0; i < 4; ++i)
        _vertices.push_back(Vertex{corners[i].x,
                                   corners[i].y,
                                   su[i],
                                   sv[i],
                                   u0,
                                   v0,
                                   u1,
                                   v1,
                                   cut[0],
                                   cut[1],
                                   cut[2],
                                   cut[3],
                                   c0.x,
                                   c0.y,
                                   q.source.width,
                                   q.source.height,
                                   cr,
                                   cg,
                                   cb,
                                   ca,
                                   mode});
}

// A turned quad is sent a pixel wider on every side with the map from window pixels to its own
// coordinates (s, t); the fragment shader keeps the pixels whose centres have 0 <= s < 1 and
// 0 <= t < 1, as the software renderer does (the rasteriser's own edge rule rounds positions to
// a fraction of a pixel first and so takes or leaves other edge pixels). cut: ds/dx, ds/dy,
// dt/dx, dt/dy.
bool WebGlRenderer::widenForCut(const Quad& q, Point corners[4], float cut[4]) {
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    const float ux = c1.x - c0.x, uy = c1.y - c0.y, vx = c3.x - c0.x, vy = c3.y - c0.y;
    const float signedDet = ux * vy - uy * vx, det = std::abs(signedDet);
    // With no area there is no map from pixels back to (s, t), and the divisions below would fail.
    if (det < 1e-6f)
        return false;
    // The inverse of the matrix with columns U and V. For U = (6, 8) and V = (-8, 6) the
    // determinant is 100 and cut is 0.06, 0.08, -0.08, 0.06; the offset (6, 8) then gives s = 0.36
    // + 0.64 = 1 and t = 0. The signed determinant keeps this right for mirrored quads.
    cut[0] = vy / signedDet;
    cut[1] = -vx / signedDet;
    cut[2] = -uy / signedDet;
    cut[3] = ux / signedDet;
    // One pixel across: the distance between the s = 0 and s = 1 edges is det / |V|.
    const float es = std::hypot(vx, vy) / det, et = std::hypot(ux, uy) / det;
    const float sk[4] = {-es, 1 + es, 1 + es, -es}, tk[4] = {-et, -et, 1 + et, 1 + et};
    for (int i = 0; i < 4; ++i)
        corners[i] = {c0.x + sk[i] * ux + tk[i] * vx, c0.y + sk[i] * uy + tk[i] * vy};
    return true;
}

// A quad whose edges run along the axes (most of them: unturned, flipped or turned by right
// angles) often has an edge exactly on a pixel centre (x.5), where the GPU's float arithmetic
// and the software renderer's can fall either side. Such quads are sent with whole-pixel edges
// around exactly the pixels the software renderer fills (the picture mapped as before), so no
// pixel centre lies near an edge any more.
bool WebGlRenderer::snapToPixels(const Quad& q, Point corners[4], float su[4], float sv[4]) {
    const Point &c0 = q.corners[0], &c1 = q.corners[1], &c3 = q.corners[3];
    const float ux = c1.x - c0.x, uy = c1.y - c0.y, vx = c3.x - c0.x, vy = c3.y - c0.y;
    // Covers flips and right-angle turns as well: either U runs along x and V along y, or the
    // other way round.
    const bool straight = (uy == 0 && vx == 0) || (ux == 0 && vy == 0);
    const float det = ux * vy - uy * vx;
    if (!straight || std::abs(det) < 1e-9f)
        return false;
    // Along each axis the edge where the quad's own coordinate is 0 is inside, the other not
    // (for an unturned quad: the left and top edges).
    auto span = [](float zeroEdge, float oneEdge, int& first, int& end) {
        // Edges at 10.5 and 20.5 give first = 10 and end = 20: the pixel centred on the zero edge
        // is kept and the one on the far edge is not.
        if (zeroEdge <= oneEdge) {
            first = int(std::ceil(zeroEdge - 0.5f));
            end = int(std::ceil(oneEdge - 0.5f));
        } else {
            // For a flipped quad the zero edge is the larger one, so the rounding is mirrored.
            // With the zero edge at 20.5 and the other at 10.5 it gives pixels 11 to 20, keeping
            // the centre at 20.5 and leaving out 10.5.
            first = int(std::floor(oneEdge - 0.5f)) + 1;
            end = int(std::floor(zeroEdge - 0.5f)) + 1;
        }
    };
    int x0, x1, y0, y1;
    if (uy == 0) {  // U along x, V along y
        span(c0.x, c1.x, x0, x1);
        span(c0.y, c3.y, y0, y1);
    } else {
        span(c0.x, c3.x, x0, x1);
        span(c0.y, c1.y, y0, y1);
    }
    if (x1 <= x0 || y1 <= y0)
        return true;  // covers no pixel centre: left as it is, the rasteriser draws nothing
    const float dsdx = vy / det, dsdy = -vx / det, dtdx = -uy / det, dtdy = ux / det;
    const float px[4] = {float(x0), float(x1), float(x1), float(x0)};
    const float py[4] = {float(y0), float(y0), float(y1), float(y1)};
    for (int i = 0; i < 4; ++i) {
        float dx = px[i] - c0.x, dy = py[i] - c0.y;
        // Maps each moved corner back into the quad, so the picture does not shift with the edges.
        // A quad from 10.3 to 20.3 showing 10 texels starts at x0 = 10, where s = -0.03 and u lies
        // 0.3 texels before the source; the centre at 10.5 still samples 0.2 texels in. The
        // shader's clamp deals with values outside the source.
        float s = dx * dsdx + dy * dsdy, t = dx * dtdx + dy * dtdy;
        corners[i] = {px[i], py[i]};
        su[i] = q.source.x + s * q.source.width;
        sv[i] = q.source.y + t * q.source.height;
    }
    return true;
}

// Uploads all queued vertices in one go and then makes one draw call per batch, in the order
// queued, changing only the state that differs from the batch before.
void WebGlRenderer::flush() {
    if (!_ready || _lost || _vertices.empty())
        return;
    glUseProgram(_program);
    // Scales frame pixels to GL's range from -1 to 1: in a frame 800 wide, x = 400 becomes 400 * 2
    // / 800 - 1 = 0.
    glUniform2f(_uScale, 2.0f / float(std::max(_width, 1)), 2.0f / float(std::max(_height, 1)));
    // Lets the shader turn gl_FragCoord, which counts buffer pixels from the bottom, into frame
    // pixels from the top, even when the buffer is smaller than the frame.
    glUniform3f(_uFragToFrame, float(_width) / float(std::max(_bufferW, 1)),
                float(_height) / float(std::max(_bufferH, 1)), float(_bufferH));
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const size_t bytes = _vertices.size() * sizeof(Vertex);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), _vertices.data(), GL_STREAM_DRAW);

    bool scissorOn = false;
    // No real scissor has a negative size, so the first clipped batch is sure to set its own.
    int scissor[4] = {-1, -1, -1, -1};
    GLuint bound[kSlots] = {};  // uploads during the frame left other bindings
    glDisable(GL_SCISSOR_TEST);
    for (const Batch& b : _batches) {
        if (b.clipped != scissorOn) {
            scissorOn = b.clipped;
            if (scissorOn)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
        }
        if (b.clipped && !std::equal(b.scissor, b.scissor + 4, scissor)) {
            std::copy(b.scissor, b.scissor + 4, scissor);
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        }
        for (int i = 0; i < b.used; ++i) {
            if (bound[i] != b.textures[i]) {
                bound[i] = b.textures[i];
                glActiveTexture(GL_TEXTURE0 + GLenum(i));
                glBindTexture(GL_TEXTURE_2D, bound[i]);
            }
        }
        // Only the slots this batch uses are sent; its vertices refer to no others.
        if (b.used > 0)
            glUniform2fv(_uInvSize, b.used, b.invSize);
        // The shared indices start at vertex 0, so the attribute pointers are moved to the batch's
        // first quad instead; WebGL 1 has no draw call with a base vertex.
        const size_t base = size_t(b.firstQuad) * 4 * sizeof(Vertex);
        const GLsizei stride = sizeof(Vertex);
        auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(GLuint(_aPos), 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, x)));
        glVertexAttribPointer(GLuint(_aUv), 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
        glVertexAttribPointer(GLuint(_aBounds), 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, u0)));
        // The bytes are normalised, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLuint(_aColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              at(offsetof(Vertex, r)));
        glVertexAttribPointer(GLuint(_aCut), 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, dsdx)));
        glVertexAttribPointer(GLuint(_aOrigin), 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, ox)));
        glVertexAttribPointer(GLuint(_aSize), 2, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, sw)));
        glVertexAttribPointer(GLuint(_aMode), 1, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Vertex, mode)));
        glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    _vertices.clear();
    _batches.clear();
}

void WebGlRenderer::endFrame() {
    flush();
    _lastQuads = _quads;
    _lastDrawCalls = _drawCalls;
    _lastUploads = _uploads;
    if (!_ready || _lost)
        return;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // An uploaded picture may have no pixels to upload from again: its texture stays.
        if (_frame - it->second.lastFrame > kForgetAfterFrames && !_encoded.contains(it->first)) {
            glDeleteTextures(1, &it->second.name);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

bool WebGlRenderer::readPixels(PixelImage& out) {
    if (!_ready || _lost || _bufferW <= 0 || _bufferH <= 0)
        return false;
    emscripten_webgl_make_context_current(_context);
    flush();
    // The result has the size of the drawing buffer, which may be smaller than the frame asked
    // for.
    const int w = _bufferW, h = _bufferH;
    std::vector<uint8_t> px(size_t(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // Rows come bottom-up; colour comes premultiplied.
    std::vector<uint8_t> row(size_t(w) * 4);
    // Swaps rows from the outside in; with an odd height the middle row stays put, as with h = 5,
    // where only 0 and 4, then 1 and 3, change places.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = &px[size_t(y) * w * 4];
        uint8_t* b = &px[size_t(h - 1 - y) * w * 4];
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    for (size_t i = 0; i < px.size(); i += 4) {
        uint32_t a = px[i + 3];
        // Opaque pixels are already straight, and dividing by an alpha of 0 must be avoided.
        if (a == 0 || a == 255)
            continue;
        // Divides the alpha back out, rounding to nearest: 64 at alpha 128 gives (16320 + 64) /
        // 128 = 128. The limit of 255 stops a channel larger than its alpha from wrapping around
        // in the byte.
        for (int c = 0; c < 3; ++c)
            px[i + c] = uint8_t(std::min<uint32_t>(255, (px[i + c] * 255 + a / 2) / a));
    }
    out = PixelImage(w, h, std::move(px));
    return true;
}

bool WebGlRenderer::upload(const PixelImage& image) {
    // Without its file a picture keeps its pixels: a lost context would leave nothing to draw.
    if (!_ready || _lost || !image.encoded() || !image.hasPixels())
        return false;
    emscripten_webgl_make_context_current(_context);
    if (!textureFor(image))
        return false;
    _encoded[image.id()] = image.encoded();
    return true;
}

void WebGlRenderer::forget(uint64_t imageId) {
    _encoded.erase(imageId);
    auto it = _textures.find(imageId);
    if (it == _textures.end())
        return;
    if (_ready && !_lost)
        glDeleteTextures(1, &it->second.name);
    _textures.erase(it);
}

}  // namespace eng
