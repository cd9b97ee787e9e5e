/*
 * Builds a font's glyph and kerning tables from its descriptor, keeps finished fonts by name in
 * the current run's registry, and decodes UTF-8 into code points. Both create() forms end in the
 * texture one, which returns the font only once it holds a glyph, so a caller gets a filled font
 * or null. Glyph and kerning lookups read the font's own tables and work without a run; the
 * registry functions ask for the current run's services on each call.
 */
#include "engine/display/BitmapFont.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/controls/StageServices.h"
#include "engine/platform/XmlReader.h"
#include "engine/util/Log.h"

namespace eng {

namespace {
float attr(rapidxml::xml_node<>* n, const char* name, float fallback = 0) {
    // create() passes info and common unchecked, so a missing node reads like a missing attribute.
    if (!n)
        return fallback;
    rapidxml::xml_attribute<>* a = n->first_attribute(name);
    if (!a)
        return fallback;
    // A number that is not finite ("nan", "inf", 1e60) reads as missing.
    float v = std::strtof(a->value(), nullptr);
    return std::isfinite(v) ? v : fallback;
}

// A character code or page number: a whole number from 0 to 2^32 - 1, none otherwise (a
// negative or huge code cannot be converted, and names no character anyway).
std::optional<uint32_t> attrCode(rapidxml::xml_node<>* n, const char* name) {
    rapidxml::xml_attribute<>* a = n->first_attribute(name);
    if (!a)
        return std::nullopt;
    double v = std::strtod(a->value(), nullptr);
    // Negating the range also rejects NaN, which fails both comparisons. The conversion below is
    // undefined for values outside it; a fraction is cut off, so 65.9 gives 65.
    if (!(v >= 0 && v < 4294967296.0))
        return std::nullopt;
    return uint32_t(v);
}

// Order matters, since the first code fills the high 32 bits: (1, 2) gives 0x100000002 but (2, 1)
// gives 0x200000001.
uint64_t pairKey(uint32_t a, uint32_t b) {
    return (uint64_t(a) << 32) | b;
}
}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::create(std::shared_ptr<const PixelImage> image,
                                               std::string_view descriptorXml) {
    if (!image)
        return nullptr;
    return create(Texture::fromImage(std::move(image)), descriptorXml);
}

std::shared_ptr<BitmapFont> BitmapFont::create(std::shared_ptr<Texture> texture,
                                               std::string_view descriptorXml) {
    if (!texture)
        return nullptr;
    // RapidXML's nodes point into the text they were parsed from, so the parse gets a writable,
    // terminated copy that lives as long as doc.
    std::string text(descriptorXml);
    rapidxml::xml_document<> doc;
    if (readXml(doc, text.data()) != XmlRead::Parsed) {
        return nullptr;
    }
    rapidxml::xml_node<>* font = doc.first_node("font");
    if (!font)
        return nullptr;
    std::shared_ptr<BitmapFont> f(new BitmapFont());
    f->_texture = std::move(texture);
    rapidxml::xml_node<>* info = font->first_node("info");
    rapidxml::xml_node<>* common = font->first_node("common");
    if (info && info->first_attribute("face"))
        f->_face = info->first_attribute("face")->value();
    // A negative size means "match character height" in the format; only its magnitude matters.
    f->_size = std::abs(attr(info, "size"));
    f->_lineHeight = attr(common, "lineHeight");
    f->_base = attr(common, "base");
    // Glyph rectangles are in the picture's own pixels; a texture cut from an atlas adds its
    // region's origin.
    float ox = f->_texture->region().x, oy = f->_texture->region().y;
    if (rapidxml::xml_node<>* chars = font->first_node("chars")) {
        for (auto* c = chars->first_node("char"); c; c = c->next_sibling("char")) {
            std::optional<uint32_t> id = attrCode(c, "id");
            // A char with no page attribute counts as page 0. One without a usable id is skipped,
            // and the rest of the font still loads.
            if (attr(c, "page") != 0 || !id)
                continue;
            Glyph g;
            g.id = *id;
            g.region = {ox + attr(c, "x"), oy + attr(c, "y"), attr(c, "width"), attr(c, "height")};
            if (c->first_attribute("fillx") && c->first_attribute("filly"))
                g.fill = {ox + attr(c, "fillx"), oy + attr(c, "filly"), g.region.width,
                          g.region.height};
            g.xOffset = attr(c, "xoffset");
            g.yOffset = attr(c, "yoffset");
            g.xAdvance = attr(c, "xadvance");
            // A repeated id replaces the earlier glyph.
            f->_glyphs[g.id] = g;
        }
    }
    if (f->_glyphs.empty())
        return nullptr;
    if (rapidxml::xml_node<>* ks = font->first_node("kernings")) {
        for (auto* k = ks->first_node("kerning"); k; k = k->next_sibling("kerning")) {
            std::optional<uint32_t> first = attrCode(k, "first"), second = attrCode(k, "second");
            if (first && second)
                f->_kernings[pairKey(*first, *second)] = attr(k, "amount");
        }
    }
    // Size falls back first, then line height, so both end up positive: size 0 with line height 40
    // gives 40 and 40, and neither given yields 1 and 1. Layout divides by size.
    if (f->_size <= 0)
        f->_size = f->_lineHeight > 0 ? f->_lineHeight : 1;
    if (f->_lineHeight <= 0)
        f->_lineHeight = f->_size;
    return f;
}

void BitmapFont::registerFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (!font) {
        unregisterFont(name);
        return;
    }
    StageServices* services = currentStageServices();
    if (!services) {
        log::fatal("BitmapFont::registerFont() used with no run of the program alive");
    }
    // Replaces a font already under this name; holders of the old one keep it alive through their
    // own pointers.
    services->fonts()[name] = std::move(font);
}

void BitmapFont::unregisterFont(const std::string& name) {
    if (StageServices* services = currentStageServices()) {
        services->fonts().erase(name);
    }
}

std::shared_ptr<BitmapFont> BitmapFont::get(std::string_view name) {
    StageServices* services = currentStageServices();
    if (!services) {
        return nullptr;
    }
    auto it = services->fonts().find(name);
    return it == services->fonts().end() ? nullptr : it->second;
}

// The pointer leads into the font's own table, filled only by create(), so it is valid while the
// font lives.
const BitmapFont::Glyph* BitmapFont::glyph(uint32_t id) const {
    auto it = _glyphs.find(id);
    return it == _glyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(uint32_t first, uint32_t second) const {
    auto it = _kernings.find(pairKey(first, second));
    return it == _kernings.end() ? 0 : it->second;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    decodeUtf8(s, out);
    return out;
}

void decodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Each code point takes at least one byte, so the byte count is room enough for the whole
    // loop.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead. The length is checked against the end before any further byte is
        // read.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc >> 6) != 2) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Skips the lead byte alone, so a good character right after it survives: C3 41 still
            // yields 0x41.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

}  // namespace eng
