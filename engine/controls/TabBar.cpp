/*
 * Keeps a row of toggle buttons in step with one selected index. Presses and setSelectedIndex()
 * both go through select(), which sets the buttons under _updating so that their own listeners
 * ignore it, then tells the bar's listeners if the index changed. measure() sizes the buttons and
 * layoutContent() places them from left to right.
 */
#include "engine/controls/TabBar.h"

#include <algorithm>
#include <memory>

namespace eng {

TabBar::TabBar() {
    restyle();
}

void TabBar::setTabs(std::vector<Tab> tabs) {
    for (ToggleButton* b : _buttons)
        removeChild(b);
    _buttons.clear();
    _tabs = std::move(tabs);
    for (size_t i = 0; i < _tabs.size(); ++i) {
        auto button = std::make_unique<ToggleButton>(_tabs[i].label);
        button->addStyleName(TAB_STYLE);
        // A tab is chosen, never un-chosen, by a press.
        button->addChangeListener([this, i](Button& b) {
            if (_updating)
                return;
            // The button has already switched itself off here, so a press on the selected tab is
            // undone; _updating keeps that from re-entering this listener.
            if (!b.isSelected() && _selected == int(i)) {
                _updating = true;
                b.setSelected(true);
                _updating = false;
                return;
            }
            if (b.isSelected())
                select(int(i), true);
        });
        _buttons.push_back(addChild(std::move(button)));
    }
    _selected = -1;
    if (!_tabs.empty())
        select(0, false);
    invalidate();
}

const TabBar::Tab* TabBar::selectedTab() const {
    return _selected >= 0 ? &_tabs[size_t(_selected)] : nullptr;
}

void TabBar::setSelectedIndex(int index) {
    if (index < 0 || index >= int(_tabs.size()))
        return;
    select(index, true);
}

void TabBar::select(int index, bool notify) {
    bool changed = index != _selected;
    _selected = index;
    _updating = true;
    for (size_t i = 0; i < _buttons.size(); ++i)
        _buttons[i]->setSelected(int(i) == index);
    _updating = false;
    if (!changed || !notify)
        return;
    // The copy keeps the loop valid if a listener adds another; the life token ends it if one
    // destroys the bar.
    auto snapshot = _listeners;
    std::weak_ptr<void> life = lifeToken();
    for (auto& [id, fn] : snapshot) {
        if (life.expired())
            return;
        fn(*this);
    }
}

void TabBar::setGap(float gap) {
    _gap = gap;
    invalidate();
}

void TabBar::setTabSize(float minWidth, float height) {
    _minTabWidth = minWidth;
    _tabHeight = height;
    invalidate();
}

int TabBar::addChangeListener(Listener fn) {
    _listeners.emplace_back(_nextId, std::move(fn));
    return _nextId++;
}

Point TabBar::measure() {
    float w = 0;
    for (ToggleButton* b : _buttons) {
        // Drops the size set by the last pass, so each button is measured afresh. Natural widths
        // of 30 and 70 with a minimum of 50 and a gap of 2 give 50 + 70 + 2 = 122.
        b->clearExplicitWidth();
        b->clearExplicitHeight();
        b->setSize(std::max(_minTabWidth, b->controlWidth()), _tabHeight);
        w += b->controlWidth();
    }
    if (_buttons.size() > 1)
        w += _gap * float(_buttons.size() - 1);
    return {w, _buttons.empty() ? 0 : _tabHeight};
}

void TabBar::layoutContent() {
    measure();  // sizes the tab buttons, also when the bar's own size is explicit
    float x = 0;
    for (ToggleButton* b : _buttons) {
        b->setPosition(x, 0);
        x += b->controlWidth() + _gap;
    }
}

}  // namespace eng
