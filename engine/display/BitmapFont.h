#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/display/Texture.h"

namespace eng {

// A bitmap font from one picture and an AngelCode descriptor in XML form (info, common, chars,
// kernings). Metrics stay in the descriptor's pixels; text is laid out at size / `size()`.
// Only page 0 is used (our fonts have one page). A char's optional fillx/filly (our own
// attributes) place the fill layer of an outlined glyph.
class BitmapFont {
  public:
    struct Glyph {
        uint32_t id = 0;
        Rect region;  // pixels of the picture
        // An outlined glyph's fill, the same size as region (which then holds its rim alone);
        // empty for a glyph drawn in one piece. Text draws every rim before any fill.
        Rect fill;
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    // Null when the descriptor cannot be parsed or has no characters.
    static std::shared_ptr<BitmapFont> create(std::shared_ptr<Texture> texture,
                                              std::string_view descriptorXml);
    static std::shared_ptr<BitmapFont> create(std::shared_ptr<const PixelImage> image,
                                              std::string_view descriptorXml);

    // Fonts registered by name for text fields, in the current run's registry (its stage
    // services own it; StageServices.cpp defines these three). get() finds nothing with no
    // run; registering then is a wiring fault and stops the program.
    using Registry = std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>;
    static void registerFont(const std::string& name, std::shared_ptr<BitmapFont> font);
    static void unregisterFont(const std::string& name);
    static std::shared_ptr<BitmapFont> get(std::string_view name);

    const std::string& face() const { return _face; }
    float size() const { return _size; }
    float lineHeight() const { return _lineHeight; }
    float base() const { return _base; }
    const std::shared_ptr<Texture>& texture() const { return _texture; }

    const Glyph* glyph(uint32_t id) const;
    float kerning(uint32_t first, uint32_t second) const;  // 0 when the pair has none
    int numGlyphs() const { return int(_glyphs.size()); }

  private:
    BitmapFont() = default;

    std::shared_ptr<Texture> _texture;
    std::string _face;
    float _size = 0, _lineHeight = 0, _base = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kernings;
};

// Decodes UTF-8 into code points; malformed bytes are dropped.
std::u32string decodeUtf8(std::string_view text);
// The same into out (replacing what it held), reusing its storage.
void decodeUtf8(std::string_view text, std::u32string& out);

}  // namespace eng
