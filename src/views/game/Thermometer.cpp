/*
 * Draws the streak gauge by clipping a full-size fill picture to a band that starts at the middle.
 * A change of the model's streak leads to setPercent(), which moves and sizes the band.
 */
#include "views/game/Thermometer.h"

#include <cmath>
#include <memory>

#include "game/PlayEnvironment.h"
#include "model/GameModel.h"

namespace {

std::unique_ptr<eng::Image> uiImage(const char* name) {
    const auto& atlas = PlayEnvironment::instance().uiAtlas;
    auto image = std::make_unique<eng::Image>(atlas ? atlas->getTexture(name) : nullptr);
    image->setScale(PlayEnvironment::pictureScale());
    return image;
}

}  // namespace

void Thermometer::init() {
    setTouchable(false);
    // The order of adding is the drawing order: background, fill, then the border over both.
    _bg = addChild(uiImage("thermometer0001"));
    _fill = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _fill->addChild(uiImage("thermometer0002"));
    _border = addChild(uiImage("thermometer0000"));
    _middle = _bg->height() * 0.5f;
    _fillSize = _bg->height() * 0.462f;
    _clip = {0, _middle, _bg->width() * 0.6f, 0};
    setPosition(X, Y);
    setPercent(0);
}

void Thermometer::setPercent(double p) {
    if (std::fabs(p) >= 1) {
        p = 0;  // at a streak of nine the streak starts again
    }
    const float reach = _fillSize * float(std::fabs(p));
    // The band grows up from the middle for p > 0 and down otherwise. With a height of 100 and p =
    // 0.5 the reach is 23.1, so it runs from 26.9 to 50; for -0.5 it runs from 50 to 73.1.
    _clip.y = p > 0 ? _middle - reach : _middle;
    _clip.height = reach;
    _fill->setClipRect(_clip);
    _fill->setVisible(reach > 0);
}

eng::Rect Thermometer::fillBand() const {
    return _fill->visible() ? _clip : eng::Rect{};
}

void Thermometer::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &GameModel::model() && key == "streak") {
        setPercent(GameModel::model().getStreakPercent());
    }
}
