// The help animation: a small atlas of its own (drawn at each set's scale) and a timeline in
// logical units, so it plays at any size. The format is described in docs/art.md.
#include "art/Help.h"

#include <cmath>

namespace assetc {

// The frame names are the link to helpTimeline, whose sprite values repeat them as plain strings;
// rename one only together with the other.
std::vector<Frame> helpFrames(const ArtContext& ctx) {
    const Palette& pal = ctx.pal;
    std::vector<Frame> out;
    for (int c = 0; c < 7; ++c)
        out.push_back(drawFrame(ctx, std::string("crystal_") + CRYSTAL_NAMES[size_t(c)], 40, 20,
                                [&](cairo_t* cr) { drawCrystal(cr, pal, c, 20, 10); }));
    // The order must follow the bomb kinds that drawBomb takes, and the timeline builds the same
    // names from a letter and k.
    const char* bombs[3] = {"bomb_a", "bomb_b", "bomb_c"};
    for (int k = 0; k < 3; ++k)
        out.push_back(
            drawFrame(ctx, bombs[k], 40, 20, [&](cairo_t* cr) { drawBomb(cr, pal, k, 20, 10); }));
    out.push_back(drawFrame(ctx, "dwarf", 48, 48, [&](cairo_t* cr) {
        DwarfPose p;
        drawDwarf(cr, pal, 0, 0, 48, p);
    }));
    out.push_back(drawFrame(ctx, "dwarf_throw", 48, 48, [&](cairo_t* cr) {
        DwarfPose p;
        // Raises the arm up and to the left, the side on which the timeline's target crystal
        // stands.
        p.armAngle = PI + 0.3;
        p.holdsPick = false;
        p.facing = -1;
        drawDwarf(cr, pal, 0, 0, 48, p);
    }));
    out.push_back(drawFrame(ctx, "dwarf_happy", 48, 48, [&](cairo_t* cr) {
        DwarfPose p;
        p.armsUp = true;
        p.mouth = 1;
        drawDwarf(cr, pal, 0, 0, 48, p);
    }));
    out.push_back(
        drawFrame(ctx, "pick", 22, 22, [&](cairo_t* cr) { drawPickaxe(cr, pal, 11, 11, 0, 20); }));
    out.push_back(drawFrame(ctx, "aim", 14, 46, [&](cairo_t* cr) {
        for (int i = 0; i < 5; ++i) {
            cairo_arc(cr, 7, 3 + i * 6.2, 1.3 + i * 0.35, 0, 2 * PI);
            fillStroke(cr, lighten(pal.gold, 0.3), 0x3a2204, 0.9);
        }
        polygon(cr, {{1.2, 33.5}, {12.8, 33.5}, {7, 44.8}});
        fillStroke(cr, pal.gold, 0x3a2204, 1.1);
    }));
    // The timeline anchors this frame at (0.2, 0.05) of its size, which is (4.8, 1.5), close to
    // the fingertip at (6, 2). Moving the finger means moving that anchor.
    out.push_back(drawFrame(ctx, "hand", 24, 30, [&](cairo_t* cr) {
        // A pointing hand, fingertip at the top left.
        cairo_move_to(cr, 6, 2);
        cairo_curve_to(cr, 8.5, 1, 10, 2.5, 10, 5);
        cairo_line_to(cr, 10, 12);
        cairo_curve_to(cr, 13, 10.5, 15, 11.5, 15.5, 13);
        cairo_curve_to(cr, 18, 12, 20, 13, 20.3, 15);
        cairo_curve_to(cr, 22.5, 14.5, 23.5, 16.5, 23, 19);
        cairo_curve_to(cr, 22.5, 24, 20, 28.5, 14, 29);
        cairo_curve_to(cr, 8, 29, 4.5, 26, 3.2, 21);
        cairo_line_to(cr, 1.2, 15.5);
        cairo_curve_to(cr, 1, 13.5, 3.5, 13, 4.5, 15);
        cairo_line_to(cr, 3, 4.5);
        cairo_curve_to(cr, 3, 2.5, 4.5, 1.6, 6, 2);
        cairo_close_path(cr);
        fillStroke(cr, 0xfff4e6, 0x2a1606, 1.2);
    }));
    // Used twice by the timeline, for the hit and for the birth of the bomb; each time it is
    // scaled up from 0.3 while it fades.
    out.push_back(drawFrame(ctx, "burst", 40, 40, [&](cairo_t* cr) {
        starPath(cr, 20, 20, 19, 8, 10);
        radial(cr, 20, 20, 19, 0xFFFFFF, pal.gold, 1, 0.6);
        cairo_fill(cr);
    }));
    out.push_back(drawFrame(ctx, "tick", 24, 24, [&](cairo_t* cr) {
        cairo_arc(cr, 12, 12, 11, 0, 2 * PI);
        fillStroke(cr, 0x2f9a3a, 0xFFFFFF, 1.5);
        cairo_move_to(cr, 6.5, 12.5);
        cairo_line_to(cr, 10.5, 16.5);
        cairo_line_to(cr, 17.5, 7.5);
        rgb(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 2.8);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "cross", 24, 24, [&](cairo_t* cr) {
        // A square, not a circle: wrong and right differ in shape as well as colour.
        roundRect(cr, 1.5, 1.5, 21, 21, 3);
        fillStroke(cr, 0xb8202e, 0xFFFFFF, 1.5);
        cairo_move_to(cr, 7, 7);
        cairo_line_to(cr, 17, 17);
        // Starts a second, separate line in the same path, so one stroke draws both diagonals
        // without joining them.
        cairo_move_to(cr, 17, 7);
        cairo_line_to(cr, 7, 17);
        rgb(cr, 0xFFFFFF);
        cairo_set_line_width(cr, 2.8);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "panel", 200, 24, [&](cairo_t* cr) {
        roundRect(cr, 0.5, 0.5, 199, 23, 6);
        vgradient(cr, 0, 24, lighten(pal.woodDark, 0.2), darken(pal.woodDark, 0.25));
        cairo_fill_preserve(cr);
        rgb(cr, pal.gold);
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }));
    out.push_back(drawFrame(ctx, "rock", 40, 20, [&](cairo_t* cr) { drawRock(cr, pal); }));
    out.push_back(drawFrame(ctx, "iron", 40, 20, [&](cairo_t* cr) { drawIron(cr, pal); }));
    return out;
}

namespace {

using nlohmann::json;

struct Key {
    double t;
    json values;
};

// Adds the time to a set of properties. The set is a copy, so the caller's value stays as it was,
// and it names only what matters at that moment.
json key(double t, json values) {
    values["t"] = t;
    return values;
}

// A layer shown from t0 to t1 (fading in and out over 250 ms) at a fixed place.
json still(json layer, double t0, double t1, double x, double y, double scale = 1) {
    // Position and scale appear only in the first key, as they don't change. The span must be at
    // least 500 ms or the keys fall out of time order; 0 to 4600 gives 0, 250, 4350 and 4600.
    layer["keys"] = json::array({key(t0, {{"x", x}, {"y", y}, {"alpha", 0}, {"scale", scale}}),
                                 key(t0 + 250, {{"alpha", 1}}), key(t1 - 250, {{"alpha", 1}}),
                                 key(t1, {{"alpha", 0}})});
    return layer;
}

// Makes only the head of a layer; it has no keys until still or the caller adds them.
json sprite(const std::string& id, const std::string& name) {
    return {{"id", id}, {"sprite", name}};
}

json text(const std::string& id, const std::string& s, double size,
          const std::string& colour = "#ffffff") {
    return {{"id", id}, {"text", s}, {"font", "DesignosaurBM"}, {"size", size}, {"color", colour}};
}

}  // namespace

// Builds the whole scene as JSON, with times in milliseconds and positions on a 380 by 240 stage.
// The layers are independent, so the story holds together only through matching times: a change to
// the throw must also be made in the crystal, burst, tick and caption times.
nlohmann::json helpTimeline() {
    const double END = 16000;
    json layers = json::array();
    // The wall: values on crystals; the right answer to 3 + 4 is the green 7.
    struct Gem {
        int colour;
        double x, y;
        const char* value;
    };
    // The order matters: the loop below treats entry 1 as the crystal that is hit and entry 4 as
    // the one that turns into a bomb. Entry 1's place is also repeated as tx and ty for the throw.
    // The second row is shifted by half a crystal, 20 units.
    const Gem gems[] = {{0, 90, 62, "5"},   {1, 130, 62, "7"},  {2, 170, 62, "9"},
                        {3, 210, 62, "12"}, {4, 250, 62, "6"},  {5, 290, 62, "8"},
                        {6, 110, 82, "4"},  {0, 150, 82, "10"}, {3, 190, 82, "3"},
                        {2, 230, 82, "11"}, {1, 270, 82, "2"}};
    layers.push_back(still(sprite("question_panel", "panel"), 0, END, 190, 18));
    layers.push_back(still(text("question", "3 + 4 = ?", 15), 0, END, 190, 18));
    for (size_t i = 0; i < std::size(gems); ++i) {
        const Gem& g = gems[i];
        std::string id = "gem" + std::to_string(i);
        double hide = END;
        if (i == 1)
            hide = 4600;  // the one that is hit
        json l = still(sprite(id, std::string("crystal_") + CRYSTAL_NAMES[size_t(g.colour)]), 0,
                       hide, g.x, g.y);
        json t = still(text(id + "_value", g.value, 12), 0, hide, g.x, g.y);
        if (i == 4) {  // becomes a bomb after three right answers
            // Both layers are rebuilt with an earlier end. The crystal fades out from 8350 to
            // 8600, the bomb fades in from 8400, and the burst between 8300 and 8900 covers the
            // exchange.
            l = still(sprite(id, "crystal_red"), 0, 8600, g.x, g.y);
            t = still(text(id + "_value", g.value, 12), 0, 8600, g.x, g.y);
            layers.push_back(still(sprite("bomb_new", "bomb_a"), 8400, 11600, g.x, g.y));
            layers.push_back(
                {{"id", "bomb_flash"},
                 {"sprite", "burst"},
                 {"keys",
                  json::array({key(8300, {{"x", g.x}, {"y", g.y}, {"alpha", 0}, {"scale", 0.3}}),
                               key(8450, {{"alpha", 1}}),
                               key(8900, {{"alpha", 0}, {"scale", 1.4}})})}});
        }
        layers.push_back(l);
        layers.push_back(t);
    }
    // The dwarf and his throw.
    layers.push_back(
        {{"id", "dwarf"},
         {"sprite", "dwarf"},
         {"keys",
          json::array({key(0, {{"x", 195}, {"y", 200}, {"alpha", 0}}), key(250, {{"alpha", 1}}),
                       key(3700, {{"sprite", "dwarf_throw"}}), key(4300, {{"sprite", "dwarf"}}),
                       key(4700, {{"sprite", "dwarf_happy"}}), key(6200, {{"sprite", "dwarf"}}),
                       key(END - 250, {{"alpha", 1}}), key(END, {{"alpha", 0}})})}});
    // Aim: arrow from the pickaxe's start, turning towards the 7; angles as the game's arrow.
    const double sx = 200, sy = 188, tx = 130, ty = 62;
    // The arrow points down at rotation 0, which is 90 degrees for atan2 with y down, hence the
    // subtraction. Here atan2 gives about -119, so the result is about -209. Starting from -180,
    // straight up, the arrow turns only 29 degrees to the left; the equal angle of 151 would send
    // it the long way round.
    double targetDeg = std::atan2(ty - sy, tx - sx) * 180 / PI - 90;
    // The negative anchor puts the pivot 15 units above the top of the 46-unit image. The arrow
    // therefore starts 15 units away from the pickaxe and swings around it.
    layers.push_back(
        {{"id", "aim"},
         {"sprite", "aim"},
         {"anchor", {0.5, -15.0 / 46}},
         {"keys", json::array({key(900, {{"x", sx}, {"y", sy}, {"alpha", 0}, {"rotation", -180}}),
                               key(1100, {{"alpha", 1}}), key(3100, {{"rotation", targetDeg}}),
                               key(3600, {{"alpha", 1}}), key(3750, {{"alpha", 0}})})}});
    // The point 42 percent of the way to the target, about (170.6, 135.1). That is some 60.5 units
    // from the start, and the arrow's tip lies 15 + 44.8 = 59.8 from it, so the finger ends at the
    // tip.
    double hx = sx + (tx - sx) * 0.42, hy = sy + (ty - sy) * 0.42;
    // The position is repeated at 1100 so that the hand waits until then and moves over the same
    // 1100 to 3100 as the arrow turns.
    layers.push_back(
        {{"id", "hand"},
         {"sprite", "hand"},
         {"anchor", {0.2, 0.05}},
         {"keys", json::array({key(600, {{"x", sx}, {"y", sy - 45}, {"alpha", 0}}),
                               key(900, {{"alpha", 1}}), key(1100, {{"x", sx}, {"y", sy - 45}}),
                               key(3100, {{"x", hx}, {"y", hy}}),
                               key(3600, {{"x", hx}, {"y", hy}, {"alpha", 1}}),
                               key(3900, {{"x", hx + 4}, {"y", hy - 8}, {"alpha", 0}})})}});
    // The flight ends at 4550, just as the burst starts and while the crystal is fading out. The
    // rotation of -900 is two and a half turns anticlockwise.
    layers.push_back(
        {{"id", "pick"},
         {"sprite", "pick"},
         {"keys",
          json::array({key(3800, {{"x", sx}, {"y", sy}, {"alpha", 0}, {"rotation", 0}}),
                       key(3850, {{"alpha", 1}}),
                       key(4550, {{"x", tx}, {"y", ty + 4}, {"rotation", -900}, {"alpha", 1}}),
                       key(4600, {{"alpha", 0}})})}});
    layers.push_back(
        {{"id", "hit"},
         {"sprite", "burst"},
         {"keys",
          json::array({key(4550, {{"x", tx}, {"y", ty}, {"alpha", 0}, {"scale", 0.3}}),
                       key(4650, {{"alpha", 1}}), key(5100, {{"alpha", 0}, {"scale", 1.6}})})}});
    // Appears where the crystal was, once it has gone at 4600, and together with the happy dwarf
    // at 4700.
    layers.push_back(still(sprite("right", "tick"), 4700, 6800, tx, ty));
    // Streaks: three right answers make a bomb; three wrong ones bring a rock.
    for (int i = 0; i < 3; ++i) {
        // The marks come 300 ms apart but vanish together. The crosses reuse the same places,
        // which are free because the ticks end at 9000 and the first cross starts at 12000.
        layers.push_back(still(sprite("streak_tick" + std::to_string(i), "tick"), 7100 + i * 300,
                               9000, 300 + i * 26, 150));
        layers.push_back(still(sprite("streak_cross" + std::to_string(i), "cross"), 12000 + i * 300,
                               15600, 300 + i * 26, 150));
    }
    for (int k = 0; k < 3; ++k)
        layers.push_back(
            still(sprite("bomb_show" + std::to_string(k), std::string("bomb_") + char('a' + k)),
                  9400 + k * 250, 11800, 80 + k * 70, 140, 1.5));
    // At y = 102 the rock and the iron block form a third row, 20 below the second, and they
    // arrive only after the last cross at 12600.
    layers.push_back(still(sprite("rock_new", "rock"), 13000, 15800, 90, 102));
    layers.push_back(still(sprite("iron_new", "iron"), 13600, 15800, 290, 102));
    // Captions.
    struct Caption {
        double t0, t1;
        const char* text;
    };
    // Each caption ends exactly when the next begins, so one fades out before the other fades in
    // at the same place.
    const Caption captions[] = {{300, 3600, "Drag to aim"},
                                {3600, 4900, "Let go to throw!"},
                                {4900, 7000, "Hit the crystal that answers the question"},
                                {7000, 9400, "3 right answers in a row make a bomb"},
                                {9400, 11900, "Bombs blast around, a column or a row"},
                                {11900, 15900, "3 wrong answers add a rock, 6 an iron block"}};
    int n = 0;
    for (const Caption& c : captions)
        layers.push_back(
            still(text("caption" + std::to_string(n++), c.text, 15), c.t0, c.t1, 190, 232));
    // The duration is the END used by the layers. Every layer starts and finishes at alpha 0, so
    // the loop restarts from an empty stage without a jump.
    return {{"format", "shardmine-anim"},
            {"version", 1},
            {"width", 380},
            {"height", 240},
            {"duration", END},
            {"loop", true},
            {"background", "#1c1416"},
            {"atlas", "help/help"},
            {"layers", layers}};
}

}  // namespace assetc
