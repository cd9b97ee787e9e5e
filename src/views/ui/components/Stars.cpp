/*
 * Shows a count of up to three by laying a full star over an empty one at each place. setStars
 * displays the count at once, while arrive starts from it, shrinks the full stars to nothing and
 * joins the main juggler. The juggler then drives advanceTime, which sizes each star through grow
 * and leaves the juggler when the last one is done.
 */
#include "views/ui/components/Stars.h"

#include <algorithm>
#include <cmath>

#include "func/ImageMakers.h"

namespace {
constexpr float SIZE = 30;
constexpr float GAP = 2;
constexpr float RAISE = 15;
}  // namespace

void Stars::init() {
    auto atlas = buttonsAtlas();
    for (int i = 0; i < 3; ++i) {
        auto place = std::make_unique<eng::DisplayObjectContainer>();
        // The places are at x 0, 32 and 64, with the outer two 15 lower than the middle one.
        place->setPosition(float(i) * (SIZE + GAP), i == 1 ? 0 : RAISE);
        // The empty star is added first so that the full one is drawn over it.
        for (const char* name : {"empty_star.png", "full_star.png"}) {
            std::unique_ptr<eng::Image> image = atlas && atlas->getTexture(name)
                                                    ? createImage(atlas->getTexture(name))
                                                    : std::make_unique<eng::Image>(nullptr);
            image->setWidth(SIZE);
            image->setHeight(SIZE);
            eng::Image* raw = place->addChild(std::move(image));
            if (std::string(name) == "full_star.png") {
                _full[size_t(i)] = raw;
                // Read after the size is set, because grow multiplies this scale; taken earlier,
                // it would lose the fit to SIZE.
                _baseScaleX[size_t(i)] = raw->scaleX();
                _baseScaleY[size_t(i)] = raw->scaleY();
            }
        }
        addChild(std::move(place));
    }
    setStars(0);
    // A widget, not a screen: visible as soon as it is made.
    show();
}

void Stars::setStars(int32_t n) {
    // Ends an arrival still under way, which would otherwise go on resizing the stars.
    if (juggler()) {
        juggler()->remove(this);
    }
    _stars = n;
    for (int i = 0; i < 3; ++i) {
        // A count above 3 fills all three places, and one of 0 or less fills none.
        _full[size_t(i)]->setVisible(n >= i + 1);
        grow(i, 1);
    }
}

void Stars::arrive(int32_t n) {
    // Sets which stars are visible and leaves the juggler before the clock starts anew.
    setStars(n);
    if (n <= 0) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        grow(i, 0);
    }
    _clock = 0;
    eng::Juggler::main().add(this);
}

bool Stars::arrived(int place) const {
    return _grown[size_t(place)] >= 1;
}

void Stars::advanceTime(float seconds) {
    _clock += seconds;
    bool done = true;
    for (int i = 0; i < 3 && i < _stars; ++i) {
        // Share of the growth for each star. The second starts at 0.25 + 0.4 = 0.65 seconds, is
        // half way at 0.8 and is done at 0.95; below 0 it has not started.
        const float t = (_clock - FIRST_DELAY - float(i) * GAP_SECONDS) / GROW_SECONDS;
        grow(i, std::clamp(t, 0.0f, 1.0f));
        done = done && t >= 1;
    }
    if (done && juggler()) {
        juggler()->remove(this);
    }
}

void Stars::grow(int place, float share) {
    eng::Image* star = _full[size_t(place)];
    // Recorded before the null check, so arrived answers for a place without an image too.
    _grown[size_t(place)] = share;
    if (star == nullptr) {
        return;
    }
    // Up to a fifth past its size half way, then settling to it.
    const float scale = share * (1 + 0.2f * std::sin(share * 3.14159265f));
    star->setScaleX(_baseScaleX[size_t(place)] * scale);
    star->setScaleY(_baseScaleY[size_t(place)] * scale);
    // Grown from its centre.
    star->setPosition(SIZE * (1 - scale) / 2, SIZE * (1 - scale) / 2);
    star->setAlpha(share > 0 ? 1 : 0);
}
