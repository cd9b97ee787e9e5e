/*
 * Loads the fonts and colours that the drawing code works with, and turns drawing callbacks into
 * images. A palette is accepted whole or not at all: a missing or malformed colour throws before a
 * Palette is returned. Callbacks draw in logical units, and the scale in the context sets the
 * pixel size, so the same drawing code serves each resolution.
 */
#include "art/Art.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetc {

Fonts Fonts::load() {
    Fonts f;
    f.display = FontFace::load("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                               "fonts-comic-neue");
    f.plain =
        FontFace::load("/usr/share/fonts/truetype/andika/Andika-Regular.ttf", "fonts-sil-andika");
    f.plainBold =
        FontFace::load("/usr/share/fonts/truetype/andika/Andika-Bold.ttf", "fonts-sil-andika");
    f.title = FontFace::load("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf",
                             "fonts-league-spartan");
    return f;
}

Palette Palette::load(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("palette " + path + " is missing");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // With exceptions switched off, bad JSON gives a discarded value, which the next check turns
    // into a message naming the file.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw std::runtime_error("palette " + path + " is not a JSON object");
    auto colour = [&](const char* key) -> uint32_t {
        if (!j.contains(key) || !j[key].is_string())
            throw std::runtime_error("palette " + path + " lacks the colour \"" + key + "\"");
        std::string s = j[key].get<std::string>();
        if (s.size() != 7 || s[0] != '#')
            throw std::runtime_error("palette colour \"" + std::string(key) + "\" is not #rrggbb");
        // Skips the '#' and reads the six digits as hex: "#3fa8ff" becomes 0x3fa8ff, red in the
        // highest byte.
        return uint32_t(std::stoul(s.substr(1), nullptr, 16));
    };
    Palette p;
    // Keys follow CRYSTAL_NAMES, so index 0 reads "crystal_blue" and drawCrystal can use the same
    // index.
    for (size_t i = 0; i < CRYSTAL_NAMES.size(); ++i)
        p.crystals[i] = colour((std::string("crystal_") + CRYSTAL_NAMES[i]).c_str());
    p.wood = colour("wood");
    p.woodDark = colour("wood_dark");
    p.gold = colour("gold");
    p.goldDark = colour("gold_dark");
    p.stone = colour("stone");
    p.stoneDark = colour("stone_dark");
    p.rock = colour("rock");
    p.iron = colour("iron");
    p.ink = colour("ink");
    p.cave = colour("cave");
    p.caveDeep = colour("cave_deep");
    p.lamp = colour("lamp");
    p.good = colour("good");
    p.bad = colour("bad");
    return p;
}

Frame drawFrame(const ArtContext& ctx, std::string name, double w, double h,
                const std::function<void(cairo_t*)>& draw) {
    return {std::move(name), drawPicture(ctx, w, h, draw)};
}

eng::PixelImage drawPicture(const ArtContext& ctx, double w, double h,
                            const std::function<void(cairo_t*)>& draw) {
    Canvas c(w, h, ctx.scale);
    // Transforms, clips and dashes that the callback leaves set end with the restore.
    cairo_save(c.cr());
    draw(c.cr());
    cairo_restore(c.cr());
    return c.toImage();
}

std::string frameName(const std::string& prefix, int index) {
    char buf[16];
    // Pads to at least four digits: prefix "throw" and index 7 give "throw0007".
    std::snprintf(buf, sizeof buf, "%04d", index);
    return prefix + buf;
}

}  // namespace assetc
