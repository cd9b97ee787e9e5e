/*
 * Builds three star places, each a full picture over an empty one at the same spot, and shows a
 * rating by switching the visibility of the full ones alone. The constructor creates all the
 * pictures once, so setStars() can be called again at will.
 */
#include "views/dialogs/GameEndStars.h"

#include "engine/display/ColorRect.h"
#include "func/ImageMakers.h"

namespace {

std::unique_ptr<eng::DisplayObject> star(const std::shared_ptr<eng::TextureAtlas>& atlas,
                                         const char* name, eng::Color fallback) {
    std::shared_ptr<eng::Texture> t = atlas ? atlas->getTexture(name) : nullptr;
    if (!t) {
        return std::make_unique<eng::ColorRect>(GameEndStars::STAR_SIZE, GameEndStars::STAR_SIZE,
                                                fallback);
    }
    return createImage(std::move(t));  // drawn 30 x 30
}

}  // namespace

GameEndStars::GameEndStars(std::shared_ptr<eng::TextureAtlas> buttonsAtlas) {
    for (int k = 0; k < 3; ++k) {
        // With stars 30 wide and a gap of 2, the places start at x 0, 32 and 64.
        float x = float(k) * (STAR_SIZE + GAP);
        float y = k == 1 ? 0 : RAISE;
        auto empty = star(buttonsAtlas, "empty_star.png", {60, 50, 40, 255});
        empty->setPosition(x, y);
        addChild(std::move(empty));
        auto full = star(buttonsAtlas, "full_star.png", {255, 212, 84, 255});
        full->setPosition(x, y);
        full->setVisible(false);
        _full[size_t(k)] = addChild(std::move(full));
    }
    setTouchable(false);
}

void GameEndStars::setStars(int32_t n) {
    for (int32_t k = 0; k < 3; ++k) {
        _full[size_t(k)]->setVisible(n >= k + 1);
    }
}

bool GameEndStars::fullStarVisible(int32_t k) const {
    // The range test must come before the index: a k outside 0 to 2 answers false.
    return k >= 0 && k < 3 && _full[size_t(k)]->visible();
}
