// The blast of a bomb over one cell, and the game atlas's assembly.
#include <cmath>

#include "art/Art.h"

namespace assetc {

std::vector<Frame> explosionFrames(const ArtContext& ctx) {
    std::vector<Frame> out;
    const int frames = 12;
    for (int f = 0; f < frames; ++f) {
        // Runs from 0 to exactly 1 over the 12 frames. Smoke and sparks both have zero opacity at
        // 1, so the last frame is empty.
        double u = f / double(frames - 1);
        out.push_back(drawFrame(ctx, frameName("explossion", f), 56, 40, [&, u, f](cairo_t* cr) {
            double cx = 28, cy = 20;
            // Fireball grows quickly, then turns to smoke.
            double r = 8 + 14 * std::pow(u, 0.4);
            // Reaches 0 at u = 2/3, so the flames are drawn in frames 0 to 7 only.
            double fire = std::max(0.0, 1 - u * 1.5);
            // The same seed in every frame gives each puff and spark the same random values, so
            // they move smoothly instead of jumping. The fire branch must draw no random numbers,
            // or the sparks would change when it ends.
            Rng rng(77);
            for (int i = 0; i < 7; ++i) {
                double a = i * 2 * PI / 7 + rng.range(-0.3, 0.3);
                double d = r * 0.55;
                double pr = r * rng.range(0.45, 0.65);
                cairo_arc(cr, cx + d * std::cos(a), cy + d * std::sin(a) * 0.7, pr, 0, 2 * PI);
                // The opacity starts at 0, peaks near 0.49 at f = 5 and returns to 0.
                rgb(cr, mix(0x4a4048, 0x8a8290, rng.next()),
                    std::min(1.0, u * 2.2) * (1 - u) * 0.9);
                cairo_fill(cr);
            }
            if (fire > 0) {
                starPath(cr, cx, cy, r * 1.15, r * 0.6, 12, f * 0.35);
                radial(cr, cx, cy, r * 1.1, 0xffb030, 0xd8301a, fire, fire * 0.85);
                cairo_fill(cr);
                starPath(cr, cx, cy, r * 0.85, r * 0.5, 9, -f * 0.3);
                radial(cr, cx, cy, r * 0.85, 0xfff7c0, 0xff7a1a, fire, fire);
                cairo_fill(cr);
                cairo_arc(cr, cx, cy, r * 0.45, 0, 2 * PI);
                rgb(cr, 0xffffff, fire);
                cairo_fill(cr);
            }
            // Sparks flying out.
            for (int i = 0; i < 10; ++i) {
                double a = rng.range(0, 2 * PI), d = 4 + 22 * std::pow(u, 0.6) * rng.range(0.6, 1);
                double x = cx + d * std::cos(a) * 1.2, y = cy + d * std::sin(a) * 0.8;
                cairo_arc(cr, x, y, 1.2 * (1 - u) + 0.3, 0, 2 * PI);
                rgb(cr, i % 2 ? 0xffe14a : 0xff8a2a, 1 - u);
                cairo_fill(cr);
            }
        }));
    }
    return out;
}

// Each call appends to the same list, so the order here is the order of the frames returned.
std::vector<Frame> gameAtlasFrames(const ArtContext& ctx) {
    std::vector<Frame> out;
    addCrystalFrames(ctx, out);
    addPickaxeFrames(ctx, out);
    addGameUiFrames(ctx, out);
    return out;
}

}  // namespace assetc
