#pragma once

#include <array>

#include "engine/display/Image.h"
#include "views/KVBaseView.h"

// Three stars side by side, the middle one raised; the first n are full.
class Stars : public KVBaseView {
  public:
    void init() override;
    void setStars(int32_t n);
    int32_t stars() const { return _stars; }
    bool full(int place) const { return _full[size_t(place)] && _full[size_t(place)]->visible(); }

  private:
    std::array<eng::Image*, 3> _full{};
    int32_t _stars = 0;
};
