#include "game/PointsPop.h"

#include <algorithm>
#include <string>

#include "game/PlayEnvironment.h"
#include "model/UserSettingsModel.h"

namespace {
// Gold in the values' dark rim: reads on every crystal colour and on the dark shaft.
constexpr eng::Color COLOUR{255, 222, 89, 255};
// Fully shown for the first part of its time, then fading.
constexpr float FADE_FROM = 0.55f;
}  // namespace

PointsPop::PointsPop() {
    auto label = std::make_unique<eng::TextField>(0, 0, "", "DesignosaurBM", SIZE, COLOUR);
    if (const auto& font = PlayEnvironment::instance().valueFont) {
        label->setFont(font);
    }
    label->setAutoSize(eng::AutoSize::Both);
    label->setWordWrap(false);
    label->setTouchable(false);
    _label = addChild(std::move(label));
    setTouchable(false);
    setVisible(false);
}

void PointsPop::show(int64_t points, eng::Point at) {
    _label->setText("+" + std::to_string(points));
    _at = at;
    _frame = 0;
    _still = UserSettingsModel::model().lessMotion();
    setVisible(true);
    place();
}

void PointsPop::advance() {
    if (!running()) {
        return;
    }
    ++_frame;
    if (!running()) {
        stop();
        return;
    }
    place();
}

void PointsPop::stop() {
    _frame = FRAMES;
    setVisible(false);
}

void PointsPop::place() {
    const float t = float(_frame) / float(FRAMES);
    // With less motion the points stay where they appeared and only fade.
    const float rise = _still ? 0 : RISE * t;
    setPosition(_at.x - _label->width() / 2, _at.y - _label->height() / 2 - rise);
    setAlpha(t < FADE_FROM ? 1.0f : std::max(0.0f, 1 - (t - FADE_FROM) / (1 - FADE_FROM)));
}
