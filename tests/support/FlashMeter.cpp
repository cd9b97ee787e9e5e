/*
 * Turns each frame into per-pixel brightness, finds the swings in it and measures how much of the
 * picture swings too often. For each pixel, add calls transition and keeps the frame numbers of
 * recent swings in a ring, whose oldest entry shows whether they came too close together. Frames
 * must be added in order, since their count is the clock.
 */
#include "support/FlashMeter.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace e2e {

namespace {

// Worked out once for the 256 channel values, to spare a pow per channel and pixel. Values up to
// 10 (10 / 255 = 0.039) take the straight part of the curve.
const std::array<float, 256>& linear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

}  // namespace

FlashMeter::FlashMeter(Rules rules) : _rules(rules) {}

double FlashMeter::luminance(uint8_t r, uint8_t g, uint8_t b) {
    const auto& l = linear();
    return 0.2126 * l[r] + 0.7152 * l[g] + 0.0722 * l[b];
}

bool FlashMeter::transition(Pixel& p, float v) const {
    const float change = float(_rules.minChange), dark = float(_rules.darkLimit);
    if (p.direction == 0) {
        p.low = std::min(p.low, v);
        p.high = std::max(p.high, v);
        // With the lowest value at 0.2, a rise to 0.35 counts: the change is at least 0.1 and the
        // darker side is below 0.8.
        if (v - p.low >= change && p.low < dark) {
            p.direction = 1;
        } else if (p.high - v >= change && v < dark) {
            p.direction = -1;
        } else {
            return false;
        }
        p.turn = v;
        return true;
    }
    if (p.direction > 0) {
        // Going further the same way just moves the turning point, so one long rise is one
        // transition.
        if (v > p.turn) {
            p.turn = v;
        } else if (p.turn - v >= change && v < dark) {
            p.direction = -1;
            p.turn = v;
            return true;
        }
        return false;
    }
    if (v < p.turn) {
        p.turn = v;
    } else if (v - p.turn >= change && p.turn < dark) {
        p.direction = 1;
        p.turn = v;
        return true;
    }
    return false;
}

void FlashMeter::add(const eng::PixelImage& frame) {
    // By default 2 * 3 + 1 = 7 slots: the seventh transition is the first beyond three flashes.
    const size_t ring = size_t(2 * _rules.maxFlashes + 1);
    if (_frames == 0) {
        _width = frame.width();
        _height = frame.height();
        _pixels.assign(size_t(_width) * size_t(_height), Pixel{});
        _times.assign(_pixels.size() * ring, -1);
        _next.assign(_pixels.size(), 0);
    } else if (frame.width() != _width || frame.height() != _height) {
        throw std::invalid_argument("FlashMeter: the frame size changed");
    }
    const int now = _frames++;
    const uint8_t* rgba = frame.data();
    size_t changed = 0, over = 0;
    for (size_t i = 0; i < _pixels.size(); ++i) {
        const float v = float(luminance(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2]));
        Pixel& p = _pixels[i];
        if (now == 0) {
            p.low = p.high = p.turn = v;
            continue;
        }
        int32_t* times = &_times[i * ring];
        if (transition(p, v)) {
            ++changed;
            times[_next[i]] = now;
            _next[i] = uint8_t((_next[i] + 1) % ring);
        }
        // The oldest of the last `ring` transitions (the slot written next) still inside the
        // window ending now: too many flashes.
        const int32_t oldest = times[_next[i]];
        // -1 marks a slot not yet used. At frame 100 with a window of 60, the oldest must be frame
        // 41 or later.
        if (oldest >= 0 && oldest > now - _rules.windowFrames) {
            ++over;
        }
    }
    const double total = double(_pixels.size());
    if (over / total > _worstArea) {
        _worstArea = over / total;
        _worstFrame = now;
    }
    _largestChange = std::max(_largestChange, changed / total);
}

}  // namespace e2e
