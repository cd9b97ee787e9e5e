// Crystals, their breaking animations, rocks, iron blocks, bombs and the highlight frames.
// Every crystal colour also has its own cut (outline shape), so groups read without colour.
#include <cmath>

#include "art/Art.h"

namespace assetc {

namespace {

// The cut of each colour, in a 40 x 20 box.
std::vector<Pt> crystalShape(int colour) {
    // Filled by the two computed cuts, lilac and white; the others return fixed corners. The
    // corners run clockwise on screen, since y grows downwards.
    std::vector<Pt> p;
    switch (colour) {
        case 0:  // blue: long hexagon, pointed left and right
            return {{1, 10}, {9, 1}, {31, 1}, {39, 10}, {31, 19}, {9, 19}};
        case 1:  // green: emerald cut, corners clipped
            return {{7, 1}, {33, 1}, {39, 6}, {39, 14}, {33, 19}, {7, 19}, {1, 14}, {1, 6}};
        case 2:  // lilac: marquise, a lens pointed at both ends
            // Upper edge from tip to tip: i = 0 gives (1, 10), i = 4 gives (20, 0.8) and i = 8
            // gives (39, 10). The power 0.7 makes the lens fuller near its tips: at i = 1 the sine
            // of 0.38 becomes 0.51.
            for (int i = 0; i <= 8; ++i) {
                double t = i / 8.0;
                p.push_back({1 + 38 * t, 10 - 9.2 * std::pow(std::sin(PI * t), 0.7)});
            }
            // Lower edge back from right to left. It leaves out i = 8 and i = 0, as the upper edge
            // already holds both tips and a doubled corner would give a facet without width.
            for (int i = 7; i >= 1; --i) {
                double t = i / 8.0;
                p.push_back({1 + 38 * t, 10 + 9.2 * std::pow(std::sin(PI * t), 0.7)});
            }
            return p;
        case 3:  // yellow: barrel, pointed top and bottom
            return {{1, 5}, {20, 0.8}, {39, 5}, {39, 15}, {20, 19.2}, {1, 15}};
        case 4:  // red: bow tie, notched at both ends
            return {{1, 1}, {39, 1}, {34, 10}, {39, 19}, {1, 19}, {6, 10}};
        case 5:  // turquoise: slanted parallelogram
            return {{8, 1}, {39, 1}, {32, 19}, {1, 19}};
        default:  // white: round brilliant
            // Sixteen points on an ellipse, starting at the left end (1, 10) and passing the top
            // (20, 0.8) at i = 4.
            for (int i = 0; i < 16; ++i) {
                double a = PI + i * 2 * PI / 16;
                p.push_back({20 + 19 * std::cos(a), 10 + 9.2 * std::sin(a)});
            }
            return p;
    }
}

// Facets between the outline and a smaller table, shaded by the light from the top left.
void facetedGem(cairo_t* cr, const std::vector<Pt>& shape, uint32_t base, double tableScale) {
    Pt c{20, 10};
    std::vector<Pt> table;
    // Pulls each corner towards the centre, a little more in height than in width. At scale 0.56
    // the blue corner (9, 1) moves to (13.84, 5.41). The order is kept, so table[i] belongs to
    // shape[i].
    for (auto& q : shape)
        table.push_back({c.x + (q.x - c.x) * tableScale, c.y + (q.y - c.y) * (tableScale - 0.05)});
    size_t n = shape.size();
    for (size_t i = 0; i < n; ++i) {
        // Wraps round, so the last facet joins the last corner to the first.
        size_t j = (i + 1) % n;
        double mx = (shape[i].x + shape[j].x) / 2 - c.x, my = (shape[i].y + shape[j].y) / 2 - c.y;
        // Halves x because the box is twice as wide as it is high; otherwise the wide sides would
        // dominate the light direction. The tiny addend avoids a division by zero if an edge's
        // midpoint falls on the centre.
        double len = std::hypot(mx / 2, my) + 1e-9;
        // Positive towards the light, negative away from it. Blue's top edge has mx = 0 and my =
        // -9, so shade is 0.85 and the facet is lightened by 0.38; its bottom edge gets -0.85 and
        // is darkened by 0.32.
        double shade = (-0.55 * mx / 2 - 0.85 * my) / len;  // light from the top left
        uint32_t col = shade > 0 ? lighten(base, 0.45 * shade) : darken(base, -0.38 * shade);
        polygon(cr, {shape[i], shape[j], table[j], table[i]});
        rgb(cr, col);
        cairo_fill_preserve(cr);
        rgb(cr, darken(base, 0.25), 0.35);
        cairo_set_line_width(cr, 0.35);
        cairo_stroke(cr);
    }
    // The table: a soft vertical sheen.
    polygon(cr, table);
    vgradient(cr, 4, 16, lighten(base, 0.28), darken(base, 0.05));
    cairo_fill(cr);
    // Outline.
    polygon(cr, shape);
    rgb(cr, darken(base, 0.6));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Sparkle on the upper left facet.
    starPath(cr, 10.5, 5.2, 2.6, 0.6, 4);
    rgb(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
    cairo_arc(cr, 30, 14.5, 0.9, 0, 2 * PI);
    rgb(cr, 0xFFFFFF, 0.55);
    cairo_fill(cr);
}

}  // namespace

void drawRock(cairo_t* cr, const Palette& pal) {
    std::vector<Pt> s = {{2, 8},   {6, 2.5},   {14, 1},    {22, 2},    {30, 1.2}, {37, 4},
                         {39, 11}, {36, 17.5}, {27, 19.2}, {17, 18.5}, {8, 19},   {2.5, 15}};
    polygon(cr, s);
    vgradient(cr, 1, 19, lighten(pal.rock, 0.25), darken(pal.rock, 0.35));
    cairo_fill_preserve(cr);
    rgb(cr, darken(pal.rock, 0.65));
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Cracks and a lit ridge.
    rgb(cr, darken(pal.rock, 0.55));
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, 12, 3);
    cairo_line_to(cr, 15, 9);
    cairo_line_to(cr, 12, 13);
    cairo_move_to(cr, 26, 17);
    cairo_line_to(cr, 28, 11);
    cairo_line_to(cr, 33, 9);
    cairo_stroke(cr);
    rgb(cr, lighten(pal.rock, 0.5), 0.8);
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, 5, 7);
    cairo_line_to(cr, 9, 3.5);
    cairo_line_to(cr, 18, 2.6);
    cairo_stroke(cr);
    // The fixed seed gives the rock the same specks at every scale.
    Rng rng(7);
    for (int i = 0; i < 9; ++i) {
        cairo_arc(cr, rng.range(7, 33), rng.range(6, 16), rng.range(0.4, 0.9), 0, 2 * PI);
        rgb(cr, darken(pal.rock, 0.4), 0.7);
        cairo_fill(cr);
    }
}

void drawIron(cairo_t* cr, const Palette& pal) {
    roundRect(cr, 0.8, 0.8, 38.4, 18.4, 2.5);
    vgradient3(cr, 1, 19, lighten(pal.iron, 0.45), pal.iron, darken(pal.iron, 0.45));
    cairo_fill_preserve(cr);
    rgb(cr, darken(pal.iron, 0.7));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Inner bevel and cross straps: a plate that nothing breaks.
    roundRect(cr, 3, 3, 34, 14, 1.5);
    rgb(cr, darken(pal.iron, 0.35));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    cairo_move_to(cr, 5, 4.5);
    cairo_line_to(cr, 35, 15.5);
    cairo_move_to(cr, 5, 15.5);
    cairo_line_to(cr, 35, 4.5);
    rgb(cr, darken(pal.iron, 0.3));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke_preserve(cr);
    rgb(cr, lighten(pal.iron, 0.3));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
    // Rivets in the corners and one in the middle, which covers the crossing of the straps. The
    // gradient's centre is shifted by half a unit to put the shine at the top left.
    for (Pt r : std::vector<Pt>{{4, 4}, {36, 4}, {4, 16}, {36, 16}, {20, 10}}) {
        cairo_arc(cr, r.x, r.y, 1.6, 0, 2 * PI);
        radial(cr, r.x - 0.5, r.y - 0.5, 1.8, 0xFFFFFF, darken(pal.iron, 0.5));
        cairo_fill_preserve(cr);
        rgb(cr, darken(pal.iron, 0.75));
        cairo_set_line_width(cr, 0.5);
        cairo_stroke(cr);
    }
}

namespace {

// Adds a triangle and leaves colour and filling to the caller. (x, y) is the middle of the base
// and (dx, dy) must have length 1. At (10, 10), pointing right with size 2, the tip is at (12, 10)
// and the base corners are at (10, 11.6) and (10, 8.4).
void arrowHead(cairo_t* cr, double x, double y, double dx, double dy, double size) {
    double px = -dy, py = dx;
    polygon(cr, {{x + dx * size, y + dy * size},
                 {x + px * size * 0.8, y + py * size * 0.8},
                 {x - px * size * 0.8, y - py * size * 0.8}});
}

void bombArrow(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t col) {
    // The two ends must differ, as the direction is divided by their distance.
    double len = std::hypot(x1 - x0, y1 - y0), dx = (x1 - x0) / len, dy = (y1 - y0) / len;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - dx * 2, y1 - dy * 2);
    arrowHead(cr, x1 - dx * 2.4, y1 - dy * 2.4, dx, dy, 2.6);
    // First pass in dark brown, wider than the coloured pass below by 0.8 on each side of the
    // shaft. The dark tip reaches 0.2 beyond the end point and the coloured one stops 0.5 short of
    // it, so a rim stays visible all round.
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1 - dx * 2, y1 - dy * 2);
    rgb(cr, col);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    arrowHead(cr, x1 - dx * 2.4, y1 - dy * 2.4, dx, dy, 1.9);
    cairo_fill(cr);
}

}  // namespace

// Colour counts from 0 (blue) to 6 (white) and indexes the palette unchecked.
void drawCrystal(cairo_t* cr, const Palette& pal, int colour, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    // Cairo applies the last transform first: the box centre goes to the origin, is scaled there
    // and then moved to (cx, cy). With size 1.06 at (30, 20) the box's top left corner lands on
    // (8.8, 9.4).
    cairo_translate(cr, -20, -10);
    // White gets a smaller table, which leaves wider facets for its sixteen short edges.
    facetedGem(cr, crystalShape(colour), pal.crystals[size_t(colour)], colour == 6 ? 0.5 : 0.56);
    cairo_restore(cr);
}

// The kind must be 0, 1 or 2, because it also picks the band colour. The arrows come before the
// body, so the body covers whatever part of them reaches under it.
void drawBomb(cairo_t* cr, const Palette& pal, int kind, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size, size);
    cairo_translate(cr, -20, -10);
    const uint32_t band[3] = {0xff7a1a, 0x3fa8ff, 0x62e04a};
    uint32_t arrow = pal.gold;
    if (kind == 0) {  // around: a burst of rays
        for (int i = 0; i < 8; ++i) {
            // The offset of an eighth of PI turns the eight rays so that none points straight up,
            // down or sideways, which sets this bomb apart from the other two kinds.
            double a = i * PI / 4 + PI / 8;
            double rx = 17, ry = 8.8;
            bombArrow(cr, 20 + 9 * std::cos(a), 11 + 6 * std::sin(a), 20 + rx * std::cos(a),
                      10.5 + ry * std::sin(a), arrow);
        }
    } else if (kind == 1) {  // column: up and down arrows on both flanks
        // The body spans x from 12.4 to 27.6, so arrows at 6 and 34 stay clear of it.
        for (double x : {6.0, 34.0}) {
            bombArrow(cr, x, 10, x, 0.6, arrow);
            bombArrow(cr, x, 10, x, 19.4, arrow);
        }
    } else {  // row: arrows out to the left and the right
        for (double y : {10.5}) {
            bombArrow(cr, 11, y, 0.6, y, arrow);
            bombArrow(cr, 29, y, 39.4, y, arrow);
        }
    }
    // The bomb body with its coloured band, fuse and spark.
    cairo_arc(cr, 20, 11, 7.6, 0, 2 * PI);
    radial(cr, 17.5, 8.5, 9, 0x5a5f6e, 0x101218);
    cairo_fill_preserve(cr);
    rgb(cr, 0x06070a);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_save(cr);
    // Radius 7.1 is the inner edge of the outline, which is 1 wide around 7.6. The clip rounds the
    // ends of the rectangular band there, and the restore lifts it before the fuse is drawn
    // outside the body.
    cairo_arc(cr, 20, 11, 7.1, 0, 2 * PI);
    cairo_clip(cr);
    cairo_rectangle(cr, 12, 11.2, 16, 2.6);
    rgb(cr, band[kind]);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_arc(cr, 17.3, 8.2, 2.1, 0, 2 * PI);
    rgb(cr, 0xFFFFFF, 0.45);
    cairo_fill(cr);
    roundRect(cr, 23.2, 2.4, 3.2, 3, 0.6);
    rgb(cr, 0x5b5f68);
    cairo_fill(cr);
    cairo_move_to(cr, 25, 2.8);
    cairo_curve_to(cr, 26, 0.4, 28, 1.8, 28.6, 0.8);
    rgb(cr, 0x8a6a3a);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    starPath(cr, 29, 1.2, 2.4, 0.8, 5, 0.3);
    rgb(cr, 0xffe14a);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Appends 13 frames for each colour, one whole and twelve breaking, then rock, iron, three bombs
// and two highlights: 98 in all. The callbacks can capture loop variables by reference because
// drawFrame runs them before it returns.
void addCrystalFrames(const ArtContext& ctx, std::vector<Frame>& out) {
    const Palette& pal = ctx.pal;
    for (int c = 0; c < 7; ++c) {
        std::string name = CRYSTAL_NAMES[size_t(c)];
        out.push_back(drawFrame(ctx, "crystal_" + name + "0000", 40, 20,
                                [&](cairo_t* cr) { drawCrystal(cr, pal, c, 20, 10); }));
        // Breaking: the gem cracks, flashes and flies apart in shards that tumble and fade.
        const int frames = 12;
        for (int f = 0; f < frames; ++f) {
            // Progress of the animation from 0 in the first frame to exactly 1 in the last, hence
            // the division by 11 and not 12.
            double u = f / double(frames - 1);
            out.push_back(
                drawFrame(ctx, frameName("broken_crystal_" + name, f), 60, 40, [&](cairo_t* cr) {
                    uint32_t base = pal.crystals[size_t(c)];
                    // The cracked gem shows in frames 0 and 1, slightly swollen in the second. Its
                    // centre (30, 20) is the middle of a frame that leaves ten units on every side
                    // of the 40 x 20 gem for the shards.
                    if (f < 2) {
                        cairo_save(cr);
                        drawCrystal(cr, pal, c, 30, 20, 1 + 0.06 * f);
                        cairo_restore(cr);
                        rgb(cr, 0xFFFFFF, 0.9);
                        cairo_set_line_width(cr, 0.8);
                        cairo_move_to(cr, 22, 12);
                        cairo_line_to(cr, 28, 19);
                        cairo_line_to(cr, 25, 25);
                        cairo_move_to(cr, 28, 19);
                        cairo_line_to(cr, 37, 17);
                        cairo_line_to(cr, 40, 26);
                        cairo_stroke(cr);
                    }
                    // The flash grows while it fades: over frames 1 to 5 the radius goes 6, 10,
                    // 14, 18, 22 and the opacity 0.75, 0.6, 0.45, 0.3, 0.15.
                    if (f >= 1 && f <= 5) {
                        double r = 6 + 16 * (f - 1) / 4.0;
                        starPath(cr, 30, 20, r, r * 0.3, 8, f * 0.2);
                        rgb(cr, 0xFFFFFF, 0.75 * (1 - (f - 1) / 5.0));
                        cairo_fill(cr);
                    }
                    if (f >= 1) {
                        // Seeded anew in each frame with a number that depends on the colour
                        // alone, so a shard keeps its angle, speed, spin and size throughout. This
                        // holds while every frame draws the same count of numbers in the same
                        // order; a draw that depended on f would make the shards jump.
                        Rng rng(uint32_t(101 + c * 17));
                        for (int s = 0; s < 11; ++s) {
                            double a = rng.range(0, 2 * PI), speed = rng.range(0.6, 1.0);
                            double spin = rng.range(-3, 3), sz = rng.range(2.2, 4.2);
                            // The power 0.7 gives a fast start that slows down: a shard of speed 1
                            // is 16 units out at half time and 26 at the end.
                            double d = 26 * speed * std::pow(u, 0.7);
                            // The last term of y acts as gravity, 2.25 units down at half time and
                            // 9 at the end.
                            double x = 30 + d * std::cos(a) * 1.1,
                                   y = 20 + d * std::sin(a) * 0.75 + 9 * u * u;
                            cairo_save(cr);
                            cairo_translate(cr, x, y);
                            cairo_rotate(cr, spin * u + a);
                            polygon(cr, {{-sz, -sz * 0.4}, {sz * 0.8, -sz * 0.6}, {0, sz}});
                            // Stays high early and drops late: 0.67 at half time, 0 at the end. As
                            // the sparkles also reach 0, the last frame is fully transparent.
                            double alpha = std::max(0.0, 1 - std::pow(u, 1.6));
                            rgb(cr, s % 3 == 0 ? lighten(base, 0.5) : base, alpha);
                            cairo_fill_preserve(cr);
                            rgb(cr, darken(base, 0.55), alpha);
                            cairo_set_line_width(cr, 0.5);
                            cairo_stroke(cr);
                            cairo_restore(cr);
                        }
                        // Continues the shards' random sequence, so changing the number of shards
                        // also moves these sparkles.
                        for (int s = 0; s < 5; ++s) {
                            double a = rng.range(0, 2 * PI), d = 10 + 18 * u * rng.range(0.5, 1);
                            starPath(cr, 30 + d * std::cos(a), 20 + d * std::sin(a) * 0.7, 1.6, 0.4,
                                     4);
                            rgb(cr, 0xFFFFFF, std::max(0.0, 1 - u));
                            cairo_fill(cr);
                        }
                    }
                }));
        }
    }
    out.push_back(drawFrame(ctx, "rock0000", 40, 20, [&](cairo_t* cr) { drawRock(cr, pal); }));
    out.push_back(drawFrame(ctx, "iron0000", 40, 20, [&](cairo_t* cr) { drawIron(cr, pal); }));
    // The order matches the kinds of drawBomb: a is around, b is column, c is row.
    const char* bombs[3] = {"bomb_a0000", "bomb_b0000", "bomb_c0000"};
    for (int k = 0; k < 3; ++k)
        out.push_back(
            drawFrame(ctx, bombs[k], 40, 20, [&](cairo_t* cr) { drawBomb(cr, pal, k, 20, 10); }));

    // Highlights show around the crystal's cut. Red (wrong) is dark and hatched with a dashed
    // rim; green (right) is bright, solid and glowing: they differ in lightness and pattern.
    out.push_back(drawFrame(ctx, "crystal_highlight_r0000", 42, 22, [&](cairo_t* cr) {
        roundRect(cr, 0.6, 0.6, 40.8, 20.8, 4);
        rgb(cr, 0x8a0f1c);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        // Clips to the path kept by the fill above and clears it, so the hatch lines start on an
        // empty path.
        cairo_clip(cr);
        rgb(cr, 0xff5a66);
        cairo_set_line_width(cr, 1.6);
        // Each line rises to the right over the full height, 22 units across. Starting at -22
        // makes the first one end in the top left corner, so the hatching leaves no gap there.
        for (double x = -22; x < 44; x += 5) {
            cairo_move_to(cr, x, 22);
            cairo_line_to(cr, x + 22, 0);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
        roundRect(cr, 1, 1, 40, 20, 3.6);
        double dash[2] = {3.2, 2.2};
        // Needs no reset: this is the last stroke of the picture, and drawPicture restores the
        // state afterwards.
        cairo_set_dash(cr, dash, 2, 0);
        rgb(cr, 0x3a0006);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "crystal_highlight_g0000", 42, 22, [&](cairo_t* cr) {
        roundRect(cr, 0.5, 0.5, 41, 21, 5);
        radial(cr, 21, 11, 22, 0xf4ffe0, 0x7dff5a);
        cairo_fill_preserve(cr);
        rgb(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // A thin green line inside the white rim, which gives the bright plate an edge of its own.
        roundRect(cr, 2.2, 2.2, 37.6, 17.6, 3.5);
        rgb(cr, 0x1f9a2a);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }));
}

}  // namespace assetc
