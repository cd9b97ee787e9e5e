#pragma once

#include <memory>
#include <string>

#include "engine/controls/Button.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "views/KVBaseView.h"

// Covers the screen for three seconds while a mission is prepared, with a promotional message,
// the loading animation and a button to the maker's other games; then starts the mission.
class LoadingBanner : public KVBaseView {
  public:
    static constexpr double SHOW_MS = 3000;
    static constexpr float CONTENT_WIDTH = 330;
    static constexpr float GOAL_Y = 58;

    LoadingBanner();
    ~LoadingBanner() override;

    void show(const std::any& data = {}) override;
    void continueToGame();

    const eng::TextField* message() const { return _copy; }
    // The mission's goal and limit ("Clear the wall, 9 throws"), after "Practice: " for a
    // practice mission.
    const eng::TextField* goal() const { return _goal; }
    static std::string goalText();
    eng::Button* moreGamesButton() const { return _getMoreBtn; }
    eng::DisplayObject* loadingAnimation() const { return _loading; }

  private:
    void build();

    eng::Image* _bg = nullptr;
    eng::TextField* _copy = nullptr;
    eng::TextField* _goal = nullptr;
    eng::Button* _getMoreBtn = nullptr;
    eng::DisplayObject* _loading = nullptr;
    eng::TimerId _timer = 0;
};
