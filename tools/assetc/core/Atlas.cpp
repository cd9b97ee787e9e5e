/*
 * Arranges named pictures on one page and writes the XML that says where each one landed.
 * packAtlas orders the frames by name, measures them with padding, grows a candidate size until
 * stb_rect_pack accepts it, then copies the pixels over with blit. The PackedAtlas it returns is
 * the input of atlasXml, so packing comes first. A page that outgrows the size limit ends in a
 * std::runtime_error.
 */
#include "core/Atlas.h"

#include <stb/stb_rect_pack.h>
#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

namespace assetc {

namespace {
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool tryPack(std::vector<stbrp_rect>& rects, int w, int h) {
    // With at least as many nodes as columns, stb_rect_pack places to the exact pixel instead of
    // rounding widths up.
    std::vector<stbrp_node> nodes(size_t(w) + 1);
    stbrp_context ctx;
    stbrp_init_target(&ctx, w, h, nodes.data(), int(nodes.size()));
    return stbrp_pack_rects(&ctx, rects.data(), int(rects.size())) == 1;
}
}  // namespace

void blit(eng::PixelImage& dst, const eng::PixelImage& src, int x, int y) {
    for (int sy = 0; sy < src.height(); ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height())
            continue;
        // The range of source columns that land inside dst: 10 columns at x = -3 in a dst 8 wide
        // give x0 = 3 and x1 = 10, so 7 pixels go to column 0 onwards.
        int x0 = std::max(0, -x), x1 = std::min(src.width(), dst.width() - x);
        if (x1 <= x0)
            continue;
        std::memcpy(dst.data() + (size_t(dy) * dst.width() + x + x0) * 4,
                    src.data() + (size_t(sy) * src.width() + x0) * 4, size_t(x1 - x0) * 4);
    }
}

PackedAtlas packAtlas(std::vector<Frame> input) {
    std::map<std::string, eng::PixelImage> byName;
    for (auto& f : input)
        byName[f.name] = std::move(f.image);
    // Both lists point into the map, whose nodes stay put, and r.id is the shared index into them.
    std::vector<const std::string*> names;
    std::vector<const eng::PixelImage*> images;
    std::vector<stbrp_rect> rects;
    long long area = 0;
    int widest = 1, tallest = 1;
    for (auto& [name, img] : byName) {
        stbrp_rect r{};
        r.id = int(rects.size());
        r.w = img.width() + ATLAS_PADDING;
        r.h = img.height() + ATLAS_PADDING;
        area += (long long)r.w * r.h;
        widest = std::max(widest, r.w);
        tallest = std::max(tallest, r.h);
        rects.push_back(r);
        names.push_back(&name);
        images.push_back(&img);
    }
    int w = 16, h = 16;
    for (;;) {
        // Cheap tests first: a size too small in area, width or height cannot hold the frames.
        if ((long long)w * h >= area && w >= widest && h >= tallest) {
            // Packing writes into the rectangles, so each size starts from a fresh copy.
            std::vector<stbrp_rect> attempt = rects;
            if (tryPack(attempt, w, h)) {
                rects = std::move(attempt);
                break;
            }
        }
        if (w > 16384)
            throw std::runtime_error("atlas too large");
        // Sizes run 16x16, 32x16, 32x32, 64x32 and so on.
        if (w <= h)
            w *= 2;
        else
            h *= 2;
    }
    // Rows below the lowest frame's padding hold nothing: the picture ends there (its width
    // stays a power of two). A texture costs its whole picture in memory.
    int used = 1;
    for (const auto& r : rects)
        used = std::max(used, r.y + r.h);
    h = std::min(h, used);
    PackedAtlas out;
    out.image = eng::PixelImage(w, h);
    // Ids were given in name order, so this order is also the name order of the output.
    std::sort(rects.begin(), rects.end(), [](auto& a, auto& b) { return a.id < b.id; });
    for (const auto& r : rects) {
        const eng::PixelImage& img = *images[size_t(r.id)];
        // Half the padding goes before the frame: a rectangle at 0 puts its picture at 1.
        int x = r.x + ATLAS_PADDING / 2, y = r.y + ATLAS_PADDING / 2;
        blit(out.image, img, x, y);
        out.frames.push_back({*names[size_t(r.id)], x, y, img.width(), img.height()});
    }
    return out;
}

std::string atlasXml(const PackedAtlas& atlas, const std::string& imagePath) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                      xmlEscape(imagePath) + "\">\n";
    for (const auto& f : atlas.frames) {
        xml += "  <SubTexture name=\"" + xmlEscape(f.name) + "\" x=\"" + std::to_string(f.x) +
               "\" y=\"" + std::to_string(f.y) + "\" width=\"" + std::to_string(f.width) +
               "\" height=\"" + std::to_string(f.height) + "\"/>\n";
    }
    xml += "</TextureAtlas>\n";
    return xml;
}

}  // namespace assetc
