/*
 * Parses an XML descriptor once, in the constructor, and keeps the named textures in an ordered
 * map that the lookups read. Named elements are checked strictly until one problem is found, yet
 * each is read leniently and clipped by addRegion(), so a bad frame still gets a texture. The
 * textures share the atlas's picture and scale.
 */
#include "engine/display/TextureAtlas.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/XmlReader.h"

namespace eng {

namespace {
// A number that is not finite ("nan", "inf", 1e60) reads as missing: no size or position
// can be made of it.
float attrFloat(rapidxml::xml_node<>* n, const char* name, float fallback = 0) {
    rapidxml::xml_attribute<>* a = n->first_attribute(name);
    if (!a)
        return fallback;
    // Text after the number is ignored here, so "12px" reads as 12, and text with no number reads
    // as 0 rather than the fallback.
    float v = std::strtof(a->value(), nullptr);
    return std::isfinite(v) ? v : fallback;
}

// The attribute as a finite number, or none (missing, not a number, trailing text, "nan").
std::optional<float> number(rapidxml::xml_node<>* n, const char* name) {
    rapidxml::xml_attribute<>* a = n->first_attribute(name);
    if (!a || a->value_size() == 0)
        return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(a->value(), &end);
    // The whole value must be used up, so "12px" is refused. The size check above is needed
    // because an empty value would pass this test.
    if (end != a->value() + a->value_size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Why the element's rectangles do not fit a picture of that size, "" when they do.
std::string frameProblem(rapidxml::xml_node<>* n, const PixelImage* image) {
    std::string name = std::string("frame \"") + n->first_attribute("name")->value() + "\" ";
    auto x = number(n, "x"), y = number(n, "y"), w = number(n, "width"), h = number(n, "height");
    if (!x || !y || !w || !h || *x < 0 || *y < 0 || *w < 0 || *h < 0)
        return name + "has no proper rectangle";
    if (image && (*x + *w > float(image->width()) || *y + *h > float(image->height())))
        return name + "lies outside the picture";
    for (const char* a : {"frameX", "frameY", "frameWidth", "frameHeight"}) {
        if (n->first_attribute(a) && !number(n, a))
            return name + "has no proper frame";
    }
    for (const char* a : {"frameWidth", "frameHeight"}) {
        // The loop above has rejected unreadable values, so the optional holds a number here.
        if (n->first_attribute(a) && *number(n, a) < 0)
            return name + "has no proper frame";
    }
    return "";
}

// Searches depth-first in document order, so the element may sit at any depth.
rapidxml::xml_node<>* findFirst(rapidxml::xml_node<>* n, const char* name) {
    for (rapidxml::xml_node<>* c = n->first_node(); c; c = c->next_sibling()) {
        if (c->type() != rapidxml::node_element)
            continue;
        if (std::string_view(c->name()) == name)
            return c;
        if (auto* found = findFirst(c, name))
            return found;
    }
    return nullptr;
}
}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<const PixelImage> image, std::string_view descriptorXml,
                           float scale)
    : _image(std::move(image)), _scale(scale) {
    // rapidxml nodes point into the parsed buffer, so this copy must outlive doc.
    std::string text(descriptorXml);
    rapidxml::xml_document<> doc;
    XmlRead read = readXml(doc, text.data());
    if (read != XmlRead::Parsed) {
        _problem = describe(read);
        return;
    }
    _ok = true;
    rapidxml::xml_node<>* first = findFirst(&doc, "SubTexture");
    // Only siblings of the first match are visited, not elements under another parent.
    for (auto* n = first; n; n = n->next_sibling("SubTexture")) {
        rapidxml::xml_attribute<>* nameAttr = n->first_attribute("name");
        if (!nameAttr || !*nameAttr->value())
            continue;
        // Checked before addRegion() clips the region, and only the first problem is kept.
        if (_problem.empty())
            _problem = frameProblem(n, _image.get());
        Rect region{attrFloat(n, "x"), attrFloat(n, "y"), attrFloat(n, "width"),
                    attrFloat(n, "height")};
        std::optional<Rect> frame;
        // Without both sizes the region counts as untrimmed; a missing frameX or frameY reads as
        // 0.
        if (n->first_attribute("frameWidth") && n->first_attribute("frameHeight"))
            frame = Rect{attrFloat(n, "frameX"), attrFloat(n, "frameY"), attrFloat(n, "frameWidth"),
                         attrFloat(n, "frameHeight")};
        addRegion(nameAttr->value(), region, frame);
    }
}

void TextureAtlas::addRegion(const std::string& name, const Rect& regionPx,
                             std::optional<Rect> framePx) {
    // Keep regions inside the picture so drawing and masks never read past it.
    Rect r = regionPx;
    // A region at x 90, 20 wide, in a picture 100 wide is cut to 10. Without a picture nothing is
    // clipped.
    if (_image)
        r = r.intersection(Rect{0, 0, float(_image->width()), float(_image->height())});
    if (r.empty())
        r = Rect{r.x, r.y, 0, 0};
    _textures[name] = std::make_shared<Texture>(_image, r, framePx, _scale);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names sharing a prefix are contiguous in the map, so the scan starts at the first and stops
    // at the first mismatch. Order is by character: "run_10" comes before "run_2".
    for (auto it = _textures.lower_bound(prefix); it != _textures.end(); ++it) {
        if (!std::string_view(it->first).starts_with(prefix))
            break;
        out.push_back(it->second);
    }
    return out;
}

// Same scan as getTextures(), so the two lists match index by index while the map is unchanged.
std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto it = _textures.lower_bound(prefix); it != _textures.end(); ++it) {
        if (!std::string_view(it->first).starts_with(prefix))
            break;
        out.push_back(it->first);
    }
    return out;
}

}  // namespace eng
