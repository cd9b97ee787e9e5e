#include "views/ui/components/Stars.h"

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
        place->setPosition(float(i) * (SIZE + GAP), i == 1 ? 0 : RAISE);
        for (const char* name : {"empty_star.png", "full_star.png"}) {
            std::unique_ptr<eng::Image> image = atlas && atlas->getTexture(name)
                                                    ? createImage(atlas->getTexture(name))
                                                    : std::make_unique<eng::Image>(nullptr);
            image->setWidth(SIZE);
            image->setHeight(SIZE);
            eng::Image* raw = place->addChild(std::move(image));
            if (std::string(name) == "full_star.png") {
                _full[size_t(i)] = raw;
            }
        }
        addChild(std::move(place));
    }
    setStars(0);
    // A widget, not a screen: visible as soon as it is made.
    show();
}

void Stars::setStars(int32_t n) {
    _stars = n;
    for (int i = 0; i < 3; ++i) {
        _full[size_t(i)]->setVisible(n >= i + 1);
    }
}
