#pragma once

// Where the menu background's props stand, in background units (570 x 320; the stage's x 0
// lies at 72.5). The art draws them from these places and the layout test keeps every text
// and control clear of what they cover, so no lantern or cart ends up under a button.
namespace assetc::props {

constexpr double MENU_STAGE_X = 72.5;

struct Lantern {
    double x, y, scale;
    // Hook, body and caps; the glow around it is light, not a thing.
    double left() const { return x - 5.5 * scale; }
    double top() const { return y - 6 * scale; }
    double width() const { return 11 * scale; }
    double height() const { return 22 * scale; }
};

struct Cluster {
    double x, y, size, angle;
    int colour;
    double reach() const { return 22 * size; }  // the spikes' length and the glow's radius
};

// A mine cart heaped with gems standing on the rails.
struct Cart {
    double x, railY;
    double left() const { return x - 2; }
    double top() const { return railY - 48; }
    double width() const { return 70; }
    double height() const { return 48; }
};

// Over the top beam's ends, clear of the title on the left and the corner buttons on the
// right.
constexpr Lantern MENU_LANTERNS[] = {{272.5, 14, 1}, {372.5, 14, 1}};
// Only in the side bands a wide window shows, and in the corners of the taller ones; none
// half-hidden behind the beams, the logo or the play button.
constexpr Cluster MENU_CLUSTERS[] = {{40, 60, 1.2, 0.6, 0},
                                     {530, 80, 1.1, -0.7, 2},
                                     {25, 250, 1.3, 1.2, 1},
                                     {548, 230, 1.2, -1.3, 4}};
// In the right-hand side band: at 4:3 the play button and the year row have the corner.
constexpr Cart MENU_CART{499, 306};

}  // namespace assetc::props
