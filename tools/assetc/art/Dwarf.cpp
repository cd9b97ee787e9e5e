// The dwarf, his pickaxe in the hand and in flight, the miss animation and the aiming arrow.
#include <cmath>

#include "art/Art.h"

namespace assetc {

namespace {
constexpr uint32_t SKIN = 0xf4c397, BEARD = 0xe8772e, TUNIC = 0xc8372d, HELMET = 0xf5c12a,
                   BOOT = 0x4a2a14, BELT = 0x5a3414, NOSE = 0xe8907a;
// The side of the square frame in which every coordinate of drawDwarf is laid out; a size of 48
// therefore draws at scale 1, and changing this number alone would rescale the figure, not extend
// its frame.
constexpr double DWARF_BOX = 48;

// Strokes the same line twice, dark and 1.6 wider first, so 0.8 of outline shows on each side. The
// line is built again for the second pass because cairo_stroke clears the path.
void limb(cairo_t* cr, double x0, double y0, double x1, double y1, double w, uint32_t col) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    rgb(cr, 0x2a1608);
    cairo_set_line_width(cr, w + 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    rgb(cr, col);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

// Relies on an empty path: cairo_arc would otherwise join a line from the current point to the
// circle. limb ends in a stroke, which leaves the path clear.
void hand(cairo_t* cr, double x, double y) {
    cairo_arc(cr, x, y, 2.3, 0, 2 * PI);
    fillStroke(cr, SKIN, 0x2a1608, 0.8);
}
}  // namespace

// Centres the pickaxe on (cx, cy). At angle 0 the head is up, and positive angles, in radians,
// turn it clockwise on screen. The save and restore keep the caller's transform unchanged.
void drawPickaxe(cairo_t* cr, const Palette& pal, double cx, double cy, double angle, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Scaling comes last, so the turn is about the pickaxe's own centre. Line widths scale too: at
    // size 16 the factor is 0.8 and the 3.4 outline becomes 2.72.
    cairo_scale(cr, size / 20, size / 20);  // drawn in a 20-unit-long frame
    // Handle.
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, 0, 9.5);
    rgb(cr, 0x2a1608);
    cairo_set_line_width(cr, 3.4);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -8);
    cairo_line_to(cr, 0, 9.5);
    vgradient(cr, -8, 10, lighten(pal.wood, 0.2), pal.wood);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Iron head: a curved bar pointed at both ends.
    cairo_move_to(cr, -9.5, -3.2);
    // The two curves share their end points, which gives the sharp tips. Halfway along, the upper
    // one passes y = -8.15 and the lower one -5.75, so the bar is 2.4 thick in the middle.
    cairo_curve_to(cr, -5, -9.8, 5, -9.8, 9.5, -3.2);
    cairo_curve_to(cr, 5, -6.6, -5, -6.6, -9.5, -3.2);
    cairo_close_path(cr);
    vgradient(cr, -9.5, -4, lighten(pal.iron, 0.45), darken(pal.iron, 0.25));
    // Keeps the path after filling so the same shape can be outlined; a plain fill would clear it
    // and the stroke would draw nothing.
    cairo_fill_preserve(cr);
    rgb(cr, 0x1d2228);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    // Drawn last so that this block covers the joint, where the handle's top at y = -8 runs under
    // the head.
    roundRect(cr, -1.8, -9.4, 3.6, 3.6, 0.8);
    fillStroke(cr, darken(pal.iron, 0.3), 0x1d2228, 0.6);
    cairo_restore(cr);
}

// Paints from back to front inside a box whose top left corner is (x, y), so the order of the
// parts decides what hides what. The ground items come before the body transform, and the head
// parts share a nested one. The pose only moves or swaps parts; armsUp overrides armAngle.
void drawDwarf(cairo_t* cr, const Palette& pal, double x, double y, double size,
               const DwarfPose& p) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, size / DWARF_BOX, size / DWARF_BOX);
    // Shadow on the ground stays put when he jumps.
    cairo_save(cr);
    // The vertical scale of 0.25 turns the circle into a flat ellipse. It shrinks as he rises: a
    // jump of 3.5 gives a half-width of 12 - 2.1 = 9.9.
    cairo_translate(cr, 24, 46.5);
    cairo_scale(cr, 1, 0.25);
    cairo_arc(cr, 0, 0, 12 - p.jump * 0.6, 0, 2 * PI);
    rgb(cr, 0x000000, 0.3);
    cairo_fill(cr);
    cairo_restore(cr);
    if (!p.holdsPick && p.sag > 0.3)  // dropped pickaxe lying beside him
        drawPickaxe(cr, pal, 39, 44, 1.45, 15);

    // Applies from here on to the body only. Up is negative y, so a jump lifts him while a full
    // sag of 1 lowers him by 3.
    cairo_translate(cr, 0, -p.jump + p.sag * 3);
    // Moves the pivot to (24, 44), between the boots, so leaning swings the head while the feet
    // stay nearly in place. A positive lean tips him to the right.
    cairo_translate(cr, 24, 44);
    cairo_rotate(cr, p.lean);
    cairo_translate(cr, -24, -44);

    // Boots.
    for (double bx : {15.5, 25.5}) {
        // The boots start at y = 41 and the tunic painted next reaches 43, so its hem hides their
        // tops.
        roundRect(cr, bx, 41, 7.5, 5, 2);
        fillStroke(cr, BOOT, 0x1a0c04, 0.8);
    }
    // Tunic with belt.
    cairo_move_to(cr, 15, 28);
    cairo_curve_to(cr, 14, 34, 12.5, 40, 13.5, 43);
    cairo_line_to(cr, 34.5, 43);
    cairo_curve_to(cr, 35.5, 40, 34, 34, 33, 28);
    cairo_close_path(cr);
    vgradient(cr, 28, 43, lighten(TUNIC, 0.15), darken(TUNIC, 0.25));
    cairo_fill_preserve(cr);
    rgb(cr, 0x2a0c08);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_rectangle(cr, 13.6, 36, 20.8, 3);
    rgb(cr, BELT);
    cairo_fill(cr);
    roundRect(cr, 21.5, 35.5, 5, 4, 0.8);
    fillStroke(cr, pal.gold, pal.goldDark, 0.6);

    // Arms: the left one rests or cheers, the right one throws.
    double shoulderLx = 16, shoulderRx = 32, shoulderY = 30;
    // The angle is measured from straight down and opens to the left. At rest, 0.35 puts the hand
    // near (12.6, 39.4); with the arms up it goes to about (11.2, 21.2).
    double la = p.armsUp ? PI - 0.5 : 0.35 + p.sag * 0.1;
    double lhx = shoulderLx - 10 * std::sin(la), lhy = shoulderY + 10 * std::cos(la);
    limb(cr, shoulderLx, shoulderY, lhx, lhy, 3.6, TUNIC);
    hand(cr, lhx, lhy);
    double ra = p.armsUp ? PI + 0.5 : p.armAngle;
    // An armAngle of 0 hangs the arm straight down, PI / 2 points it right and PI raises it;
    // beyond PI it leans to the left over the head.
    double rhx = shoulderRx + 10 * std::sin(ra), rhy = shoulderY + 10 * std::cos(ra);
    limb(cr, shoulderRx, shoulderY, rhx, rhy, 3.6, TUNIC);
    if (p.holdsPick) {
        // The pick extends the arm, its head beyond the hand.
        double px = rhx + 6 * std::sin(ra), py = rhy + 6 * std::cos(ra);
        // PI - ra converts the arm's angle, counted from down, to the pickaxe's, counted from up,
        // so its head points along the arm. At size 16 the handle ends 7.6 behind its centre, 1.6
        // past the hand, so he seems to grip it.
        drawPickaxe(cr, pal, px, py, PI - ra, 16);
    }
    // Drawn after the pickaxe so that the fist covers the handle.
    hand(cr, rhx, rhy);

    // Head, lowered when he slumps.
    cairo_save(cr);
    // Carries everything up to the helmet. The nose and eyes add a further shift of their own with
    // facing, so the features slide more than the skull and the face appears to turn.
    cairo_translate(cr, p.facing * 1.2, p.sag * 3.5);
    double hx = 24, hy = 19;
    cairo_arc(cr, hx, hy, 8.3, 0, 2 * PI);
    fillStroke(cr, SKIN, 0x2a1608, 1);
    // Beard.
    cairo_move_to(cr, 15.2, 19);
    // The beard overlaps the lower face and the tunic's top. Its upper edge dips to y = 22.75 in
    // the middle, so the mouth has to be painted after it to be seen.
    cairo_curve_to(cr, 15, 28, 19, 33.5, 24, 35);
    cairo_curve_to(cr, 29, 33.5, 33, 28, 32.8, 19);
    cairo_curve_to(cr, 30, 24, 18, 24, 15.2, 19);
    cairo_close_path(cr);
    vgradient(cr, 19, 35, lighten(BEARD, 0.15), darken(BEARD, 0.15));
    cairo_fill_preserve(cr);
    rgb(cr, 0x4a1e06);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    rgb(cr, darken(BEARD, 0.3));
    cairo_set_line_width(cr, 0.6);
    for (double bx : {19.5, 24.0, 28.5}) {
        cairo_move_to(cr, bx, 26);
        // Each strand ends a fifth of the way towards the middle: the one at 19.5 ends at 20.4,
        // the one at 28.5 at 27.6. They form one path, stroked once after the loop.
        cairo_line_to(cr, bx + (24 - bx) * 0.2, 31.5);
    }
    cairo_stroke(cr);
    // Mouth.
    if (p.mouth == 1) {
        // A mouth of 1 is an open smile, 2 a frown and any other value a straight line. The same
        // number also picks the eyes and the eyebrows below, so a new expression needs all three.
        cairo_move_to(cr, 20.5, 25);
        cairo_curve_to(cr, 21.5, 29.5, 26.5, 29.5, 27.5, 25);
        cairo_close_path(cr);
        fillStroke(cr, 0x7a1a14, 0x3a0a04, 0.6);
    } else if (p.mouth == 2) {
        cairo_move_to(cr, 21, 28);
        cairo_curve_to(cr, 22, 25.5, 26, 25.5, 27, 28);
        rgb(cr, 0x3a0a04);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    } else {
        cairo_move_to(cr, 21.5, 26.2);
        cairo_line_to(cr, 26.5, 26.2);
        rgb(cr, 0x3a0a04);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }
    // Moustache, nose and eyes.
    cairo_move_to(cr, 24, 23);
    cairo_curve_to(cr, 21, 21.5, 18, 23.5, 17.5, 25.5);
    cairo_curve_to(cr, 20, 24.5, 22, 25, 24, 24.2);
    cairo_curve_to(cr, 26, 25, 28, 24.5, 30.5, 25.5);
    cairo_curve_to(cr, 30, 23.5, 27, 21.5, 24, 23);
    cairo_close_path(cr);
    fillStroke(cr, darken(BEARD, 0.1), 0x4a1e06, 0.6);
    cairo_arc(cr, 24 + p.facing * 0.8, 21, 2.6, 0, 2 * PI);
    fillStroke(cr, NOSE, 0x6a2a18, 0.7);
    // The eyes drop by 0.8 in one step, on top of the head's gradual lowering. In the defeat
    // frames this happens at f = 3, where sag is 0.6.
    double eyeY = p.sag > 0.5 ? 18.2 : 17.4;
    for (double ex : {20.3, 27.7}) {
        if (p.mouth == 1) {  // happy: closed, smiling eyes
            // With y pointing down, the arc from PI to 2 * PI is the upper half of the circle.
            // Each eye is stroked inside the loop, or the second arc would be joined to the first
            // by a line.
            cairo_arc(cr, ex + p.facing, eyeY + 0.6, 1.4, PI, 2 * PI);
            rgb(cr, 0x1a0c04);
            cairo_set_line_width(cr, 0.9);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, ex + p.facing, eyeY, 1.2, 0, 2 * PI);
            rgb(cr, 0x1a0c04);
            cairo_fill(cr);
            cairo_arc(cr, ex + p.facing + 0.4, eyeY - 0.4, 0.4, 0, 2 * PI);
            rgb(cr, 0xFFFFFF);
            cairo_fill(cr);
        }
    }
    // Eyebrows: determined slant, or drooping when sad.
    rgb(cr, 0x4a1e06);
    cairo_set_line_width(cr, 1);
    // Positive values put the inner ends lower: 0.8 gives 14.8 outside and 15.6 inside, a frown of
    // effort. With -0.9 the inner ends rise to 14.75 and the outer ones sink to 15.65.
    double tilt = p.mouth == 2 ? -0.9 : p.mouth == 1 ? 0.3 : 0.8;
    cairo_move_to(cr, 18.5 + p.facing, 15.2 - tilt * 0.5);
    cairo_line_to(cr, 22 + p.facing, 15.2 + tilt * 0.5);
    cairo_move_to(cr, 29.5 + p.facing, 15.2 - tilt * 0.5);
    cairo_line_to(cr, 26 + p.facing, 15.2 + tilt * 0.5);
    cairo_stroke(cr);
    // Miner's helmet with its lamp.
    cairo_save(cr);
    cairo_translate(cr, 24, 13);
    // The helmet turns about the middle of its brim, so it slips sideways as he slumps, by 0.35
    // radians or about 20 degrees at full sag.
    cairo_rotate(cr, p.sag * 0.35);
    cairo_arc(cr, 0, 0, 9.2, PI, 2 * PI);
    cairo_close_path(cr);
    vgradient(cr, -9, 0, lighten(HELMET, 0.35), darken(HELMET, 0.15));
    cairo_fill_preserve(cr);
    rgb(cr, 0x4a2c04);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundRect(cr, -11, -1, 22, 3, 1.4);
    fillStroke(cr, darken(HELMET, 0.1), 0x4a2c04, 0.9);
    cairo_arc(cr, 0, -5.5, 2.8, 0, 2 * PI);
    fillStroke(cr, pal.lamp, pal.goldDark, 0.8);
    cairo_arc(cr, -0.8, -6.3, 1, 0, 2 * PI);
    rgb(cr, 0xFFFFFF);
    cairo_fill(cr);
    // The three restores end the helmet's tilt, the head's shift and the whole figure's transform,
    // in that order. The caller can then go on drawing in its own coordinates.
    cairo_restore(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void addPickaxeFrames(const ArtContext& ctx, std::vector<Frame>& out) {
    const Palette& pal = ctx.pal;
    out.push_back(drawFrame(ctx, "bullet_active0000", 20, 20,
                            [&](cairo_t* cr) { drawPickaxe(cr, pal, 10, 10, PI / 4, 19); }));
    // Missed: the pick clangs off with a burst of stars and fades.
    for (int f = 1; f <= 4; ++f) {
        out.push_back(drawFrame(ctx, frameName("bullet_simple", f), 28, 28, [&, f](cairo_t* cr) {
            // Runs from 0 at f = 1 to 1 at f = 4 and drives the whole miss: the star shrinks and
            // fades while the pickaxe sinks by 4 and turns by 1.2 radians.
            double u = (f - 1) / 3.0;
            starPath(cr, 14, 11, 11 - 5 * u, 4.5 - 2 * u, 6, u);
            rgb(cr, 0xFFFFFF, 0.9 * (1 - u * 0.8));
            cairo_fill_preserve(cr);
            rgb(cr, pal.gold, 1 - u * 0.8);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            // The pickaxe is made of overlapping opaque shapes. Drawing it into a group and
            // painting that once fades it as a single picture; fading each shape would let the
            // handle show through the head.
            cairo_push_group(cr);
            drawPickaxe(cr, pal, 14, 13 + 4 * u, PI / 4 + 1.2 * u, 19);
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 1 - 0.6 * u);
            for (int s = 0; s < 3; ++s) {
                // Fans the three small stars around straight up, at -0.9, 0 and 0.9 radians from
                // it.
                double a = -PI / 2 + (s - 1) * 0.9;
                double d = 8 + 6 * u;
                starPath(cr, 14 + d * std::cos(a), 11 + d * std::sin(a), 2.2, 0.8, 5);
                rgb(cr, pal.gold, 1 - u * 0.7);
                cairo_fill(cr);
            }
        }));
    }
    // The aiming arrow: a dotted trail to a head; it points down at rest.
    out.push_back(drawFrame(ctx, "aim_widget0000", 14, 46, [&](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
            // The dots grow from 1.3 to 2.7 in radius, and the last, at y = 27.8, ends before the
            // head begins at 33.5. The help atlas repeats these numbers for its own arrow, so
            // change both together.
            double y = 3 + i * 6.2, r = 1.3 + i * 0.35;
            cairo_arc(cr, 7, y, r, 0, 2 * PI);
            fillStroke(cr, lighten(pal.gold, 0.3), 0x3a2204, 0.9);
        }
        polygon(cr, {{1.2, 33.5}, {12.8, 33.5}, {7, 44.8}});
        vgradient(cr, 33, 45, lighten(pal.gold, 0.4), pal.gold);
        cairo_fill_preserve(cr);
        rgb(cr, 0x3a2204);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
    }));
}

// Returns 32 frames: 8 of the spinning pickaxe, then 8 for each of the three throw directions.
std::vector<Frame> throwFrames(const ArtContext& ctx) {
    std::vector<Frame> out;
    for (int f = 0; f < 8; ++f)
        out.push_back(drawFrame(ctx, frameName("pike", f), 26, 26, [&](cairo_t* cr) {
            // Steps of 45 degrees; a ninth frame would equal the first, so the spin loops without
            // a repeat. At size 22 the head's tips lie about 11 from the centre, inside the
            // half-width of 13 at any angle.
            drawPickaxe(cr, ctx.pal, 13, 13, f * 2 * PI / 8, 22);
        }));
    // Three throws: wind up to the side, swing over the head, let go at frame 6.
    struct Dir {
        const char* name;
        // facing is -1, 0 or 1 and also sets the lean; target is the arm angle at release, where
        // values above PI point up and to the left.
        double facing, target;
    };
    for (Dir d : {Dir{"left", -1, PI + 0.5}, Dir{"center", 0, PI}, Dir{"right", 1, PI - 0.55}}) {
        // One arm angle per frame. For the centre throw the second half is about 2.04, 2.69, 3.14
        // and 3.02. The last entry carries the arm slightly further to the side of the throw, with
        // the centre treated as right.
        const double arm[8] = {0.35,           0.75,
                               1.15,           1.45,
                               d.target - 1.1, d.target - 0.45,
                               d.target,       d.target + 0.12 * (d.facing >= 0 ? -1 : 1)};
        for (int f = 0; f < 8; ++f) {
            out.push_back(
                drawFrame(ctx, frameName(d.name, f), DWARF_BOX, DWARF_BOX, [&](cairo_t* cr) {
                    DwarfPose p;
                    p.armAngle = arm[f];
                    p.facing = d.facing;
                    // The lean is weak until frame 4, then full; frames 2 and 3 tip him a little
                    // left whatever the direction. For the right throw this gives 0.03, then
                    // -0.01, then 0.1.
                    p.lean = d.facing * 0.1 * (f >= 4 ? 1 : 0.3) - (f >= 2 && f <= 3 ? 0.04 : 0);
                    p.holdsPick = f < 6;
                    p.mouth = 0;
                    drawDwarf(cr, ctx.pal, 0, 0, DWARF_BOX, p);
                    if (f == 5 || f == 6) {  // swoosh of the swing
                        // The right shoulder's position in drawDwarf, so the arc follows the swing
                        // beyond the hand; it must move with the shoulder. drawDwarf has restored
                        // the transform, so the arc ignores the lean.
                        double cx = 32, cy = 30;
                        cairo_arc(cr, cx, cy, 17, -PI / 2 - 0.9 + d.facing * 0.5,
                                  -PI / 2 + 0.4 + d.facing * 0.5);
                        rgb(cr, 0xFFFFFF, 0.6);
                        cairo_set_line_width(cr, 1.4);
                        cairo_stroke(cr);
                    }
                }));
        }
    }
    return out;
}

std::vector<Frame> missionEndFrames(const ArtContext& ctx) {
    std::vector<Frame> out;
    const double jump[8] = {0, 1.5, 3, 3.5, 3, 1.5, 0, 0};
    for (int f = 0; f < 8; ++f)
        out.push_back(
            drawFrame(ctx, frameName("celebration", f), DWARF_BOX, DWARF_BOX, [&](cairo_t* cr) {
                DwarfPose p;
                p.jump = jump[f];
                // True for every frame except 0, so armAngle matters only in that first frame,
                // where he stands on the ground.
                p.armsUp = f % 4 != 0 || f == 4;
                p.armAngle = 0.4;
                p.mouth = 1;
                drawDwarf(cr, ctx.pal, 0, 0, DWARF_BOX, p);
                // Seeding by frame number gives each frame its own star pattern, independent of
                // the other frames.
                Rng rng(uint32_t(31 + f));
                for (int s = 0; s < 5; ++s) {
                    // Odd stars fall in the strip left of him and even ones in the strip on the
                    // right, which keeps them off his face.
                    double x = s % 2 ? rng.range(2, 12) : rng.range(36, 46), y = rng.range(3, 30);
                    starPath(cr, x, y, 2.4, 0.9, 5, f * 0.3);
                    rgb(cr, s % 2 ? ctx.pal.gold : 0xFFFFFF, 0.9);
                    cairo_fill(cr);
                }
            }));
    for (int f = 0; f < 8; ++f)
        out.push_back(
            drawFrame(ctx, frameName("defeat", f), DWARF_BOX, DWARF_BOX, [&](cairo_t* cr) {
                DwarfPose p;
                // Rises by 0.2 a frame, reaches 1 at f = 5 and stays there. The pickaxe leaves his
                // hand at f = 3, when sag is 0.6, so drawDwarf shows it on the ground in that same
                // frame.
                p.sag = std::min(1.0, f / 5.0);
                p.holdsPick = f < 3;
                p.armAngle = 0.35 - 0.2 * p.sag;
                p.mouth = 2;
                drawDwarf(cr, ctx.pal, 0, 0, DWARF_BOX, p);
                if (f >= 4) {  // a drop of sweat and a little grey cloud
                    double y = 10 + (f - 4) * 1.5;
                    cairo_move_to(cr, 36, y);
                    cairo_curve_to(cr, 38.5, y + 3, 38, y + 5, 36, y + 5);
                    cairo_curve_to(cr, 34, y + 5, 33.5, y + 3, 36, y);
                    fillStroke(cr, 0x9fd8ff, 0x2a5a8a, 0.6);
                    for (int i = 0; i < 3; ++i) {
                        cairo_arc(cr, 38 + i * 3, 5 - (i % 2), 2.4, 0, 2 * PI);
                        rgb(cr, 0x8a8a96, 0.85);
                        cairo_fill(cr);
                    }
                }
            }));
    return out;
}

}  // namespace assetc
