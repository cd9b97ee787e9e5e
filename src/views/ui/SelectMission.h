#pragma once

#include <optional>
#include <vector>

#include "views/ui/ScreenView.h"

class MissionButton;

// The topic's missions as tiles, ten to a page; missions unlock in order as stars are won.
class SelectMission : public ScreenView {
  public:
    static constexpr int ITEMS_PER_PAGE = 10;
    static constexpr int STARS_PER_PAGE = 17;

    void init() override;
    // Opens on the page of the last mission played.
    void show(const std::any& data = {}) override;

    int page() const { return _page; }
    const std::vector<MissionButton*>& tiles() const { return _tiles; }
    eng::Button& leftArrow() const { return *_left; }
    eng::Button& rightArrow() const { return *_right; }
    eng::Label& pageLabel() const { return *_pageLabel; }

    // The missions an open set of the saved game's topic offers (those the topic has), in its
    // order; empty when the pupil's stars decide. The screen then shows only these, open.
    static std::vector<int32_t> setMissions();
    // The mission after this one: the next the set offers, or else the next of the topic; none
    // after the last.
    static std::optional<int32_t> nextMission(int32_t mission);

    // Whether a mission is locked, by the saved game's progress and stars.
    static bool locked(int32_t mission, int32_t page, int32_t progress, int32_t starTotal,
                       bool enableAll);

  private:
    void draw(int change);

    std::vector<MissionButton*> _tiles;
    eng::DisplayObjectContainer* _grid = nullptr;
    eng::Button* _left = nullptr;
    eng::Button* _right = nullptr;
    eng::Label* _pageLabel = nullptr;
    int _page = 0;
};
