#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace e2e {

// Watches frames shown at 60 a second for flashing that could trouble a pupil with
// photosensitive epilepsy, after the usual broadcast rule, simplified:
//
// - Each pixel's relative luminance (sRGB made linear, Rec. 709 weights, 0..1) is followed
//   through time. A transition is a rise or fall of at least `minChange` from the last turning
//   point, counted only when the darker of its two states is below `darkLimit`; a slow fade
//   counts once, small flicker not at all.
// - A flash is a pair of opposing transitions, so a pixel flashes more than `maxFlashes` times
//   in a window of `windowFrames` when it makes more than 2 * maxFlashes transitions there.
// - The area is the share of all pixels doing so in the same window (wherever they are on the
//   screen: scattered pixels add up as one area, which only ever overstates it).
//
// Left out: the saturated-red rule and the check of regular spatial patterns.
class FlashMeter {
  public:
    struct Rules {
        double minChange = 0.1;
        double darkLimit = 0.8;
        int windowFrames = 60;
        int maxFlashes = 3;
    };

    FlashMeter() : FlashMeter(Rules{}) {}
    explicit FlashMeter(Rules rules);

    // The next frame; every frame must have the size of the first.
    void add(const eng::PixelImage& frame);

    int frames() const { return _frames; }
    // The largest share of the screen (0..1) that flashed too often within one window so far,
    // and the frame (counted from 0) whose window it was.
    double worstArea() const { return _worstArea; }
    int worstFrame() const { return _worstFrame; }
    // The largest share of the screen that made one transition in one frame (how big the
    // biggest change seen was: shows the meter did see the effects).
    double largestChange() const { return _largestChange; }

    static double luminance(uint8_t r, uint8_t g, uint8_t b);

  private:
    struct Pixel {
        float low = 0, high = 0;  // before the first transition: the range seen so far
        float turn = 0;           // after it: the extreme since the last transition
        int8_t direction = 0;     // of the last transition: +1 rise, -1 fall, 0 none yet
    };
    bool transition(Pixel& p, float v) const;

    Rules _rules;
    int _width = 0, _height = 0;
    int _frames = 0;
    std::vector<Pixel> _pixels;
    // Per pixel, the frames of its last 2 * maxFlashes + 1 transitions, in a ring.
    std::vector<int32_t> _times;
    std::vector<uint8_t> _next;
    double _worstArea = 0;
    int _worstFrame = -1;
    double _largestChange = 0;
};

}  // namespace e2e
