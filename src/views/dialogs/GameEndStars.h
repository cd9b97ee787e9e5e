#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextureAtlas.h"

// The mission-end dialog's three stars: three places side by side, 2 apart, the middle one
// raised 15; each an empty star under a full one (UI buttons atlas, 30 x 30), only the full
// ones changing. Stands in for the mission screen's shared stars widget until that is merged.
class GameEndStars : public eng::DisplayObjectContainer {
  public:
    static constexpr float STAR_SIZE = 30;
    static constexpr float GAP = 2;
    static constexpr float RAISE = 15;

    explicit GameEndStars(std::shared_ptr<eng::TextureAtlas> buttonsAtlas);

    // The first full star shows from 1, the second from 2, the third from 3.
    void setStars(int32_t n);
    bool fullStarVisible(int32_t k) const;

  private:
    std::array<eng::DisplayObject*, 3> _full{};
};
