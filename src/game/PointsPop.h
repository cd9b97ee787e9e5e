#pragma once

#include <cstdint>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TextField.h"

// The points a right hit earned, shown where its crystals shattered ("+300"): the text rises
// a little and fades out over FRAMES logic frames. Only drawn; the game never waits for it.
// Made once and shown again for every hit.
class PointsPop : public eng::DisplayObjectContainer {
  public:
    static constexpr int FRAMES = 54;  // 0.9 s at 60 frames a second
    static constexpr float RISE = 16;  // units risen over that time
    static constexpr float SIZE = 16;

    PointsPop();

    // Starts showing `points` centred on a point of the parent's space.
    void show(int64_t points, eng::Point at);
    // One logic frame on.
    void advance();
    void stop();
    bool running() const { return _frame < FRAMES; }
    const eng::TextField& label() const { return *_label; }

  private:
    void place();

    eng::TextField* _label = nullptr;
    int _frame = FRAMES;
    bool _still = false;  // less motion: no rise
    eng::Point _at{};
};
