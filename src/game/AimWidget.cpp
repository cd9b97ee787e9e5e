/*
 * Builds a holder with the arrow picture in it once, then turns the holder so that the picture
 * points from the widget's origin at a given point. init must come before aimAt, which uses the
 * holder unchecked and also makes the widget visible.
 */
#include "game/AimWidget.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"

void AimWidget::init() {
    if (_hold == nullptr) {
        _hold = addChild(std::make_unique<eng::DisplayObjectContainer>());
        auto graphic =
            std::make_unique<eng::Image>(CrystalTextures::instance().getTexture("aim_widget0000"));
        graphic->setScale(PlayEnvironment::pictureScale());
        // At rest it hangs below the origin, pointing down; turning the holder aims it.
        graphic->setPosition(-graphic->width() / 2, 15);
        _graphic = _hold->addChild(std::move(graphic));
    }
    setVisible(false);
    setTouchable(false);
}

void AimWidget::aimAt(eng::Point point) {
    setVisible(true);
    // A point straight below, such as (0, 10), has the angle pi/2 and so gives rotation 0, the
    // resting pose.
    _hold->setRotation(float(std::atan2(point.y, point.x) - std::numbers::pi / 2));
}
