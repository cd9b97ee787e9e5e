// Full pictures: the menu and game backgrounds, the mission loading banner, the built-in
// loading background and its animation.
#include <cmath>

#include "art/Art.h"
#include "art/SceneProps.h"

namespace assetc {

namespace {
// With the 570-unit width this is (570 - 425) / 2 = 72.5. SceneProps.h states the same number by
// hand, so the assert stops the build if the drawn stage and the props' layout numbers drift
// apart.
constexpr double STAGE_X = (BG_WIDTH - 425) / 2;  // where the stage's x 0 lies in a background
static_assert(STAGE_X == props::MENU_STAGE_X);
constexpr double GAME_LANTERN_X = STAGE_X + 455;  // in the right-hand side band

// Paints the whole surface first, so it has to run before any other scenery. The seed fixes where
// boulders and glints fall. Each draw moves the generator on, so adding or removing one shifts
// everything drawn after it in this function.
void caveWall(cairo_t* cr, const Palette& pal, double w, double h, uint32_t seed) {
    vgradient(cr, 0, h, pal.cave, pal.caveDeep);
    cairo_paint(cr);
    // Boulders of the rock face, soft and overlapping.
    Rng rng(seed);
    for (int i = 0; i < 140; ++i) {
        // Centres may lie up to 10 units outside the picture, so the edges are as densely covered
        // as the middle.
        double x = rng.range(-10, w + 10), y = rng.range(-10, h + 10), r = rng.range(8, 30);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, rng.range(0.55, 0.85));
        cairo_arc(cr, 0, 0, r, 0, 2 * PI);
        // The path keeps its squashed shape after the restore because cairo stores points already
        // transformed. Only the scale is undone, so it can't build up from one boulder to the
        // next.
        cairo_restore(cr);
        bool light = rng.next() > 0.5;
        rgb(cr, light ? lighten(pal.cave, 0.12) : darken(pal.cave, 0.25), 0.35);
        cairo_fill(cr);
    }
    // Glints of ore.
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = rng.range(0, h);
        starPath(cr, x, y, rng.range(0.8, 1.8), 0.35, 4);
        rgb(cr, rng.next() > 0.5 ? 0xffe9a3 : 0xa8d8ff, rng.range(0.25, 0.6));
        cairo_fill(cr);
    }
}

// A cluster of gems growing out of the rock.
void gemCluster(cairo_t* cr, const Palette& pal, double x, double y, double size, int colour,
                double angle) {
    // Works in a local frame with the root at the origin and the spikes growing towards negative
    // y, which is up at angle 0; a positive angle leans the cluster to the right. The colour
    // indexes pal.crystals without a check, so callers must pass a valid one.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_arc(cr, 0, 0, 22 * size, 0, 2 * PI);
    radial(cr, 0, 0, 22 * size, pal.crystals[size_t(colour)], pal.crystals[size_t(colour)], 0.35,
           0);
    cairo_fill(cr);
    // The first number turns a spike in radians and the second scales its length. At size 1 the
    // longest is 16 * 1.35 = 21.6 units, just inside the 22-unit glow that Cluster::reach()
    // reports to the layout. Later rows are painted over earlier ones.
    const double spikes[5][3] = {
        {-0.5, 1.0, 0}, {0.0, 1.35, 1}, {0.5, 0.9, 2}, {-0.9, 0.65, 3}, {0.95, 0.6, 4}};
    uint32_t base = pal.crystals[size_t(colour)];
    for (auto& s : spikes) {
        cairo_save(cr);
        cairo_rotate(cr, s[0]);
        double len = 16 * size * s[1], wid = 4 * size;
        // The sides run straight for three quarters of the length and then close to a point, which
        // gives the cut-crystal shape.
        polygon(cr, {{-wid, 0}, {-wid, -len * 0.75}, {0, -len}, {wid, -len * 0.75}, {wid, 0}});
        vgradient(cr, -len, 0, lighten(base, 0.5), darken(base, 0.2));
        cairo_fill_preserve(cr);
        rgb(cr, darken(base, 0.6));
        // The fixed 0.3 keeps the outline from vanishing on small clusters.
        cairo_set_line_width(cr, 0.8 * size + 0.3);
        cairo_stroke(cr);
        // A faint line from tip to root reads as the ridge between two facets.
        cairo_move_to(cr, 0, -len);
        cairo_line_to(cr, 0, 0);
        rgb(cr, 0xFFFFFF, 0.35);
        cairo_set_line_width(cr, 0.8 * size);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// The shading runs across x whatever the proportions, so a post looks round while a ceiling beam
// is shaded along its length.
void beam(cairo_t* cr, const Palette& pal, double x, double y, double w, double h) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    auto stop = [&](double at, uint32_t c) {
        cairo_pattern_add_color_stop_rgb(p, at, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                         (c & 255) / 255.0);
    };
    stop(0, darken(pal.wood, 0.3));
    stop(0.35, lighten(pal.wood, 0.15));
    stop(1, darken(pal.wood, 0.45));
    cairo_set_source(cr, p);
    // The context holds its own reference once the pattern is its source, so this one can be
    // dropped before the fill.
    cairo_pattern_destroy(p);
    cairo_fill_preserve(cr);
    rgb(cr, pal.ink);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Grain.
    rgb(cr, darken(pal.wood, 0.5), 0.5);
    cairo_set_line_width(cr, 0.5);
    // Gives three grain lines, at 25, 55 and 85 percent of the width; the next would fall at 115
    // percent. On the 14-unit post at x 60 they stand at 63.5, 67.7 and 71.9.
    for (double gx = x + w * 0.25; gx < x + w; gx += w * 0.3) {
        cairo_move_to(cr, gx, y + 2);
        cairo_curve_to(cr, gx + 1, y + h * 0.3, gx - 1, y + h * 0.6, gx, y + h - 2);
    }
    cairo_stroke(cr);
}

// The point (x, y) is the top of the glass, not of the hook. The hook rises 6 * s above it and the
// lower cap ends 16 * s below, which makes the 11 by 22 box that props::Lantern describes. Change
// both together, or the layout test guards the wrong area.
void lantern(cairo_t* cr, const Palette& pal, double x, double y, double s) {
    cairo_arc(cr, x, y + 8 * s, 40 * s, 0, 2 * PI);
    radial(cr, x, y + 8 * s, 40 * s, pal.lamp, pal.lamp, 0.35, 0);
    cairo_fill(cr);
    cairo_move_to(cr, x, y - 6 * s);
    cairo_line_to(cr, x, y);
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    roundRect(cr, x - 4.5 * s, y, 9 * s, 14 * s, 2 * s);
    radial(cr, x, y + 7 * s, 7 * s, 0xFFFFFF, pal.lamp);
    cairo_fill_preserve(cr);
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 1.2 * s);
    cairo_stroke(cr);
    roundRect(cr, x - 5.5 * s, y - 1 * s, 11 * s, 3 * s, 1 * s);
    fillStroke(cr, darken(pal.iron, 0.3), 0x2a1606, 0.8 * s);
    roundRect(cr, x - 5.5 * s, y + 13 * s, 11 * s, 3 * s, 1 * s);
    fillStroke(cr, darken(pal.iron, 0.3), 0x2a1606, 0.8 * s);
}

void rails(cairo_t* cr, const Palette& pal, double y, double w) {
    // Sleepers start left of the picture and run past its right edge, so the track shows no end.
    // They come before the rails, which must lie on top.
    for (double x = -6; x < w + 10; x += 16) {
        roundRect(cr, x, y - 1, 10, 5, 1);
        fillStroke(cr, darken(pal.wood, 0.25), pal.ink, 0.7);
    }
    for (double ry : {y, y + 2.6}) {
        cairo_move_to(cr, 0, ry);
        cairo_line_to(cr, w, ry);
    }
    rgb(cr, lighten(pal.iron, 0.2));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

// A mine cart heaped with gems, standing on the rails at (x, railY).
void mineCart(cairo_t* cr, const Palette& pal, double x, double railY) {
    // Fills rows of four from the bottom: gems 0 to 3 at x + 12 to x + 48, 4 to 7 shifted 5 right
    // and 6 up, and gem 8 alone at x + 22, railY - 42. They are drawn before the body so that its
    // front hides their lower parts.
    for (int i = 0; i < 9; ++i)
        drawCrystal(cr, pal, i % 7, x + 12 + (i % 4) * 12 + (i / 4) * 5,
                    railY - 30 - (i / 4) * 6 + (i % 2) * 2, 0.42);
    polygon(cr, {{x, railY - 30}, {x + 66, railY - 30}, {x + 60, railY - 7}, {x + 6, railY - 7}});
    vgradient(cr, railY - 30, railY - 7, lighten(pal.iron, 0.1), darken(pal.iron, 0.45));
    cairo_fill_preserve(cr);
    rgb(cr, pal.ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    for (double bx : {x + 14.0, x + 33.0, x + 52.0}) {
        cairo_move_to(cr, bx, railY - 29);
        // Each strap leans a tenth of its distance from the middle, following the tapering body:
        // the left one goes from x + 14 to x + 15.9, and the one at x + 33 stays upright.
        cairo_line_to(cr, bx - (bx - x - 33) * 0.1, railY - 8);
    }
    rgb(cr, darken(pal.iron, 0.55));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // The rim board is the widest part, from x - 2 to x + 68, and sets the left edge and width in
    // props::Cart.
    roundRect(cr, x - 2, railY - 32, 70, 4, 1.5);
    fillStroke(cr, darken(pal.wood, 0.1), pal.ink, 0.8);
    for (double wx : {x + 16.0, x + 50.0}) {
        // Centre 5 above the rail and radius 5.5 let the wheel overlap the rail by half a unit, so
        // no gap shows.
        cairo_arc(cr, wx, railY - 5, 5.5, 0, 2 * PI);
        fillStroke(cr, darken(pal.iron, 0.5), pal.ink, 1);
        cairo_arc(cr, wx, railY - 5, 1.8, 0, 2 * PI);
        rgb(cr, lighten(pal.iron, 0.3));
        cairo_fill(cr);
    }
}

// Darkens what is already painted, so anything that should stay bright must be drawn afterwards.
// On a 570 x 320 picture the middle is untouched out to 112 units, and the darkness would reach
// full strength at 353. The corners, 327 units out, get about nine tenths of it.
void vignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(w / 2, h / 2, h * 0.35, w / 2, h / 2, w * 0.62);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}
}  // namespace

eng::PixelImage menuBackground(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    return drawPicture(ctx, BG_WIDTH, BG_HEIGHT, [&](cairo_t* cr) {
        caveWall(cr, pal, BG_WIDTH, BG_HEIGHT, 11);
        // The clusters go in before the timber, so a beam covers a spike where they meet. Their
        // places come from SceneProps.h, which keeps the picture and the layout test in step.
        for (const props::Cluster& c : props::MENU_CLUSTERS) {
            gemCluster(cr, pal, c.x, c.y, c.size, c.colour, c.angle);
        }
        // Timber frame of the gallery.
        beam(cr, pal, 60, 0, 14, 320);
        beam(cr, pal, 496, 0, 14, 320);
        beam(cr, pal, 50, 0, 470, 14);
        for (const props::Lantern& l : props::MENU_LANTERNS) {
            lantern(cr, pal, l.x, l.y, l.scale);
        }
        // Ground with rails.
        cairo_rectangle(cr, 0, 300, BG_WIDTH, 20);
        vgradient(cr, 300, 320, darken(pal.rock, 0.45), darken(pal.rock, 0.7));
        cairo_fill(cr);
        // The 306 must equal MENU_CART.railY, or the cart floats above the rails or sinks into
        // them.
        rails(cr, pal, 306, BG_WIDTH);
        vignette(cr, BG_WIDTH, BG_HEIGHT, 0.45);
        // Comes after the vignette so that the cart, close to the dark right-hand corner, keeps
        // its full colours.
        mineCart(cr, pal, props::MENU_CART.x, props::MENU_CART.railY);
    });
}

eng::PixelImage gameBackground(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    return drawPicture(ctx, BG_WIDTH, BG_HEIGHT, [&](cairo_t* cr) {
        caveWall(cr, pal, BG_WIDTH, BG_HEIGHT, 23);
        // The play area spans x 78.5 to 399.5. The side beams, the ceiling beam and the stone
        // panel are all placed from these two values.
        double px = STAGE_X + 6, pw = 321;  // the play area
        // The play area is a deeper, calmer shaft so the crystals stand out.
        cairo_rectangle(cr, px, 0, pw, BG_HEIGHT);
        vgradient(cr, 0, BG_HEIGHT, darken(pal.caveDeep, 0.1), mix(pal.caveDeep, pal.wood, 0.22));
        cairo_fill(cr);
        // Each random detail below has a generator of its own, so changing the number of boulders
        // here leaves ceiling, stones and pebbles where they were.
        Rng rng(5);
        for (int i = 0; i < 45; ++i) {
            double x = rng.range(px, px + pw), y = rng.range(40, 300), r = rng.range(6, 18);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 1, 0.6);
            cairo_arc(cr, 0, 0, r, 0, 2 * PI);
            cairo_restore(cr);
            rgb(cr, lighten(pal.caveDeep, 0.1), 0.35);
            cairo_fill(cr);
        }
        // Glow of the dwarf's lamp from below.
        cairo_arc(cr, px + 160, 300, 150, 0, 2 * PI);
        radial(cr, px + 160, 300, 150, pal.lamp, pal.lamp, 0.18, 0);
        cairo_fill(cr);
        // Side beams: the walls the pickaxe bounces off.
        beam(cr, pal, px - 8, 20, 8, 300);
        beam(cr, pal, px + pw, 20, 8, 300);
        // Ceiling rock with a jagged edge at y 33.
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, BG_WIDTH, 0);
        cairo_line_to(cr, BG_WIDTH, 30);
        Rng edge(9);
        // Walks from right to left in steps of 9, ending at x 3; closing the path then returns to
        // the top left corner. Each point lies between y 31 and 35.
        for (double x = BG_WIDTH; x >= 0; x -= 9)
            cairo_line_to(cr, x, 31 + edge.range(0, 4));
        cairo_close_path(cr);
        vgradient(cr, 0, 35, lighten(pal.stoneDark, 0.1), darken(pal.stoneDark, 0.3));
        cairo_fill_preserve(cr);
        rgb(cr, pal.ink);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        Rng lumps(29);
        for (int i = 0; i < 40; ++i) {
            cairo_arc(cr, lumps.range(0, BG_WIDTH), lumps.range(2, 26), lumps.range(3, 9), 0,
                      2 * PI);
            rgb(cr, lumps.next() > 0.5 ? lighten(pal.stoneDark, 0.18) : darken(pal.stoneDark, 0.3),
                0.5);
            cairo_fill(cr);
        }
        // All five points hang outside the play area, so none can be taken for something in the
        // shaft.
        for (double x : {20.0, 45.0, 470.0, 500.0, 540.0}) {
            polygon(cr, {{x - 5, 30}, {x + 5, 30}, {x + 1, 44}});
            vgradient(cr, 30, 44, pal.stoneDark, darken(pal.stoneDark, 0.4));
            cairo_fill(cr);
        }
        beam(cr, pal, px - 10, 24, pw + 20, 9);
        // The right-hand side: rough-cut stone behind the score, gauge and counter.
        double rx = px + pw + 8;
        cairo_rectangle(cr, rx, 33, BG_WIDTH - rx, BG_HEIGHT - 33);
        rgb(cr, darken(mix(pal.stone, pal.wood, 0.35), 0.45));
        cairo_fill(cr);
        // The clip lets the rows below start and end beyond the panel without spilling over. The
        // rectangle is built again because the fill used up the first one.
        cairo_save(cr);
        cairo_rectangle(cr, rx, 33, BG_WIDTH - rx, BG_HEIGHT - 33);
        cairo_clip(cr);
        Rng stones(17);
        for (double y = 36; y < 320; y += 15) {
            // A random start up to 12 units left of the panel keeps the upright joints of
            // neighbouring rows from lining up. Each stone is drawn 2 units smaller than its slot,
            // which leaves the joints.
            double x = rx - stones.range(0, 12);
            while (x < BG_WIDTH) {
                double w = stones.range(16, 30);
                roundRect(cr, x + 1, y + 1, w - 2, 13, 4);
                uint32_t c = darken(
                    mix(mix(pal.stone, pal.wood, 0.3), pal.stoneDark, stones.range(0.2, 0.7)), 0.3);
                vgradient(cr, y, y + 14, lighten(c, 0.08), darken(c, 0.2));
                cairo_fill(cr);
                x += w;
            }
        }
        // Lifts the clip; otherwise the lanterns and the ground would show only inside the panel.
        cairo_restore(cr);
        // Warm light of a lantern in the right-hand band, clear of the score panel. The side
        // bands hold no gems: at wide windows they looked like crystals one could hit.
        cairo_arc(cr, GAME_LANTERN_X, 60, 90, 0, 2 * PI);
        radial(cr, GAME_LANTERN_X, 60, 90, pal.lamp, pal.lamp, 0.22, 0);
        cairo_fill(cr);
        lantern(cr, pal, GAME_LANTERN_X, 60, 0.9);
        lantern(cr, pal, 35, 60, 0.9);
        // Ground the dwarf stands on.
        cairo_rectangle(cr, 0, 312, BG_WIDTH, 8);
        vgradient(cr, 312, 320, darken(pal.rock, 0.35), darken(pal.rock, 0.7));
        cairo_fill(cr);
        Rng pebbles(3);
        for (int i = 0; i < 70; ++i) {
            cairo_save(cr);
            cairo_translate(cr, pebbles.range(0, BG_WIDTH), pebbles.range(313, 319));
            cairo_scale(cr, 1, 0.6);
            cairo_arc(cr, 0, 0, pebbles.range(0.8, 2.2), 0, 2 * PI);
            cairo_restore(cr);
            rgb(cr, lighten(pal.rock, pebbles.range(-0.1, 0.25)), 0.8);
            cairo_fill(cr);
        }
        vignette(cr, BG_WIDTH, BG_HEIGHT, 0.35);
    });
}

eng::PixelImage loadingBannerPicture(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    return drawPicture(ctx, 330, 220, [&](cairo_t* cr) {
        roundRect(cr, 2, 4, 326, 214, 16);
        rgb(cr, 0x000000, 0.4);
        cairo_fill(cr);
        // The board ends at y 215 and the shadow at 218, so 3 units of shadow show below it.
        roundRect(cr, 1, 1, 328, 214, 16);
        vgradient(cr, 0, 215, lighten(pal.woodDark, 0.2), darken(pal.woodDark, 0.35));
        cairo_fill_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Planks.
        rgb(cr, darken(pal.woodDark, 0.45), 0.6);
        cairo_set_line_width(cr, 0.8);
        for (double y = 30; y < 210; y += 30) {
            cairo_move_to(cr, 6, y);
            cairo_line_to(cr, 324, y);
        }
        cairo_stroke(cr);
        // A row of gems and the dwarf's pickaxes across the top.
        for (int i = 0; i < 7; ++i)
            drawCrystal(cr, pal, i, 45 + i * 40, 32 + (i % 2) * 8, 0.85);
        // The two pickaxes mirror each other about the middle at x 165, with opposite angles; move
        // them as a pair.
        drawPickaxe(cr, pal, 20, 60, -0.5, 26);
        drawPickaxe(cr, pal, 310, 60, 0.5, 26);
        cairo_rectangle(cr, 20, 84, 290, 40);
        rgb(cr, 0x000000, 0.2);
        cairo_fill(cr);
    });
}

eng::PixelImage loadingBackground(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    return drawPicture(ctx, BG_WIDTH, BG_HEIGHT, [&](cairo_t* cr) {
        caveWall(cr, pal, BG_WIDTH, BG_HEIGHT, 41);
        // Odd clusters sit 15 units higher than even ones. The angle runs from -0.75 to 0.75, so
        // the outer clusters lean outwards and the fourth stands upright.
        for (int i = 0; i < 7; ++i)
            gemCluster(cr, pal, 30 + i * 85, i % 2 ? 290 : 305, 1.0, i, (i - 3) * 0.25);
        beam(cr, pal, 40, 0, 14, 320);
        beam(cr, pal, 516, 0, 14, 320);
        beam(cr, pal, 30, 0, 510, 14);
        lantern(cr, pal, 285, 14, 1.2);
        // The name, large.
        const FontFace& f = *ctx.fonts.title;
        std::u32string t = utf8ToUtf32("Shard Mine");
        double size = 64, w = f.measure(t, size), x = (BG_WIDTH - w) / 2, base = 112;
        cairo_new_path(cr);
        f.textPath(cr, t, x, base + 3, size);
        rgb(cr, 0x000000, 0.5);
        cairo_fill(cr);
        cairo_new_path(cr);
        f.textPath(cr, t, x, base, size);
        // The 7-unit outline is centred on the letter edges, and the fill that follows covers its
        // inner half. That leaves 3.5 units around letters that keep their true shape.
        rgb(cr, pal.ink);
        cairo_set_line_width(cr, 7);
        cairo_stroke_preserve(cr);
        vgradient3(cr, base - size * 0.7, base, 0xfff6c8, pal.gold, 0xe08a14);
        cairo_fill(cr);
        vignette(cr, BG_WIDTH, BG_HEIGHT, 0.5);
    });
}

std::vector<Frame> loadingFrames(const ArtContext& ctx) {
    std::vector<Frame> out;
    const int frames = 12;
    for (int f = 0; f < frames; ++f)
        out.push_back(
            drawFrame(ctx, frameName("loading_animation", f), 48, 48, [&, f](cairo_t* cr) {
                // Each frame turns 30 degrees. Frame 12 would equal frame 0, so it is left out and
                // the loop joins without a pause.
                double a = f * 2 * PI / frames;
                // A gem turning on its axis, with sparkles circling round it.
                cairo_save(cr);
                cairo_translate(cr, 24, 24);
                // Scaling x by the cosine makes a flat gem seem to turn. Edge on, at frames 3 and
                // 9, the cosine is almost 0; the floor of 0.12 keeps a sliver visible and keeps
                // the scale away from zero, which cairo rejects as an invalid matrix.
                cairo_scale(cr, std::max(0.12, std::abs(std::cos(a))), 1);
                // While the cosine is negative, as in frames 4 to 8, the other colour shows, so
                // the turn has a front and a back.
                drawCrystal(cr, ctx.pal, std::cos(a) >= 0 ? 0 : 5, 0, 0, 0.9);
                cairo_restore(cr);
                for (int s = 0; s < 3; ++s) {
                    double b = a + s * 2 * PI / 3;
                    double x = 24 + 19 * std::cos(b), y = 24 + 19 * std::sin(b);
                    starPath(cr, x, y, 3.2, 1, 4, b);
                    // One sparkle is gold so the three can be told apart; with equal ones the ring
                    // would look the same every 120 degrees.
                    rgb(cr, s == 0 ? ctx.pal.gold : 0xFFFFFF, 0.95);
                    cairo_fill(cr);
                    // The small dot trails its sparkle by 0.45 radians, because the angle grows
                    // from frame to frame.
                    double c = b - 0.45;
                    cairo_arc(cr, 24 + 19 * std::cos(c), 24 + 19 * std::sin(c), 1.1, 0, 2 * PI);
                    rgb(cr, 0xFFFFFF, 0.5);
                    cairo_fill(cr);
                }
            }));
    return out;
}

}  // namespace assetc
