/*
 * Draws one PNG that shows a built data folder for one resolution set, so its art and fonts can be
 * judged by eye. Atlas frames, pictures, built-in loading art and stills of the help animation are
 * gathered into sections of labelled items. A layout pass then gives each item its place, because
 * the sheet's height must be known before its surface can be created, and a paint pass draws the
 * items over a checkerboard. Font samples follow in room kept free at the bottom. Images turn into
 * premultiplied cairo surfaces on the way in and back into plain RGBA at the end.
 */
#include "ContactSheet.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <rapidxml/rapidxml.hpp>

#include "DataFolder.h"
#include "art/Art.h"
#include "core/Png.h"

namespace assetc {

namespace {

// The place of one named frame in its atlas, in atlas pixels.
struct Sub {
    std::string name;
    int x, y, w, h;
};

// An empty file gives an empty string, which the non-throwing JSON parse further down turns into a
// discarded value.
std::string readText(const std::string& path) {
    std::vector<unsigned char> b = readFile(path);
    return std::string(b.begin(), b.end());
}

// Gives an empty list for an empty file or a root that isn't TextureAtlas; broken XML throws from
// the parser. Each SubTexture must carry all five attributes.
std::vector<Sub> readAtlas(const std::string& xmlPath) {
    std::vector<unsigned char> bytes = readFile(xmlPath);
    std::string text(bytes.begin(), bytes.end());
    std::vector<Sub> subs;
    if (text.empty())
        return subs;
    rapidxml::xml_document<> doc;
    // The parser works in place: it writes into text, and the nodes point into it, so text has to
    // outlive doc. The names are copied into strings, so the returned list depends on neither.
    doc.parse<0>(text.data());
    auto* root = doc.first_node("TextureAtlas");
    for (auto* n = root ? root->first_node("SubTexture") : nullptr; n;
         n = n->next_sibling("SubTexture"))
        subs.push_back({n->first_attribute("name")->value(),
                        std::atoi(n->first_attribute("x")->value()),
                        std::atoi(n->first_attribute("y")->value()),
                        std::atoi(n->first_attribute("width")->value()),
                        std::atoi(n->first_attribute("height")->value())});
    return subs;
}

// Turns straight alpha into cairo's premultiplied ARGB32, one native 32-bit word a pixel. A red of
// 200 at alpha 128 is stored as 200 * 128 / 255 = 100. The caller owns the returned surface.
cairo_surface_t* toSurface(const eng::PixelImage& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width(), img.height());
    unsigned char* d = cairo_image_surface_get_data(s);
    // Cairo chooses the row length in bytes, which may be more than four times the width, so rows
    // are stepped by it.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            eng::Color c = img.pixel(x, y);
            uint32_t a = c.a;
            uint32_t v =
                (a << 24) | ((c.r * a / 255) << 16) | ((c.g * a / 255) << 8) | (c.b * a / 255);
            reinterpret_cast<uint32_t*>(d + size_t(y) * stride)[x] = v;
        }
    // Cairo has to be told that its pixels were changed directly, or it may go on using an older
    // cached copy.
    cairo_surface_mark_dirty(s);
    return s;
}

// A tiny reader of our BMFont descriptors, enough to set sample lines.
struct SheetFont {
    eng::PixelImage page;
    // Owned and destroyed with the font. A copied font would destroy the same surface twice, so
    // fonts are handed round by reference or pointer.
    cairo_surface_t* surface = nullptr;
    // Read from the descriptor. Text set at sz pixels is scaled by sz / size, so the starting size
    // of 1 also keeps that division valid.
    double size = 1, base = 0, lineHeight = 0;
    // One glyph: its rectangle on the page, the offset from the pen to that rectangle, and the
    // pen's advance. All are in page pixels at the baked size, so they are multiplied by the
    // text's scale when drawn.
    struct G {
        int x, y, w, h, xo, yo, xa;
        int fx = -1, fy = -1;  // the fill layer of an outlined glyph (-1: none)
    };
    std::map<unsigned, G> glyphs;
    // Extra advance between two neighbours, keyed by the left and then the right code point.
    std::map<std::pair<unsigned, unsigned>, int> kern;
    ~SheetFont() {
        if (surface)
            cairo_surface_destroy(surface);
    }
    // False when the picture or the descriptor is empty; broken XML throws. The info, common,
    // chars and kernings elements must all be there, kernings even when it holds no pairs. Call it
    // once per font, because surface is set without releasing an earlier one.
    bool load(const std::string& png, const std::string& fnt) {
        page = decodePng(readFile(png));
        std::vector<unsigned char> b = readFile(fnt);
        std::string t(b.begin(), b.end());
        if (!page.width() || t.empty())
            return false;
        surface = toSurface(page);
        rapidxml::xml_document<> doc;
        doc.parse<0>(t.data());
        auto* f = doc.first_node("font");
        auto at = [](rapidxml::xml_node<>* n, const char* a) {
            return std::atoi(n->first_attribute(a)->value());
        };
        size = at(f->first_node("info"), "size");
        base = at(f->first_node("common"), "base");
        lineHeight = at(f->first_node("common"), "lineHeight");
        for (auto* c = f->first_node("chars")->first_node("char"); c; c = c->next_sibling("char")) {
            G g{at(c, "x"),       at(c, "y"),       at(c, "width"),   at(c, "height"),
                at(c, "xoffset"), at(c, "yoffset"), at(c, "xadvance")};
            // These two attributes are optional, and at() needs its attribute to exist, so they
            // are tested first. Without both, the glyph keeps -1 and is drawn in the first pass
            // only.
            if (c->first_attribute("fillx") && c->first_attribute("filly")) {
                g.fx = at(c, "fillx");
                g.fy = at(c, "filly");
            }
            glyphs[unsigned(at(c, "id"))] = g;
        }
        for (auto* k = f->first_node("kernings")->first_node("kerning"); k;
             k = k->next_sibling("kerning"))
            kern[{unsigned(at(k, "first")), unsigned(at(k, "second"))}] = at(k, "amount");
        return true;
    }
    // Sums advances and kerning, not the inked width. With a size of 48 and sz 24 the scale is
    // 0.5, so advances of 20 and 18 with a kerning of -2 give (20 + 18 - 2) * 0.5 = 18. A
    // character the font lacks has no advance.
    double measure(const std::u32string& s, double sz) const {
        double x = 0, k = sz / size;
        for (size_t i = 0; i < s.size(); ++i) {
            auto it = glyphs.find(s[i]);
            if (it != glyphs.end())
                x += it->second.xa * k;
            if (i + 1 < s.size()) {
                auto kt = kern.find({unsigned(s[i]), unsigned(s[i + 1])});
                if (kt != kern.end())
                    x += kt->second * k;
            }
        }
        return x;
    }
    // Draws text with its top-left at (x, y) in the sheet's pixels, sz pixels tall, tinted:
    // every rim of the line first, then every fill, as the game draws text.
    void draw(cairo_t* cr, const std::u32string& s, double x, double y, double sz,
              uint32_t tint) const {
        drawLayer(cr, s, x, y, sz, tint, false);
        drawLayer(cr, s, x, y, sz, tint, true);
    }
    // One pass over the line. With fills false it paints the main rectangle of each glyph, which
    // is the rim of a layered glyph and the whole of a plain one; with fills true it paints only
    // layered glyphs. The pen moves alike in both passes, so the fills land on their rims.
    void drawLayer(cairo_t* cr, const std::u32string& s, double x, double y, double sz,
                   uint32_t tint, bool fills) const {
        double k = sz / size;
        for (size_t i = 0; i < s.size(); ++i) {
            auto it = glyphs.find(s[i]);
            if (it == glyphs.end())
                continue;
            const G& g = it->second;
            const bool layered = g.fx >= 0;
            // The layers differ only in where they lie on the page; size, offset and advance are
            // shared.
            const int gx = fills ? g.fx : g.x, gy = fills ? g.fy : g.y;
            if (g.w > 0 && (!fills || layered)) {
                cairo_save(cr);
                // The whole page is painted below, so the clip is what hides the glyph's
                // neighbours.
                cairo_rectangle(cr, x + g.xo * k, y + g.yo * k, g.w * k, g.h * k);
                cairo_clip(cr);
                // Places the page so that its point (gx, gy) falls on the glyph's corner. For x =
                // 100, xo = 2, gx = 50 and k = 0.5 the shift is 76, and page column 50 lands at 76
                // + 25 = 101, which is x + xo * k.
                cairo_translate(cr, x + (g.xo - gx) * k, y + (g.yo - gy) * k);
                cairo_scale(cr, k, k);
                // Tint by multiplying: paint the glyph, then multiply the tint over it.
                cairo_push_group(cr);
                cairo_set_source_surface(cr, surface, 0, 0);
                cairo_paint(cr);
                cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
                rgb(cr, tint);
                cairo_paint(cr);
                // Multiplying also lays the tint where the glyph is transparent. This step keeps
                // the result only where the glyph has alpha; without it each glyph would be a
                // solid box.
                cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
                cairo_set_source_surface(cr, surface, 0, 0);
                cairo_paint(cr);
                // Popping the group also brings back the operator from before the push, so the
                // tinted glyph is laid normally over what is already there.
                cairo_pop_group_to_source(cr);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            x += g.xa * k;
            if (i + 1 < s.size()) {
                auto kt = kern.find({unsigned(s[i]), unsigned(s[i + 1])});
                if (kt != kern.end())
                    x += kt->second * k;
            }
        }
    }
};

// One cell of the sheet. Frames of the same atlas share a surface, and each item holds its own
// reference to it.
struct Item {
    std::string label;
    cairo_surface_t* surface;  // owned
    int sx, sy, sw, sh;        // source rectangle
};

// Plays the help timeline at one moment, the way docs/art.md describes it.
cairo_surface_t* renderHelp(const nlohmann::json& doc, cairo_surface_t* atlas,
                            const std::map<std::string, Sub>& frames, const SheetFont& font,
                            double scale, double view, double t) {
    // The document is measured in units, and view is output pixels per unit: 400 x 300 units at
    // view 2 give an 800 x 600 surface, which the caller owns.
    double W = doc["width"].get<double>(), H = doc["height"].get<double>();
    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(W * view), int(H * view));
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, view, view);
    std::string bg = doc["background"].get<std::string>();
    // The colour is a string with one leading character before its hex digits, so "#102030"
    // becomes 0x102030.
    rgb(cr, uint32_t(std::stoul(bg.substr(1), nullptr, 16)));
    cairo_paint(cr);
    for (const auto& layer : doc["layers"]) {
        const auto& keys = layer["keys"];
        // A layer doesn't show before its first key. This test and the search below rely on the
        // keys being in time order.
        if (keys.empty() || keys[0]["t"].get<double>() > t)
            continue;
        // Values for properties that none of the layer's keys set.
        std::map<std::string, double> v = {
            {"x", 0}, {"y", 0}, {"alpha", 1}, {"scale", 1}, {"rotation", 0}};
        std::string sprite = layer.value("sprite", "");
        for (auto& [name, val] : v) {
            // Last key at or before t that sets it, and the next one after t.
            const nlohmann::json *before = nullptr, *after = nullptr;
            // Only keys that name this property count, so each property moves between its own
            // keys, whatever keys the others have in between.
            for (const auto& k : keys) {
                if (!k.contains(name))
                    continue;
                if (k["t"].get<double>() <= t)
                    before = &k;
                else if (!after)
                    after = &k;
            }
            if (before && after) {
                double t0 = (*before)["t"], t1 = (*after)["t"], a = (*before)[name],
                       b = (*after)[name];
                // Straight-line blend: alpha 0 at 1000 and 1 at 2000 gives 0.5 at 1500. Here t0 <=
                // t < t1, so the divisor can't be zero.
                val = a + (b - a) * (t - t0) / (t1 - t0);
            } else if (before) {
                // Past the last key that sets it, the value holds.
                val = (*before)[name];
            } else if (after) {
                // Before the first key that sets it, the property already has that key's value and
                // not the default.
                val = (*after)[name];
            }
        }
        // Sprites can't be blended, so they switch at their key; the last one reached wins over
        // the layer's own sprite.
        for (const auto& k : keys)
            if (k.contains("sprite") && k["t"].get<double>() <= t)
                sprite = k["sprite"];
        // The anchor is a fraction of the drawn size; 0.5, 0.5 is the middle.
        double ax = 0.5, ay = 0.5;
        if (layer.contains("anchor")) {
            ax = layer["anchor"][0];
            ay = layer["anchor"][1];
        }
        cairo_save(cr);
        // The origin moves to the layer's position before turning and scaling, and the content is
        // then offset by its anchor, so both happen about the anchor point.
        cairo_translate(cr, v["x"], v["y"]);
        cairo_rotate(cr, v["rotation"] * PI / 180);
        cairo_scale(cr, v["scale"], v["scale"]);
        if (layer.contains("text")) {
            std::u32string text = utf8ToUtf32(layer["text"].get<std::string>());
            double size = layer["size"].get<double>();
            double w = font.measure(text, size), h = font.lineHeight * size / font.size;
            // The line is gathered in a group so that alpha fades it as a whole. Faded glyph by
            // glyph, the rims would show through the fills.
            cairo_push_group(cr);
            // Takes the view scale out again, so lengths passed to draw are multiplied by view: a
            // 20-unit line at view 2 is set at 40 pixels.
            cairo_scale(cr, 1 / view, 1 / view);
            font.draw(cr, text, -w * ax * view, -h * ay * view, size * view, 0xFFFFFF);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, std::clamp(v["alpha"], 0.0, 1.0));
        } else if (frames.count(sprite)) {
            const Sub& f = frames.at(sprite);
            // Atlas pixels become units: a frame 238 pixels wide in a set of scale 2.38 is 100
            // units wide. A sprite name missing from the atlas draws nothing.
            double w = f.w / scale, h = f.h / scale;
            cairo_translate(cr, -w * ax, -h * ay);
            cairo_rectangle(cr, 0, 0, w, h);
            cairo_clip(cr);
            cairo_scale(cr, 1 / scale, 1 / scale);
            // Shifts the atlas so the frame's corner sits at the origin, where the clip shows just
            // that frame.
            cairo_set_source_surface(cr, atlas, -f.x, -f.y);
            cairo_paint_with_alpha(cr, std::clamp(v["alpha"], 0.0, 1.0));
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    return out;
}

}  // namespace

// False also when the PNG itself can't be written. The setId should be one of resolutionSets(),
// since any other leaves the scale at 1.
bool writeContactSheet(const std::string& dir, const std::string& artDir, const std::string& setId,
                       const std::string& outPng) {
    double scale = 1;
    for (const auto& s : resolutionSets())
        if (s.id == setId)
            scale = s.scale;
    // Shown at a size that keeps the sheet reviewable: ld doubled pixel for pixel, others at
    // three pixels a unit.
    const double view = setId == "ld" ? 2.0 : 3.0;
    // Sheet pixels per atlas pixel: 2 for ld, 3 / 2.38 = about 1.26 for sd and 3 / 4.76 = about
    // 0.63 for hd.
    const double k = view / scale;
    const int sheetW = 2000;
    // Holding the shared pointer keeps this face alive after the temporary Fonts is gone.
    std::shared_ptr<const FontFace> labelFont = Fonts::load().plain;

    struct Section {
        std::string title;
        std::vector<Item> items;
    };
    std::vector<Section> sections;
    for (const AtlasInfo& a : dataFolderAtlases()) {
        std::string base = dir + "/" + a.path + "_" + setId;
        eng::PixelImage img = decodePng(readFile(base + ".png"));
        std::vector<Sub> subs = readAtlas(base + ".xml");
        if (!img.width() || subs.empty()) {
            std::fprintf(stderr, "contact sheet: %s.png/.xml missing\n", base.c_str());
            return false;
        }
        Section sec{a.path + "_" + setId + ".png  (" + std::to_string(img.width()) + " x " +
                        std::to_string(img.height()) + " px, " + std::to_string(subs.size()) +
                        " frames)",
                    {}};
        cairo_surface_t* surf = toSurface(img);
        for (const Sub& s : subs) {
            // Each item takes a reference, and the one from toSurface is dropped after the loop,
            // so the atlas lives until its last item lets go.
            cairo_surface_reference(surf);
            sec.items.push_back({s.name, surf, s.x, s.y, s.w, s.h});
        }
        cairo_surface_destroy(surf);
        sections.push_back(std::move(sec));
    }
    Section pictures{"pictures", {}};
    for (const char* p : {"images/menu_bg", "images/game_bg", "images/loading_banner"}) {
        eng::PixelImage img = decodePng(readFile(dir + "/" + p + "_" + setId + ".png"));
        if (!img.width()) {
            std::fprintf(stderr, "contact sheet: %s missing\n", p);
            return false;
        }
        pictures.items.push_back({std::string(p) + "_" + setId + ".png", toSurface(img), 0, 0,
                                  img.width(), img.height()});
    }
    // What the executable carries: drawn here from the same code as the embedded sources.
    {
        Fonts fonts = Fonts::load();
        Palette pal = Palette::load(artDir + "/palette.json");
        ArtContext ctx{scale, fonts, pal};
        eng::PixelImage bg = loadingBackground(ctx);
        pictures.items.push_back(
            {"built in: loading background", toSurface(bg), 0, 0, bg.width(), bg.height()});
        // Moved only now, because the built-in background above still had to join the pictures.
        sections.push_back(std::move(pictures));
        Section loading{"built in: loading atlas", {}};
        for (const Frame& f : loadingFrames(ctx))
            loading.items.push_back(
                {f.name, toSurface(f.image), 0, 0, f.image.width(), f.image.height()});
        sections.push_back(std::move(loading));
    }
    // The help animation at moments of its story.
    {
        nlohmann::json doc =
            nlohmann::json::parse(readText(dir + "/help/help.anim"), nullptr, false);
        std::string base = dir + "/help/help_" + setId;
        eng::PixelImage img = decodePng(readFile(base + ".png"));
        SheetFont font;
        if (doc.is_discarded() || !img.width() ||
            !font.load(dir + "/fonts/immortal_" + setId + ".png",
                       dir + "/fonts/immortal_" + setId + ".fnt")) {
            std::fprintf(stderr, "contact sheet: help animation or font missing\n");
            return false;
        }
        std::map<std::string, Sub> frames;
        for (const Sub& f : readAtlas(base + ".xml"))
            frames[f.name] = f;
        cairo_surface_t* atlas = toSurface(img);
        Section help{"help/help.anim at 2.0, 3.4, 4.7, 6.0, 8.6, 10.5, 14.5 s", {}};
        // The timeline runs in milliseconds, so 3400 is the 3.4 s of the title. The stills are
        // drawn at view 2 whatever the set.
        for (double t : {2000, 3400, 4700, 6000, 8600, 10500, 14500}) {
            cairo_surface_t* f = renderHelp(doc, atlas, frames, font, scale, 2.0, t);
            int w = cairo_image_surface_get_width(f), h = cairo_image_surface_get_height(f);
            help.items.push_back({"t = " + std::to_string(int(t)) + " ms", f, 0, 0, w, h});
        }
        cairo_surface_destroy(atlas);
        sections.push_back(std::move(help));
    }

    // Lay out: rows of cells, each frame at view size with its name below.
    const double label = 11, gap = 10;
    // Where the picture goes on the sheet, without the label under it.
    struct Placed {
        double x, y, w, h;
    };
    // Runs parallel to sections: places[si][i] belongs to sections[si].items[i], which the paint
    // pass relies on.
    std::vector<std::vector<Placed>> places;
    double y = 10;
    std::vector<double> titleY;
    for (auto& sec : sections) {
        titleY.push_back(y);
        y += 22;
        double x = 10, rowH = 0;
        std::vector<Placed> ps;
        for (auto& it : sec.items) {
            double w = it.sw * k, h = it.sh * k;
            // This also halves the built-in background, which sits in the same section.
            if (sec.title == "pictures")
                w *= 0.5, h *= 0.5;
            // The stills were already rendered at their final size, so they go on pixel for pixel.
            if (sec.title.rfind("help/", 0) == 0)
                w = it.sw, h = it.sh;
            // A cell is as wide as its picture or its label, whichever is wider, so labels don't
            // run into each other: a 20-pixel frame with a 60-pixel label takes 70 with the gap.
            double cw = std::max(w, labelFont->measure(utf8ToUtf32(it.label), label)) + gap;
            // Wraps only when the row already holds something, so an item wider than the sheet
            // doesn't leave an empty row above it.
            if (x + cw > sheetW - 10 && x > 10) {
                x = 10;
                y += rowH + label + gap + 4;
                rowH = 0;
            }
            ps.push_back({x, y, w, h});
            x += cw;
            rowH = std::max(rowH, h);
        }
        y += rowH + label + gap + 20;
        places.push_back(std::move(ps));
    }
    double fontsY = y;
    // Room for the samples below: 60 units for the crystals, then two fonts of three lines at
    // three sizes, 2 * 3 * 50 * 1.25 = 375 units. At view 2 that is 435 * 2 + 80 = 950 pixels.
    // Change it together with those loops, or the last lines fall off the sheet.
    y += (60 + 2 * 3 * (14 + 16 + 20) * 1.25) * view + 80;

    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sheetW, int(y));
    cairo_t* cr = cairo_create(sheet);
    // Checkerboard: transparency shows, and art meant for dark and light places both read.
    for (int cy = 0; cy < int(y); cy += 16)
        for (int cx = 0; cx < sheetW; cx += 16) {
            cairo_rectangle(cr, cx, cy, 16, 16);
            rgb(cr, ((cx + cy) / 16) % 2 ? 0x3a3a44 : 0x4a4a56);
            cairo_fill(cr);
        }
    auto labelText = [&](const std::string& s, double x, double yy, double size, uint32_t col) {
        cairo_new_path(cr);
        labelFont->textPath(cr, utf8ToUtf32(s), x, yy, size);
        rgb(cr, col);
        cairo_fill(cr);
    };
    for (size_t si = 0; si < sections.size(); ++si) {
        labelText(sections[si].title, 10, titleY[si] + 16, 16, 0xffe080);
        for (size_t i = 0; i < sections[si].items.size(); ++i) {
            const Item& it = sections[si].items[i];
            const Placed& p = places[si][i];
            cairo_save(cr);
            cairo_rectangle(cr, p.x, p.y, p.w, p.h);
            cairo_clip(cr);
            cairo_translate(cr, p.x, p.y);
            // Stretches the source rectangle to its place, whichever of the layout's size rules
            // set it.
            cairo_scale(cr, p.w / it.sw, p.h / it.sh);
            cairo_set_source_surface(cr, it.surface, -it.sx, -it.sy);
            // The filter belongs to the pattern that the line above has just made, so it must be
            // set after it. Nearest keeps the doubled ld pixels sharp.
            cairo_pattern_set_filter(cairo_get_source(cr),
                                     setId == "ld" ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            // Stroked after the restore, so the clip doesn't cut it, and half a pixel out, so the
            // line runs around the art and not over it.
            cairo_rectangle(cr, p.x - 0.5, p.y - 0.5, p.w + 1, p.h + 1);
            rgb(cr, 0x000000, 0.35);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            labelText(it.label, p.x, p.y + p.h + label, label, 0xFFFFFF);
        }
    }
    // Only now may the items let go of their surfaces, as painting read from them.
    for (auto& sec : sections)
        for (auto& it : sec.items)
            cairo_surface_destroy(it.surface);

    // Fonts at the game's sizes, in logical units shown at the view scale: on crystals at 12,
    // captions and values at 14 to 20.
    labelText("fonts (sizes in units: 12 on crystals, 14, 16, 20)", 10, fontsY + 16, 16, 0xffe080);
    SheetFont big, plain;
    if (!big.load(dir + "/fonts/immortal_" + setId + ".png",
                  dir + "/fonts/immortal_" + setId + ".fnt") ||
        !plain.load(dir + "/fonts/calibri_" + setId + ".png",
                    dir + "/fonts/calibri_" + setId + ".fnt")) {
        std::fprintf(stderr, "contact sheet: fonts missing\n");
        return false;
    }
    Palette pal = Palette::load(artDir + "/palette.json");
    // From here fy is the top of the next sample, in sheet pixels.
    double fy = fontsY + 30;
    const char* values[] = {"1",   "7",    "11",  "17",   "71",  "l",
                            "3/4", "0.25", "45%", "7:15", "XIV", "101"};
    for (int c = 0; c < 12; ++c) {
        double x = 10 + c * 45 * view, cy = fy + 12 * view;
        cairo_save(cr);
        cairo_scale(cr, view, view);
        // The context is scaled by view, so sheet pixels are divided by it. The middle, 20 units
        // right of x, is the point the value is centred on below.
        drawCrystal(cr, pal, c % 7, x / view + 20, cy / view);
        cairo_restore(cr);
        std::u32string t = utf8ToUtf32(values[c]);
        double sz = 12 * view, w = big.measure(t, sz);
        // A value may take 26 units. Width grows in step with size, so at view 2 a value 65 pixels
        // wide at size 24 shrinks to 24 * 52 / 65 = 19.2.
        double maxW = 26 * view;
        if (w > maxW) {
            sz *= maxW / w;
            w = maxW;
        }
        big.draw(cr, t, x + 20 * view - w / 2, cy - big.lineHeight * (sz / big.size) / 2, sz,
                 0xFFFFFF);
    }
    fy += 30 * view;
    const char* lines[] = {"Score 12345  Mission 7  shots left 9  1 7 l I | 0O",
                           "3 + 4 = ?  6 × 7  56 ÷ 8  5² 2³  ½ of 14  0.75  25%",
                           "José Zoë Ångström Łukasz Çelik Ñandú Øyvind Şükrü"};
    for (const SheetFont* font : {&big, &plain})
        for (double sz : {14.0, 16.0, 20.0})
            for (const char* l : lines) {
                font->draw(cr, utf8ToUtf32(l), 10, fy, sz * view, 0xFFFFFF);
                // The same line step of 1.25 that the reserved height counts on.
                fy += sz * view * 1.25;
            }
    big.draw(cr, utf8ToUtf32("Answer: 7 (balloon, black)"), 10, fy, 12 * view, 0x000000);
    cairo_destroy(cr);
    // Pending drawing must reach the pixels before they are read directly.
    cairo_surface_flush(sheet);
    // Back to straight RGBA for the PNG writer.
    int w = cairo_image_surface_get_width(sheet), h = cairo_image_surface_get_height(sheet);
    eng::PixelImage out(w, h);
    unsigned char* d = cairo_image_surface_get_data(sheet);
    int stride = cairo_image_surface_get_stride(sheet);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // The checkerboard covers the whole sheet, so the colours need no division by alpha,
            // and alpha is written as 255.
            uint32_t p = reinterpret_cast<uint32_t*>(d + size_t(yy) * stride)[xx];
            out.setPixel(xx, yy, {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
        }
    cairo_surface_destroy(sheet);
    return writeFile(outPng, encodePng(out));
}

}  // namespace assetc
