/*
 * Measures how readable a text is by comparing three frames pixel by pixel. glyphRect() says where
 * to look and otherColour() which colour the second frame needs; measure() then sorts the pixels
 * into ink, partly covered and clear, compares the luminance of the ink with its surroundings, and
 * groups the ink into marks to find the digit height. Nothing is kept between calls. The three
 * frames must be of one size and differ only in the text, since any other change between them
 * would be read as ink.
 */
#include "support/InkMeter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "engine/display/Stage.h"
#include "engine/display/TextField.h"

namespace e2e {

namespace {

// Undoes the sRGB curve for one channel, giving 0 to 1: a straight line near black, a power above
// it. 128 gives about 0.216.
double linear(uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes a copy because nth_element reorders it. For an even count it gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A pixel is ink where recolouring the text moves it by more than half the colours' distance,
// and clear of the fill where it moves it by less than an eighth.
constexpr double INK_SHARE = 0.5, CLEAR_SHARE = 0.125;
// How far from the ink its surroundings are looked at.
constexpr int AROUND = 3;
// The rectangle grows by this much: outlines reach past the glyphs' boxes.
constexpr int MARGIN = 4;

// The largest difference in one channel, 0 to 255, with alpha left out: (10, 200, 30) and (20,
// 150, 30) are 50 apart.
int distance(eng::Color a, eng::Color b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

std::string Ink::describe() const {
    std::ostringstream s;
    s << "digits " << digitPx << " px, contrast " << contrast << ":1 (" << underContrast
      << ":1 against what is under it), " << marks << " marks (" << smallMarks << " small), "
      << inkPixels << " ink pixels";
    return s.str();
}

double InkMeter::luminance(eng::Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The order of the arguments does not matter. The result runs from 1 for equal luminances to 21
// for black on white (1.05 / 0.05).
double InkMeter::contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Joins the glyph boxes after taking each to window pixels. Boxes without area are skipped, as
// they would stretch the rectangle without showing anything; with no box left the result is an
// empty rectangle.
eng::Rect InkMeter::glyphRect(const eng::Stage& stage, const eng::TextField& field) {
    const eng::Matrix m = stage.viewportMatrix() * field.getTransformationMatrix(&stage);
    bool any = false;
    float l = 0, t = 0, r = 0, b = 0;
    for (const auto& g : field.glyphs()) {
        const eng::Rect w = m.transformRect(g.local);
        if (w.width <= 0 || w.height <= 0) {
            continue;
        }
        l = any ? std::min(l, w.x) : w.x;
        t = any ? std::min(t, w.y) : w.y;
        r = any ? std::max(r, w.right()) : w.right();
        b = any ? std::max(b, w.bottom()) : w.bottom();
        any = true;
    }
    return any ? eng::Rect{l, t, r - l, b - t} : eng::Rect{};
}

// Picks black or white so that at least one channel moves far, over 100 levels for any colour:
// grey 128 has luminance 0.216, becomes white and moves by 127. Alpha is kept so that the fill
// covers as much in both frames.
eng::Color InkMeter::otherColour(eng::Color colour) {
    return luminance(colour) > 0.3 ? eng::Color{0, 0, 0, colour.a}
                                   : eng::Color{255, 255, 255, colour.a};
}

Ink InkMeter::measure(const eng::PixelImage& with, const eng::PixelImage& recoloured,
                      const eng::PixelImage& without, const eng::Rect& windowRect) {
    Ink ink;
    const int w = with.width(), h = with.height();
    // Rounded outwards, grown, then cut to the frame: a left edge at 10.6 gives 6, one at 2 gives
    // 0.
    const int x0 = std::max(0, int(std::floor(windowRect.x)) - MARGIN);
    const int y0 = std::max(0, int(std::floor(windowRect.y)) - MARGIN);
    const int x1 = std::min(w, int(std::ceil(windowRect.right())) + MARGIN);
    const int y1 = std::min(h, int(std::ceil(windowRect.bottom())) + MARGIN);
    if (x1 <= x0 || y1 <= y0 || without.width() != w || without.height() != h ||
        recoloured.width() != w || recoloured.height() != h) {
        return ink;
    }
    const int rw = x1 - x0, rh = y1 - y0;
    // The largest move seen: where the fill covers a pixel wholly.
    int full = 1;
    // The start value of 1 keeps the thresholds above zero when the frames are alike; every pixel
    // then counts as clear.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            full = std::max(full, distance(with.pixel(x, y), recoloured.pixel(x, y)));
        }
    }
    // 0 clear of the fill, 1 partly covered, 2 ink.
    std::vector<uint8_t> cover(size_t(rw) * rh, 1);
    std::vector<double> inkLum;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int moved = distance(with.pixel(x, y), recoloured.pixel(x, y));
            uint8_t& c = cover[size_t(y - y0) * rw + (x - x0)];
            // With a full move of 200, a pixel that moves by more than 100 is ink and one that
            // moves by less than 25 is clear. Those between keep the 1 they began with: the soft
            // edges of the glyphs.
            if (moved > INK_SHARE * full) {
                c = 2;
                inkLum.push_back(luminance(with.pixel(x, y)));
            } else if (moved < CLEAR_SHARE * full) {
                c = 0;
            }
        }
    }
    ink.inkPixels = int(inkLum.size());
    // When even the largest move is under 32 levels, the thresholds lie too close to tell ink from
    // clear. Only inkPixels is filled in then.
    if (inkLum.empty() || full < 32) {
        return ink;
    }
    const double inkL = median(inkLum);

    // Takes coordinates within the rectangle, not the frame, and answers false outside it, so the
    // neighbour loops below need no checks at the borders.
    auto inkAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < rw && y < rh && cover[size_t(y) * rw + x] == 2;
    };
    std::vector<double> around, under;
    for (int y = 0; y < rh; ++y) {
        for (int x = 0; x < rw; ++x) {
            if (inkAt(x, y)) {
                under.push_back(luminance(without.pixel(x + x0, y + y0)));
                continue;
            }
            // A partly covered pixel mixes the text's colour with what is behind it, so it would
            // falsify both groups.
            if (cover[size_t(y) * rw + x] != 0) {
                continue;
            }
            bool near = false;
            for (int dy = -AROUND; dy <= AROUND && !near; ++dy) {
                for (int dx = -AROUND; dx <= AROUND && !near; ++dx) {
                    near = inkAt(x + dx, y + dy);
                }
            }
            if (near) {
                around.push_back(luminance(with.pixel(x + x0, y + y0)));
            }
        }
    }
    ink.contrast = contrast(inkL, median(around));
    ink.underContrast = contrast(inkL, median(under));

    // Marks: 8-connected pieces of ink, by their heights.
    std::vector<int> label(cover.size(), 0), heights;
    // A flood fill with its own stack. Labels start at 1, as 0 means not reached yet, and a pixel
    // is labelled when it is pushed, so none is pushed twice.
    std::vector<int> stack;
    for (int start = 0; start < int(cover.size()); ++start) {
        if (cover[size_t(start)] != 2 || label[size_t(start)] != 0) {
            continue;
        }
        const int id = int(heights.size()) + 1;
        int top = rh, bottom = -1;
        stack.assign(1, start);
        label[size_t(start)] = id;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int px = p % rw, py = p / rw;
            top = std::min(top, py);
            bottom = std::max(bottom, py);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx, ny = py + dy;
                    if (inkAt(nx, ny) && label[size_t(ny) * rw + nx] == 0) {
                        label[size_t(ny) * rw + nx] = id;
                        stack.push_back(ny * rw + nx);
                    }
                }
            }
        }
        heights.push_back(bottom - top + 1);
    }
    ink.marks = int(heights.size());
    // There is at least one mark here, since a measurement without ink has returned above.
    const int tallest = *std::max_element(heights.begin(), heights.end());
    std::vector<double> tall;
    for (int hgt : heights) {
        // Four digits 20 px high and a colon with dots of 4 px: marks from 16 px up are tall,
        // digitPx is 20, and the two dots, being under 10 px, are small. A mark of 12 px would be
        // neither.
        if (hgt >= 0.8 * tallest) {
            tall.push_back(hgt);
        }
    }
    ink.digitPx = float(median(tall));
    for (int hgt : heights) {
        if (hgt < 0.5 * ink.digitPx) {
            ++ink.smallMarks;
        }
    }
    return ink;
}

}  // namespace e2e
