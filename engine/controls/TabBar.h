#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/controls/Control.h"
#include "engine/controls/ToggleButton.h"

namespace eng {

// A row of tabs, exactly one of them selected while there are any. Choosing a tab tells the
// change listeners; choosing the selected one again changes nothing.
class TabBar : public Control {
  public:
    struct Tab {
        std::string label;
        int id = 0;
    };
    using Listener = std::function<void(TabBar&)>;

    // The style name the bar gives its tab buttons, for the theme.
    static constexpr const char* TAB_STYLE = "tab";

    TabBar();

    // New tabs; the first becomes selected (without telling the listeners).
    void setTabs(std::vector<Tab> tabs);
    const std::vector<Tab>& tabs() const { return _tabs; }
    const std::vector<ToggleButton*>& tabButtons() const { return _buttons; }

    int selectedIndex() const { return _selected; }  // -1 when there are no tabs
    const Tab* selectedTab() const;
    void setSelectedIndex(int index);

    void setGap(float gap);
    // Tab buttons are at least this wide and exactly this high.
    void setTabSize(float minWidth, float height);

    int addChangeListener(Listener fn);

  protected:
    Point measure() override;
    void layoutContent() override;

  private:
    void select(int index, bool notify);

    std::vector<Tab> _tabs;
    std::vector<ToggleButton*> _buttons;
    int _selected = -1;
    bool _updating = false;
    float _gap = 2;
    float _minTabWidth = 50, _tabHeight = 20;
    std::vector<std::pair<int, Listener>> _listeners;
    int _nextId = 1;
};

}  // namespace eng
