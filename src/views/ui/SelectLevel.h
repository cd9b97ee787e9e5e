#pragma once

#include <map>
#include <vector>

#include "engine/controls/TabBar.h"
#include "ui/DataButton.h"
#include "views/ui/ScreenView.h"

class Level;
class SubGame;

// The objectives (levels) of the current topic: one tap for a one-level topic; two-state
// buttons, year buttons and a play button for a topic that takes several.
class SelectLevel : public ScreenView {
  public:
    static constexpr const char* INSTRUCTION = "Select ##n or more levels to play:";
    static constexpr const char* YEAR_TEXT =
        " Select all objectives for the following year group: ";
    static constexpr float GROUPS_TOP = 90;

    void init() override;
    void show(const std::any& data = {}) override;

    // The width of a level button for a column count.
    static float levelButtonWidth(int columns);

    const std::vector<DataButton*>& levelButtons() const { return _visible; }
    const std::vector<DataButton*>& yearButtons() const { return _yearsShown; }
    const std::vector<int32_t>& chosen() const { return _chosen; }
    eng::Button& playButton() const { return *_play; }
    eng::Label& instruction() const { return *_instruction; }
    eng::Label& yearLabel() const { return *_yearLabel; }
    eng::TabBar* tabBar() const { return _tabBar; }
    // The group of a tab number, or null.
    eng::DisplayObjectContainer* group(int32_t tab) const;

  private:
    void clear();
    void levelChanged(DataButton& button);
    void levelTapped(DataButton& button);
    void yearPressed(int32_t year);
    void showTab(int32_t tab);
    void playPressed();

    SubGame* _topic = nullptr;
    // Level buttons by level position; those not on screen are parked (owned) here.
    std::vector<DataButton*> _pool;
    std::vector<std::unique_ptr<eng::DisplayObject>> _parkedLevels;
    std::vector<const Level*> _levelOf;  // per visible button
    std::vector<DataButton*> _visible;
    std::map<int32_t, eng::DisplayObjectContainer*> _groups;
    eng::DisplayObjectContainer* _groupsHold = nullptr;
    std::vector<int32_t> _chosen;
    eng::Button* _play = nullptr;
    eng::Label* _instruction = nullptr;
    eng::Label* _yearLabel = nullptr;
    eng::DisplayObjectContainer* _yearRow = nullptr;
    std::vector<DataButton*> _yearsShown;
    std::vector<std::unique_ptr<eng::DisplayObject>> _yearPool;
    eng::TabBar* _tabBar = nullptr;
    std::unique_ptr<eng::DisplayObject> _parkedTabBar;
    // Buttons set by the screen itself, not by the pupil.
    bool _resetting = false;
};
