/*
 * Checks that a tab bar keeps a single tab selected, whether the choice comes from a touch or from
 * code, and reports real changes to its listener. Setting tabs selects the first one; an empty
 * list leaves no selection.
 */
#include "engine/controls/TabBar.h"

#include <gtest/gtest.h>

#include "tests/engine/controls/ControlTestKit.h"

namespace {

TEST(TabBarTest, OneTabSelectedAtATime) {
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    auto* bar = stage.addChild(std::make_unique<eng::TabBar>());
    bar->setTabSize(60, 20);
    bar->setGap(2);
    bar->setTabs({{"One", 1}, {"Two", 2}, {"Three", 3}});
    std::vector<int> chosen;
    bar->addChangeListener([&chosen](eng::TabBar& b) { chosen.push_back(b.selectedTab()->id); });
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_FLOAT_EQ(bar->width(), 3 * 60 + 2 * 2);
    // The second tab starts at 62, one tab of 60 plus a gap of 2.
    touch.tap(62 + 30, 10);  // "Two"
    EXPECT_EQ(bar->selectedIndex(), 1);
    touch.tap(62 + 30, 10);  // again: stays chosen, no change
    EXPECT_TRUE(bar->tabButtons()[1]->isSelected());
    bar->setSelectedIndex(2);
    bar->setSelectedIndex(7);  // out of range: ignored
    // These are tab ids, not indexes: index 1 has id 2 and index 2 has id 3.
    EXPECT_EQ(chosen, (std::vector<int>{2, 3}));
    int selected = 0;
    for (auto* b : bar->tabButtons())
        selected += b->isSelected();
    EXPECT_EQ(selected, 1);

    bar->setTabs({});
    EXPECT_EQ(bar->selectedIndex(), -1);
    EXPECT_EQ(bar->selectedTab(), nullptr);
    EXPECT_FLOAT_EQ(bar->width(), 0);
}

}  // namespace
