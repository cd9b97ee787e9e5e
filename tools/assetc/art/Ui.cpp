// Interface art: panels, the streak gauge, icon buttons, stars, the logo, dialog frames, the
// theme's button and input skins, the answer balloon and the title.
#include <cmath>

#include "art/Art.h"

namespace assetc {

namespace {

// Wooden board with a gold rim: the panels and dialog frames share this look.
void board(cairo_t* cr, const Palette& pal, double x, double y, double w, double h, double r,
           double rim, double alpha = 1) {
    roundRect(cr, x, y, w, h, r);
    // Face and grain go into a group so that alpha is applied once to the finished picture.
    // Painting them one by one with alpha would let the backdrop show through each layer
    // separately and change how the grain mixes with the wood.
    cairo_push_group(cr);
    roundRect(cr, x, y, w, h, r);
    vgradient(cr, y, y + h, lighten(pal.woodDark, 0.18), darken(pal.woodDark, 0.25));
    cairo_fill(cr);
    // Grain of the planks.
    Rng grain(uint32_t(w * 7 + h));
    // The grain generator is seeded from the board's size, so a board of the same size gets the
    // same planks in each build and at each scale. The 259 x 29 question board gives 259 * 7 + 29
    // = 1842. A changed size therefore also changes the grain pattern.
    rgb(cr, darken(pal.woodDark, 0.45), 0.45);
    cairo_set_line_width(cr, 0.45);
    // Rows start 4 units below the top and stay more than 3 above the bottom. For the question
    // board (y 0.5, h 29) they run from 4.5 to 23.7, which makes seven rows.
    for (double gy = y + 4; gy < y + h - 3; gy += 3.2) {
        double gx = x + grain.range(3, 12);
        // A dash starts left of x + w - 6 and is cut at x + w - 4, so even the last one keeps at
        // least 2 units of length and stays off the right edge.
        while (gx < x + w - 6) {
            double len = grain.range(10, 40);
            cairo_move_to(cr, gx, gy + grain.range(-0.6, 0.6));
            cairo_line_to(cr, std::min(gx + len, x + w - 4), gy + grain.range(-0.6, 0.6));
            gx += len + grain.range(4, 14);
        }
    }
    // All dashes are collected in one path and stroked together, so the translucent colour does
    // not build up where strokes meet.
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_new_path(cr);
    cairo_paint_with_alpha(cr, alpha);
    // The rim is stroked after the group has been painted, so it stays opaque whatever alpha is.
    // The path is inset by half the rim width to put the stroke's outer edge exactly on the
    // board's edge: a rim of 1.6 is inset by 0.8. The lower limit keeps the radius positive when
    // the rim is thick for the corner.
    roundRect(cr, x + rim / 2, y + rim / 2, w - rim, h - rim, std::max(0.5, r - rim / 2));
    rgb(cr, pal.gold);
    cairo_set_line_width(cr, rim);
    cairo_stroke(cr);
    // A thin darker line along the inside of the gold. With rim 1.6 it covers 1.48 to 2.04 units
    // from the edge, so it overlaps the gold slightly and leaves no gap of wood between the two.
    roundRect(cr, x + rim * 1.1, y + rim * 1.1, w - rim * 2.2, h - rim * 2.2,
              std::max(0.5, r - rim));
    rgb(cr, pal.goldDark);
    cairo_set_line_width(cr, rim * 0.35);
    cairo_stroke(cr);
}

// Round-cornered icon button base in three states: normal, hover, pressed.
void buttonBase(cairo_t* cr, const Palette& pal, double w, double h, int state, uint32_t face) {
    // Pressing moves the face down by one unit while the shadow stays put. The shadow ends at h -
    // 0.5 and the face at h - 2.2, so 1.7 units of shadow show normally and 0.7 when pressed. Code
    // that draws on the face has to add the same shift.
    double dy = state == 2 ? 1 : 0;
    roundRect(cr, 1, 2, w - 2, h - 2.5, std::min(w, h) * 0.3);
    rgb(cr, 0x000000, state == 2 ? 0.15 : 0.35);
    cairo_fill(cr);
    // Hover lightens the top and leaves the bottom at the plain face colour; pressed darkens both
    // ends. The normal state lies between them.
    uint32_t top = state == 1   ? lighten(face, 0.35)
                   : state == 2 ? darken(face, 0.15)
                                : lighten(face, 0.15);
    uint32_t bottom = state == 2 ? darken(face, 0.4) : state == 1 ? face : darken(face, 0.25);
    roundRect(cr, 1, 0.8 + dy, w - 2, h - 3, std::min(w, h) * 0.3);
    vgradient(cr, dy, h - 2 + dy, top, bottom);
    // The path is kept for two strokes on the same line: a wide gold one, then a 0.6 dark one down
    // its middle. At 1.5 wide, 0.45 of gold remains on each side of the dark line.
    cairo_fill_preserve(cr);
    rgb(cr, state == 1 ? lighten(pal.gold, 0.6) : pal.gold);
    cairo_set_line_width(cr, state == 1 ? 1.9 : 1.5);
    cairo_stroke_preserve(cr);
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    // Gloss on the upper half.
    roundRect(cr, 3, 2 + dy, w - 6, (h - 3) * 0.38, std::min(w, h) * 0.2);
    rgb(cr, 0xFFFFFF, state == 2 ? 0.08 : 0.22);
    cairo_fill(cr);
}

// Draws the current path as a white line with a dark edge. The wider dark stroke goes first, and
// its extra 1.6 leaves 0.8 showing on each side. The caller builds the path beforehand; the last
// stroke clears it.
void glyphStroke(cairo_t* cr, double width) {
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, width + 1.6);
    cairo_stroke_preserve(cr);
    rgb(cr, 0xFFFFFF);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The counterpart of glyphStroke for closed shapes. The outline is stroked before the fill, so the
// white covers its inner half and 0.8 units remain outside the shape. The fill follows the fill
// rule set at the time, and the path is gone afterwards.
void glyphFill(cairo_t* cr) {
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    rgb(cr, 0xFFFFFF);
    cairo_fill(cr);
}

// Only adds the gear to the current path; the caller paints it.
void gear(cairo_t* cr, double cx, double cy, double r) {
    int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = i * 2 * PI / (teeth * 4);
        // Each tooth takes four of the 32 points, 11.25 degrees apart: two on the outer radius,
        // then two in the valley. With r = 8 the valleys lie at 5.92.
        double rr = (i % 4 < 2) ? r : r * 0.74;
        double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    // Without a new sub-path, cairo would draw a line from the rim to the start of the hub circle.
    // The circle runs against the direction of the teeth, so it is a hole under the winding rule
    // as well as the even-odd one.
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * PI, 0);
    cairo_close_path(cr);
}

// Draws in its own coordinates, roughly -7 to 7, moved to (cx, cy) and scaled by s. Line widths
// scale too: at 1.25 the 1.4 outline becomes 1.75 units.
void trophy(cairo_t* cr, double cx, double cy, double s, uint32_t col) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, -5, -6);
    cairo_line_to(cr, 5, -6);
    cairo_curve_to(cr, 5, 0, 3, 2, 0, 2.5);
    cairo_curve_to(cr, -3, 2, -5, 0, -5, -6);
    cairo_close_path(cr);
    cairo_rectangle(cr, -1.2, 2.3, 2.4, 2.5);
    cairo_rectangle(cr, -3.8, 4.6, 7.6, 1.9);
    rgb(cr, 0x2a1606);
    cairo_set_line_width(cr, 1.4);
    // Cup, stem and foot overlap in one path. Stroking first and filling second hides the outlines
    // where the parts meet, so they read as one piece.
    cairo_stroke_preserve(cr);
    rgb(cr, col);
    cairo_fill(cr);
    // One handle per side, each a half circle bulging outwards: the left runs from down over left
    // to up, the right from up over right to down.
    for (int side : {-1, 1}) {
        cairo_arc(cr, side * 5.4, -3.4, 2.1, side < 0 ? PI / 2 : -PI / 2,
                  side < 0 ? 1.5 * PI : PI / 2);
        rgb(cr, 0x2a1606);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke_preserve(cr);
        rgb(cr, col);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    starPath(cr, 0, -2.5, 2.2, 0.9, 5);
    rgb(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One row of the button table. The name is a prefix that gets the state's four digits, and the
// glyph is drawn over the finished base. The glyph functions capture locals of uiFrames by
// reference, so the rows must not outlive that call.
struct Icon {
    const char* name;
    double w, h;
    uint32_t face;
    std::function<void(cairo_t*, double, double)> glyph;  // centre of the face
};

}  // namespace

// Appends to the caller's list and leaves the frames already in it alone.
void addGameUiFrames(const ArtContext& ctx, std::vector<Frame>& out) {
    const Palette& pal = ctx.pal;
    // Balloon: 80 x 27 with a 10-unit side, 12-unit top and 14-unit bottom rim around the
    // stretchable centre strip, so any width keeps its round ends.
    out.push_back(drawFrame(ctx, "answer_baloon0000", 80, 27, [&](cairo_t* cr) {
        roundRect(cr, 0.8, 1.8, 78.4, 24.6, 9);
        rgb(cr, 0x000000, 0.3);
        cairo_fill(cr);
        // With radius 9 the corners end at 0.8 + 9 = 9.8, just inside the 10-unit side rim. A
        // larger radius would reach into the centre strip and be distorted when it is stretched.
        roundRect(cr, 0.8, 0.6, 78.4, 24.4, 9);
        vgradient(cr, 0, 25, 0xfffdf2, 0xf3e2b8);
        cairo_fill_preserve(cr);
        rgb(cr, pal.goldDark);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
    }));
    // No taller than its ink (the name has no descenders), so the list below it stays clear.
    out.push_back(drawFrame(ctx, "game_title0000", 150, 38, [&](cairo_t* cr) {
        const FontFace& f = *ctx.fonts.title;
        std::u32string t = utf8ToUtf32("Shard Mine");
        double size = 30, w = f.measure(t, size);
        double x = 31 + (116 - w) / 2, base = 29;
        // The lettering has 116 units, from x 31 to 147; the left part is kept for the pick and
        // gem. A narrower name is centred there, a wider one shrinks to fit: a measured width of
        // 145 gives size 30 * 116 / 145 = 24, starting at 31.
        if (w > 116) {
            size *= 116 / w;
            w = 116;
            x = 31;
        }
        cairo_new_path(cr);
        f.textPath(cr, t, x, base + 1.5, size);
        rgb(cr, 0x000000, 0.45);
        cairo_fill(cr);
        cairo_new_path(cr);
        f.textPath(cr, t, x, base, size);
        rgb(cr, pal.ink);
        // Half of this stroke is covered by the gradient fill that follows, which leaves a 2-unit
        // dark border around the letters.
        cairo_set_line_width(cr, 4);
        cairo_stroke_preserve(cr);
        vgradient3(cr, base - size * 0.7, base, 0xfff6c8, pal.gold, 0xe08a14);
        cairo_fill_preserve(cr);
        rgb(cr, 0xFFFFFF, 0.35);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        // A gem and a pick beside the name.
        drawPickaxe(cr, pal, 15, 18, -0.6, 24);
        // Drawn after the pick so that the gem lies on top of it.
        drawCrystal(cr, pal, 0, 16, 26, 0.62);
    }));
}

std::vector<Frame> uiFrames(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    std::vector<Frame> out;
    out.push_back(drawFrame(ctx, "question_bg0000", 260, 30, [&](cairo_t* cr) {
        board(cr, pal, 0.5, 0.5, 259, 29, 7, 1.6);
        // Four nails, 6 units in from the sides of the 260 x 30 frame. The far positions 254 and
        // 24 are tied to that size and have to change with it.
        for (double nx : {6.0, 254.0})
            for (double ny : {6.0, 24.0}) {
                cairo_arc(cr, nx, ny, 1.1, 0, 2 * PI);
                fillStroke(cr, pal.goldDark, 0x2a1606, 0.4);
            }
    }));
    out.push_back(drawFrame(ctx, "score_bg0000", 90, 40, [&](cairo_t* cr) {
        board(cr, pal, 0.5, 0.5, 89, 39, 7, 1.6);
        drawCrystal(cr, pal, 3, 10, 7, 0.28);
        drawCrystal(cr, pal, 0, 80, 7, 0.28);
    }));
    out.push_back(drawFrame(ctx, "timer_bg0000", 80, 45,
                            [&](cairo_t* cr) { board(cr, pal, 0.5, 0.5, 79, 44, 7, 1.6); }));

    // Streak gauge 30 x 140: the tube lies in the left 60 % (the fill is clipped to it); marks
    // on the right: a plus above the middle, a minus below, so it reads without colour.
    const double W = 30, H = 140, tx = 3, tw = 12, ty = 4.5, th = 131;
    // The three gauge frames share one box and the same tube coordinates, so they line up when
    // laid over each other. This one holds the outline, gloss and marks and leaves the inside of
    // the tube open; 0001 is the dark empty tube and 0002 the full coloured column.
    out.push_back(drawFrame(ctx, "thermometer0000", W, H, [&](cairo_t* cr) {
        roundRect(cr, tx, ty, tw, th, 6);
        rgb(cr, 0x2a1606);
        cairo_set_line_width(cr, 3.2);
        cairo_stroke_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        roundRect(cr, tx + 2.5, ty + 4, 2.2, th - 8, 1.1);
        rgb(cr, 0xFFFFFF, 0.35);
        cairo_fill(cr);
        // One tick per answer of a streak; longer ticks at the bomb and obstacle marks.
        for (int i = -8; i <= 8; ++i) {
            // Ticks are 140 * 0.462 / 9, about 7.19 units, apart around the middle at 70. Positive
            // i goes up: 3 lies at about 48.4 and 8 at about 12.5. A ninth step would land near
            // 5.3, almost at the tube's top end of 4.5. The factor and the divisor set the gauge's
            // scale, so whatever positions the fill has to agree with them.
            double y = H / 2 - i * H * 0.462 / 9;
            double len = i == 0 ? 9 : i % 3 == 0 ? 6.5 : 3.5;
            cairo_move_to(cr, 19, y);
            cairo_line_to(cr, 19 + len, y);
        }
        rgb(cr, 0x2a1606);
        cairo_set_line_width(cr, 2.4);
        cairo_stroke_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        // Plus and minus.
        cairo_move_to(cr, 20.5, 10);
        cairo_line_to(cr, 27.5, 10);
        cairo_move_to(cr, 24, 6.5);
        cairo_line_to(cr, 24, 13.5);
        cairo_move_to(cr, 20.5, H - 10);
        cairo_line_to(cr, 27.5, H - 10);
        rgb(cr, 0x2a1606);
        cairo_set_line_width(cr, 3.6);
        cairo_stroke_preserve(cr);
        rgb(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "thermometer0001", W, H, [&](cairo_t* cr) {
        roundRect(cr, tx, ty, tw, th, 6);
        vgradient(cr, ty, ty + th, 0x2a2228, 0x151014);
        cairo_fill(cr);
        cairo_move_to(cr, tx, H / 2);
        cairo_line_to(cr, tx + tw, H / 2);
        rgb(cr, 0xFFFFFF, 0.3);
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "thermometer0002", W, H, [&](cairo_t* cr) {
        cairo_save(cr);
        // The column is inset by 1.4 to stay within the outline. The clip trims the full-width
        // rectangles and the chevrons to the tube's round ends, and the restore at the end lifts
        // it.
        roundRect(cr, tx + 1.4, ty + 1.4, tw - 2.8, th - 2.8, 4.8);
        cairo_clip(cr);
        cairo_rectangle(cr, 0, 0, W, H / 2);
        vgradient(cr, ty, H / 2, 0x9bff6a, 0x2fb34a);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, H / 2, W, H / 2);
        vgradient(cr, H / 2, ty + th, 0xff6a4a, 0xa8182a);
        cairo_fill(cr);
        // Chevrons: up in the good half, down in the bad half.
        for (int i = 0; i < 7; ++i) {
            // Seven chevrons per half, 9 units apart and mirrored about the middle: the upper ones
            // sit at 62 down to 8, the lower ones at 78 up to 132. The variable is reused for the
            // mirrored one.
            double y = H / 2 - 8 - i * 9;
            cairo_move_to(cr, tx + 2, y + 2.5);
            cairo_line_to(cr, tx + tw / 2, y - 1.5);
            cairo_line_to(cr, tx + tw - 2, y + 2.5);
            y = H / 2 + 8 + i * 9;
            cairo_move_to(cr, tx + 2, y - 2.5);
            cairo_line_to(cr, tx + tw / 2, y + 1.5);
            cairo_line_to(cr, tx + tw - 2, y - 2.5);
        }
        rgb(cr, 0xFFFFFF, 0.45);
        cairo_set_line_width(cr, 1.3);
        cairo_stroke(cr);
        cairo_restore(cr);
    }));

    // Icon buttons, three states each.
    std::vector<Icon> icons = {
        {"help_btn", 26, 26, 0x2f7de1,
         [&](cairo_t* cr, double cx, double cy) {
             outlinedText(cr, *ctx.fonts.display, "?", cx, cy + 6.5, 20, 0xFFFFFF, 0x2a1606, 1.1);
         }},
        {"menu_btn", 26, 26, 0x8a5a2e,
         [&](cairo_t* cr, double cx, double cy) {
             for (int i = -1; i <= 1; ++i) {
                 cairo_move_to(cr, cx - 6, cy + i * 5);
                 cairo_line_to(cr, cx + 6, cy + i * 5);
             }
             glyphStroke(cr, 2.4);
         }},
        {"exit_btn", 26, 26, 0xc8372d,
         [&](cairo_t* cr, double cx, double cy) {
             cairo_move_to(cr, cx - 5.5, cy - 5.5);
             cairo_line_to(cr, cx + 5.5, cy + 5.5);
             cairo_move_to(cr, cx + 5.5, cy - 5.5);
             cairo_line_to(cr, cx - 5.5, cy + 5.5);
             glyphStroke(cr, 3);
         }},
        {"settings_btn", 26, 26, 0x6d6a73,
         [&](cairo_t* cr, double cx, double cy) {
             gear(cr, cx, cy, 8);
             // The fill rule is drawing state rather than part of the path, so it is set just for
             // glyphFill and then put back, to keep it from affecting later fills.
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
             glyphFill(cr);
             cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
         }},
        {"play_btn", 44, 44, 0x35b84a,
         [&](cairo_t* cr, double cx, double cy) {
             // The box around the triangle is 2 units right of the centre on purpose: its centre
             // of mass then falls 0.83 left of it, so the shape looks centred. The arrows below
             // are offset in the same way.
             polygon(cr, {{cx - 6.5, cy - 10}, {cx + 10.5, cy}, {cx - 6.5, cy + 10}});
             glyphFill(cr);
         }},
        {"left_arrow", 28, 36, 0xd9901c,
         [&](cairo_t* cr, double cx, double cy) {
             polygon(cr, {{cx + 5, cy - 10}, {cx + 5, cy + 10}, {cx - 7, cy}});
             glyphFill(cr);
         }},
        {"right_arrow", 28, 36, 0xd9901c,
         [&](cairo_t* cr, double cx, double cy) {
             polygon(cr, {{cx - 5, cy - 10}, {cx - 5, cy + 10}, {cx + 7, cy}});
             glyphFill(cr);
         }},
        {"high_scores", 30, 26, 0xa862de,
         [&](cairo_t* cr, double cx, double cy) { trophy(cr, cx, cy + 0.5, 1.25, pal.gold); }},
        // Reads the question aloud: a loudspeaker with two sound waves.
        {"speaker_btn", 26, 26, 0x1f9c8f,
         [&](cairo_t* cr, double cx, double cy) {
             polygon(cr, {{cx - 8, cy - 3},
                          {cx - 4.5, cy - 3},
                          {cx + 0.5, cy - 7.5},
                          {cx + 0.5, cy + 7.5},
                          {cx - 4.5, cy + 3},
                          {cx - 8, cy + 3}});
             glyphFill(cr);
             // Each arc gets its own sub-path; otherwise a straight line would join the end of the
             // first wave to the start of the second. The loudspeaker is already painted and its
             // path cleared, so glyphStroke touches the waves alone.
             cairo_new_sub_path(cr);
             cairo_arc(cr, cx + 1, cy, 4, -PI / 3.2, PI / 3.2);
             cairo_new_sub_path(cr);
             cairo_arc(cr, cx + 1, cy, 7.5, -PI / 3.2, PI / 3.2);
             glyphStroke(cr, 1.8);
         }},
    };
    // Each icon yields three consecutive frames in the order normal, hover, pressed, such as
    // help_btn0000 to help_btn0002. The number is also the state passed to buttonBase, so the two
    // orders must stay the same.
    for (const Icon& icon : icons)
        for (int state = 0; state < 3; ++state)
            out.push_back(
                drawFrame(ctx, frameName(icon.name, state), icon.w, icon.h, [&](cairo_t* cr) {
                    buttonBase(cr, pal, icon.w, icon.h, state, icon.face);
                    // The base's face ends 2.2 units above the frame's bottom, so the glyph is
                    // centred without that strip: at h = 26 it sits at 11.9. The extra unit when
                    // pressed repeats buttonBase's shift; without it the glyph would stay behind
                    // while the face sinks.
                    icon.glyph(cr, icon.w / 2, (icon.h - 2.2) / 2 + (state == 2 ? 1 : 0));
                }));
    return out;
}

std::vector<Frame> buttonsFrames(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    std::vector<Frame> out;
    out.push_back(drawFrame(ctx, "empty_star.png", 30, 30, [&](cairo_t* cr) {
        // Same centre and radii as the full star, so swapping one for the other does not make the
        // star jump.
        starPath(cr, 15, 16, 14, 6, 5);
        rgb(cr, 0x1a1014, 0.55);
        cairo_fill_preserve(cr);
        rgb(cr, 0x2a1606);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke_preserve(cr);
        rgb(cr, 0xb8a890);
        double dash[2] = {2.4, 1.6};
        // Set after the solid dark outline, so only the light line on top is dashed. The dash
        // stays in force for the rest of this callback, so a stroke added below would be dashed
        // too.
        cairo_set_dash(cr, dash, 2, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "full_star.png", 30, 30, [&](cairo_t* cr) {
        starPath(cr, 15, 16, 14, 6, 5);
        vgradient3(cr, 2, 28, 0xfff6b0, pal.gold, 0xe88a10);
        cairo_fill_preserve(cr);
        rgb(cr, 0x4a2a04);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        starPath(cr, 15, 16, 8.5, 3.6, 5);
        rgb(cr, 0xFFFFFF, 0.35);
        cairo_fill(cr);
        starPath(cr, 10, 9, 2.6, 0.7, 4);
        rgb(cr, 0xFFFFFF);
        cairo_fill(cr);
    }));
    const char* logos[3] = {"kv_logo.png", "kv_logo_hl.png", "kv_logo_dn.png"};
    // The state is the index into the names: plain, highlighted, down. Reordering the list would
    // attach the wrong look to a name.
    for (int state = 0; state < 3; ++state)
        out.push_back(drawFrame(ctx, logos[state], 56, 30, [&](cairo_t* cr) {
            double dy = state == 2 ? 1 : 0;
            // The alpha affects only the wood: at 0.92 the backdrop shows through a little, and
            // the highlighted logo becomes solid. The gold rim is opaque in all three. Gem and
            // letters add the same dy so that everything sinks together.
            board(cr, pal, 1, 1 + dy, 54, 27, 8, 1.4, state == 1 ? 1 : 0.92);
            drawCrystal(cr, pal, 5, 13, 15 + dy, 0.42);
            outlinedText(cr, *ctx.fonts.title, "KV", 36, 22.5 + dy, 19,
                         state == 1 ? 0xFFFFFF : pal.gold, 0x2a1606, 1.2);
        }));
    return out;
}

std::vector<Frame> borderFrames(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    std::vector<Frame> out;
    // Dialog frames: 14 x 14 with 4-unit corners around a 6 x 6 centre.
    out.push_back(drawFrame(ctx, "thin_border0000", 14, 14, [&](cairo_t* cr) {
        // The corner arcs end at 0.5 + 3.5 = 4, exactly on the border between corner and centre.
        // With a larger radius part of the curve would be stretched with the centre.
        roundRect(cr, 0.5, 0.5, 13, 13, 3.5);
        rgb(cr, 0x1c1014, 0.82);
        cairo_fill_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "thin_border_opaque0000", 14, 14, [&](cairo_t* cr) {
        roundRect(cr, 0.5, 0.5, 13, 13, 3.5);
        // Same shape as the thin border but with an opaque wood fill, so nothing behind the dialog
        // shows through.
        rgb(cr, darken(pal.woodDark, 0.25));
        cairo_fill_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }));

    // Theme skins (nine-slice grids in docs/art.md).
    auto frameButton = [&](const std::string& name, double w, double h, double r, double rim,
                           uint32_t face, uint32_t border, int state) {
        out.push_back(drawFrame(ctx, name, w, h, [&](cairo_t* cr) {
            double dy = state == 2 ? 1 : 0;
            // A pressed button has no shadow, as the face moves down into its place. At h = 30 the
            // face ends at 28.6 normally and at 29.6 when pressed, which is where the shadow ends
            // otherwise.
            if (state != 2) {
                roundRect(cr, 0.6, 1.6, w - 1.2, h - 2, r);
                rgb(cr, 0x000000, 0.35);
                cairo_fill(cr);
            }
            uint32_t top = state == 1   ? lighten(face, 0.3)
                           : state == 2 ? darken(face, 0.2)
                                        : lighten(face, 0.12);
            uint32_t bottom = state == 2 ? darken(face, 0.45) : darken(face, 0.3);
            // Inset by half the rim on top of the 0.6 margin, so the stroke's outer edge keeps
            // that margin for thick and thin rims alike.
            roundRect(cr, 0.6 + rim / 2, 0.6 + rim / 2 + dy, w - 1.2 - rim, h - 2 - rim, r);
            vgradient(cr, dy, h - 1 + dy, top, bottom);
            cairo_fill_preserve(cr);
            rgb(cr, state == 1 ? lighten(border, 0.5) : border);
            cairo_set_line_width(cr, rim);
            cairo_stroke_preserve(cr);
            rgb(cr, 0x2a1606);
            cairo_set_line_width(cr, 0.5);
            cairo_stroke(cr);
            roundRect(cr, rim + 1.2, rim + 1 + dy, w - 2 * rim - 2.4, (h - 2 * rim) * 0.35,
                      r * 0.6);
            rgb(cr, 0xFFFFFF, state == 2 ? 0.06 : 0.16);
            cairo_fill(cr);
        }));
    };
    const char* states[4] = {"up", "hover", "down", "disabled"};
    // The first three names match the states 0 to 2 that frameButton knows. Disabled has no state
    // of its own: it is drawn as state 0 with grey colours, because passing 3 would only give the
    // normal look in whatever colours were supplied.
    for (int s = 0; s < 4; ++s) {
        bool off = s == 3;
        frameButton(std::string("skin_big_yellow_border_") + states[s], 40, 30, 8, 2.4,
                    off ? 0x6a6468 : 0xb8561c, off ? 0x9a948a : pal.gold, off ? 0 : s);
        frameButton(std::string("skin_small_yellow_border_") + states[s], 30, 24, 6, 1.6,
                    off ? 0x5a5458 : 0x6e3d1c, off ? 0x8a847a : pal.gold, off ? 0 : s);
    }
    // Two-state buttons: a box at the left that is empty or ticked, and a lit face when on.
    auto toggle = [&](const std::string& name, double w, double h, double box, bool on,
                      bool hover) {
        out.push_back(drawFrame(ctx, name, w, h, [&](cairo_t* cr) {
            // The height chooses the rim: the 24-unit toggles get 1.6, the 15-unit level toggles
            // 1.1. The corner radius follows the height as well, 6.72 and 4.2.
            double r = h * 0.28, rim = h > 20 ? 1.6 : 1.1;
            uint32_t face = on ? 0x2f8a3a : 0x4a3428;
            if (hover)
                face = lighten(face, 0.2);
            roundRect(cr, rim / 2 + 0.3, rim / 2 + 0.3, w - rim - 0.6, h - rim - 0.6, r);
            vgradient(cr, 0, h, lighten(face, 0.15), darken(face, 0.25));
            cairo_fill_preserve(cr);
            rgb(cr, on ? pal.gold : 0xb8a890);
            cairo_set_line_width(cr, rim);
            cairo_stroke(cr);
            // The box is centred vertically and its left margin grows with the height: a 13-unit
            // box in a 24-unit toggle sits at (5.28, 5.5), a 9-unit box in a 15-unit one at (3.3,
            // 3).
            double bx = h * 0.22, by = (h - box) / 2;
            roundRect(cr, bx, by, box, box, box * 0.22);
            rgb(cr, on ? 0xFFFFFF : 0x1a1014);
            cairo_fill_preserve(cr);
            rgb(cr, 0x2a1606);
            cairo_set_line_width(cr, 0.8);
            cairo_stroke(cr);
            if (on) {
                cairo_move_to(cr, bx + box * 0.2, by + box * 0.52);
                cairo_line_to(cr, bx + box * 0.42, by + box * 0.76);
                cairo_line_to(cr, bx + box * 0.82, by + box * 0.24);
                rgb(cr, 0x1f7a2a);
                cairo_set_line_width(cr, box * 0.2);
                cairo_stroke(cr);
            }
        }));
    };
    // The flags must agree with the name, as nothing checks them against each other. Both sizes
    // need all four combinations of on and hover.
    toggle("skin_small_toggle_off", 40, 24, 13, false, false);
    toggle("skin_small_toggle_on", 40, 24, 13, true, false);
    toggle("skin_small_toggle_off_hover", 40, 24, 13, false, true);
    toggle("skin_small_toggle_on_hover", 40, 24, 13, true, true);
    toggle("skin_level_toggle_off", 30, 15, 9, false, false);
    toggle("skin_level_toggle_on", 30, 15, 9, true, false);
    toggle("skin_level_toggle_off_hover", 30, 15, 9, false, true);
    toggle("skin_level_toggle_on_hover", 30, 15, 9, true, true);
    for (int focus = 0; focus < 2; ++focus)
        out.push_back(
            drawFrame(ctx, focus ? "skin_small_grey_border_focus" : "skin_small_grey_border_up", 30,
                      24, [&](cairo_t* cr) {
                          roundRect(cr, 1, 1, 28, 22, 4);
                          vgradient(cr, 1, 23, 0x141014, 0x2a2428);
                          cairo_fill_preserve(cr);
                          rgb(cr, focus ? 0xf0e6d0 : 0x9a949c);
                          // Focus changes only the border. At width 2 it reaches exactly to the
                          // frame's edge, since the path is 1 unit in; a wider line would be cut
                          // off.
                          cairo_set_line_width(cr, focus ? 2 : 1.5);
                          cairo_stroke(cr);
                      }));
    out.push_back(drawFrame(ctx, "skin_alert_box", 40, 40, [&](cairo_t* cr) {
        roundRect(cr, 0.5, 1.5, 39, 38, 9);
        rgb(cr, 0x000000, 0.35);
        cairo_fill(cr);
        // The board ends at 38.5 and the shadow at 39.5, so one unit of shadow shows along the
        // bottom.
        board(cr, pal, 0.5, 0.5, 39, 38, 9, 2);
    }));
    return out;
}

}  // namespace assetc
