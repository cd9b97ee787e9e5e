#pragma once

#include <array>

#include "engine/display/Image.h"
#include "engine/display/Juggler.h"
#include "views/KVBaseView.h"

// Three stars side by side, the middle one raised; the first n are full.
class Stars : public KVBaseView, public eng::Animatable {
  public:
    // arrive(): the first full star grows into its place after FIRST_DELAY seconds, each next
    // one GAP_SECONDS after the one before, each taking GROW_SECONDS with a little overshoot.
    static constexpr float FIRST_DELAY = 0.25f;
    static constexpr float GAP_SECONDS = 0.4f;
    static constexpr float GROW_SECONDS = 0.3f;

    void init() override;
    // The first n full at once.
    void setStars(int32_t n);
    // The first n full, arriving one by one on the main animation clock.
    void arrive(int32_t n);
    int32_t stars() const { return _stars; }
    bool full(int place) const { return _full[size_t(place)] && _full[size_t(place)]->visible(); }
    // Whether the full star at a place is drawn at its whole size (always, after setStars).
    bool arrived(int place) const;

    void advanceTime(float seconds) override;

  private:
    void grow(int place, float share);

    std::array<eng::Image*, 3> _full{};
    std::array<float, 3> _baseScaleX{}, _baseScaleY{};
    int32_t _stars = 0;
    float _clock = 0;
    std::array<float, 3> _grown{1, 1, 1};
};
