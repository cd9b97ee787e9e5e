/*
 * Lets the player choose one or several levels of the current topic, with optional tabs and year
 * buttons. init makes the fixed parts and must run before show, which empties the screen through
 * clear and fills it again from the topic. Level and year buttons are reused between visits: a
 * button is owned by its group or row while shown and by a parked list otherwise. With single
 * choice a tap goes straight to the controller; with multiple choice changes gather in _chosen
 * until the play button sends them.
 */
#include "views/ui/SelectLevel.h"

#include <algorithm>

#include "general/Settings.h"
#include "general/Translator.h"
#include "model/GameModel.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/SubGame.h"
#include "util/Layout.h"
#include "util/TextHelpers.h"

namespace {
// With LEVEL_HEIGHT this gives a usual row pitch of 17, just above MIN_ROW_PITCH.
constexpr float GAP = 2;
constexpr float LEVEL_HEIGHT = 15;
// 24 window pixels at 640 x 480 (1.5 a unit), the smallest touch target a row may have.
constexpr float MIN_ROW_PITCH = 16;
constexpr float FULL_WIDTH = 440;
// Level buttons keep this margin to the stage's sides.
constexpr float SIDE_MARGIN = 5;
constexpr float PLAY_RIGHT = 15;
constexpr float PLAY_BOTTOM = 3;
constexpr float YEAR_GAP = 5;
constexpr float YEAR_W = 50;
constexpr float YEAR_H = 15;
constexpr float YEAR_REACH = 1.5f;
// Above the logo in the bottom left corner.
constexpr float YEAR_BOTTOM = 35;
constexpr float INSTRUCTION_TOP = 58;
constexpr float TABS_TOP = 74;
}  // namespace

// The smaller of an equal share of FULL_WIDTH and what the stage can hold. On a stage 400 wide,
// three columns would like 144.7 each but get (400 - 10 - 4) / 3 = 128.7.
float SelectLevel::levelButtonWidth(int columns) {
    float width = columns <= 1 ? FULL_WIDTH : FULL_WIDTH / float(columns) - GAP;
    // The whole set of columns stays on the stage.
    const int n = std::max(columns, 1);
    // n is at least 1, so a column count of 0 or less cannot divide by zero.
    const float fit = (STAGE_W - 2 * SIDE_MARGIN - GAP * float(n - 1)) / float(n);
    return std::min(width, fit);
}

void SelectLevel::init() {
    _instruction = addChild(std::make_unique<eng::Label>());
    _instruction->addStyleName("bm-big-center");
    _instruction->setWidth(STAGE_W);
    _instruction->setY(INSTRUCTION_TOP);

    _groupsHold = addChild(std::make_unique<eng::DisplayObjectContainer>());

    auto tabs = std::make_unique<eng::TabBar>();
    // _tabBar stays usable whether the bar is parked or on the screen, while _parkedTabBar owns it
    // only when it is parked. Topics without tabs leave it there.
    _tabBar = tabs.get();
    _tabBar->addChangeListener([this](eng::TabBar& bar) {
        if (const eng::TabBar::Tab* tab = bar.selectedTab()) {
            showTab(tab->id);
        }
    });
    _parkedTabBar = std::move(tabs);

    _yearLabel = addChild(std::make_unique<eng::Label>(tr(YEAR_TEXT)));
    _yearLabel->addStyleName("body");
    _yearLabel->addStyleName("center");
    _yearLabel->setWidth(STAGE_W);
    _yearRow = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _yearRow->setY(STAGE_H - YEAR_H - YEAR_BOTTOM);
    // Placed from the label's height, so it comes after the label's styles and width.
    _yearLabel->setY(_yearRow->y() - _yearLabel->height() - 1);

    _play = addChild(uiIcon("play_btn"));
    rightToNumber(*_play, STAGE_W, PLAY_RIGHT);
    bottomToNumber(*_play, STAGE_H, PLAY_BOTTOM);
    _play->addTriggeredListener([this](eng::Button&) { playPressed(); });
    clear();
    _play->setVisible(false);
}

// Null for a tab that has no group; find is used so that asking does not add an entry.
eng::DisplayObjectContainer* SelectLevel::group(int32_t tab) const {
    auto it = _groups.find(tab);
    return it == _groups.end() ? nullptr : it->second;
}

// Takes the buttons off the screen without destroying them, and forgets the levels shown and
// chosen. The groups remain, empty, for later topics.
void SelectLevel::clear() {
    for (size_t i = 0; i < _pool.size(); ++i) {
        if (eng::DisplayObjectContainer* g = _pool[i]->parent()) {
            // Back into its own slot: _pool[i] and _parkedLevels[i] stand for the same button, and
            // show relies on that. A button without a parent is parked already.
            _parkedLevels[i] = g->removeChild(_pool[i]);
        }
    }
    for (DataButton* b : _yearsShown) {
        _yearPool.push_back(_yearRow->removeChild(b));
    }
    _yearsShown.clear();
    _visible.clear();
    _levelOf.clear();
    _chosen.clear();
    _yearLabel->setVisible(false);
    if (_tabBar->parent() == this) {
        _parkedTabBar = removeChild(_tabBar);
    }
}

// Fills the screen for the current topic in a fixed order: buttons into groups, row height,
// columns, tabs, years. Without a topic it stays empty.
void SelectLevel::show(const std::any& data) {
    _topic = GameModel::model().subGame();
    // Resetting the reused toggles can raise change events; levelChanged ignores them until this
    // is false again.
    _resetting = true;
    clear();
    const bool multi = _topic && _topic->multiselectLevels();
    _instruction->setText(
        multi ? replaceAll(tr(INSTRUCTION), "##n", std::to_string(_topic->minSelect())) : "");
    _instruction->setVisible(multi);

    if (_topic) {
        const int columns = std::max(_topic->logic().levelMenuColumns(), 1);
        const float width = levelButtonWidth(columns);
        const auto& levels = _topic->levels();
        for (size_t i = 0; i < levels.size(); ++i) {
            const Level& level = *levels[i];
            // The pool grows when a topic has more levels than any before it. The listeners are
            // added once per button and read its level from data() when used, so the button can
            // serve another level later.
            if (i >= _pool.size()) {
                auto button = std::make_unique<DataButton>();
                button->addStyleName("level-toggle");
                DataButton* raw = button.get();
                _parkedLevels.push_back(std::move(button));
                raw->addChangeListener([this, raw](eng::Button&) { levelChanged(*raw); });
                raw->addTriggeredListener([this, raw](eng::Button&) { levelTapped(*raw); });
                _pool.push_back(raw);
            }
            // Makes the groups up to the level's tab, so a first level on tab 3 also creates 1 and
            // 2. A level with tab 0 goes into group 1.
            for (int32_t tab = 1; tab <= std::max(level.tab(), 1); ++tab) {
                if (!_groups.count(tab)) {
                    _groups[tab] =
                        _groupsHold->addChild(std::make_unique<eng::DisplayObjectContainer>());
                }
            }
            eng::DisplayObjectContainer* g = _groups[std::max(level.tab(), 1)];
            g->setVisible(true);
            DataButton* b = _pool[i];
            b->setSize(width, LEVEL_HEIGHT);
            _visible.push_back(b);
            _levelOf.push_back(&level);
            b->setLabel(" " + level.title() + " ");
            b->setData(level.id());
            b->setIsToggle(multi);
            b->setSelected(false);
            g->addChild(std::move(_parkedLevels[i]));
        }
        // One size for every objective of the topic, that of the longest title.
        fitLabels(std::vector<eng::Button*>(_visible.begin(), _visible.end()));
        // The rows end above the play button and the year row in the bottom corners: a long
        // list takes lower rows rather than running under them.
        const bool years = _topic->logic().yearButtons().has_value();
        // The rows must end above whichever starts higher, the play button or the years' label.
        const float bottom = std::min(_play->y(), years ? _yearLabel->y() : STAGE_H) - GAP;
        size_t mostRows = 0;
        for (auto& [tab, g] : _groups) {
            const size_t items = size_t(g->numChildren());
            // Rounded up: 7 buttons in 2 columns take 4 rows. The fullest group decides, so the
            // rows are equally high on every tab. Groups left empty count as 0 rows.
            mostRows = std::max(mostRows, (items + size_t(columns) - 1) / size_t(columns));
        }
        // A long list without tabs may start right under the instruction, so that its rows
        // keep a finger's height (their touch areas reach into the gaps between them).
        float groupsTop = GROUPS_TOP;
        if (mostRows > 0) {
            // n rows have n - 1 gaps, so one gap is added before dividing: 148 units for 10 rows
            // give 150 / 10 - 2 = 13. That pitch of 15 is below 16, so a list without tabs moves
            // up. With tabs it cannot, as the bar lies there.
            float fit = (bottom - groupsTop + GAP) / float(mostRows) - GAP;
            if (fit + GAP < MIN_ROW_PITCH && !_topic->logic().getTabs()) {
                groupsTop = std::min(GROUPS_TOP, _instruction->y() + _instruction->height() + 2);
                fit = (bottom - groupsTop + GAP) / float(mostRows) - GAP;
            }
            // On a touch screen a row is a finger's height where the screen has the room.
            const float wanted = std::max(LEVEL_HEIGHT, Settings::minTouchUnits - GAP);
            if (fit < LEVEL_HEIGHT || wanted > LEVEL_HEIGHT) {
                for (DataButton* b : _visible) {
                    b->setSize(width, std::min(fit, wanted));
                }
            }
        }
        for (DataButton* b : _visible) {
            // Half a gap for each button, so the touch areas of neighbours meet without
            // overlapping.
            b->setTouchReach(GAP / 2);
        }
        for (auto& [tab, g] : _groups) {
            std::vector<eng::DisplayObject*> items;
            for (int k = 0; k < g->numChildren(); ++k) {
                items.push_back(g->getChildAt(k));
            }
            g->setPosition(0, 0);
            inNColumns(items, GAP, GAP, columns);
            centerToNumberH(*g, STAGE_W);
            g->setY(groupsTop);
        }

        if (const auto& tabs = _topic->logic().getTabs()) {
            std::vector<eng::TabBar::Tab> content;
            for (const TabItem& t : *tabs) {
                content.push_back({tr("Tab") + " " + std::to_string(t.id), t.id});
            }
            _tabBar->setTabs(std::move(content));
            addChild(std::move(_parkedTabBar));
            centerToNumberH(*_tabBar, STAGE_W);
            _tabBar->setY(TABS_TOP);
            // Each visit starts on tab 1, and the other groups are hidden.
            showTab(1);
        }

        if (const auto& years = _topic->logic().yearButtons()) {
            float x = 0;
            for (int32_t year : *years) {
                DataButton* b = nullptr;
                // A reused year button keeps its style, size and listener, so just the label, data
                // and position are set below. The listener reads the year from data() for the same
                // reason.
                if (!_yearPool.empty()) {
                    b = static_cast<DataButton*>(_yearRow->addChild(std::move(_yearPool.back())));
                    _yearPool.pop_back();
                } else {
                    auto made = std::make_unique<DataButton>();
                    made->addStyleName("small-yellow-border");
                    made->addStyleName("body");
                    made->setSize(YEAR_W, YEAR_H);
                    // A finger's height: nothing else takes touches just above or below.
                    made->setTouchReach(YEAR_REACH);
                    b = _yearRow->addChild(std::move(made));
                    b->addTriggeredListener([this, b](eng::Button&) {
                        if (auto* y = std::any_cast<int32_t>(&b->data())) {
                            yearPressed(*y);
                        }
                    });
                }
                b->setLabel(tr("Year ") + std::to_string(year));
                b->setData(year);
                b->setPosition(x, 0);
                x += b->width() + YEAR_GAP;
                _yearsShown.push_back(b);
            }
            // Without the gap after the last button: three years take 3 * 50 + 2 * 5 = 160.
            const float rowWidth = x - YEAR_GAP;
            float left = (STAGE_W - rowWidth) / 2;
            // The row stays clear of the play button in the corner.
            const float limit = _play->x() - YEAR_GAP;
            if (left + rowWidth > limit) {
                // A row of 160 on a stage 400 wide would end at 280; with the limit at 270 it
                // moves from 120 to 110, though not past the side margin.
                left = std::max(SIDE_MARGIN, limit - rowWidth);
            }
            _yearRow->setX(left);
            _yearLabel->setVisible(true);
        }
    }
    _play->setVisible(false);
    _resetting = false;
    ScreenView::show(data);
}

// Handles topics with single choice; with multiple choice the same tap is dealt with by
// levelChanged.
void SelectLevel::levelTapped(DataButton& button) {
    if (_topic && !_topic->multiselectLevels()) {
        if (auto* id = std::any_cast<int32_t>(&button.data()); id && screens()) {
            screens()->selectLevel(std::vector<int32_t>{*id});
        }
    }
}

// Keeps _chosen in step with the toggles, oldest choice first and without duplicates, and shows
// the play button once minSelect is reached.
void SelectLevel::levelChanged(DataButton& button) {
    if (_resetting || !_topic || !_topic->multiselectLevels()) {
        return;
    }
    const auto* id = std::any_cast<int32_t>(&button.data());
    if (!id) {
        return;
    }
    auto it = std::find(_chosen.begin(), _chosen.end(), *id);
    if (button.isSelected() && it == _chosen.end()) {
        _chosen.push_back(*id);
    } else if (it != _chosen.end() && !button.isSelected()) {
        _chosen.erase(it);
    }
    // A maxSelect of 0 sets no limit. With a limit of 2 and 4, 7 chosen, adding 9 drops 4 and
    // leaves 7, 9.
    if (_topic->maxSelect() > 0 && int32_t(_chosen.size()) > _topic->maxSelect()) {
        const int32_t oldest = _chosen.front();
        // Removed from the list before its button is switched off: that can call this method
        // again, which then finds nothing to erase.
        _chosen.erase(_chosen.begin());
        for (DataButton* b : _visible) {
            if (const auto* bid = std::any_cast<int32_t>(&b->data()); bid && *bid == oldest) {
                b->setSelected(false);
            }
        }
    }
    _play->setVisible(int32_t(_chosen.size()) >= _topic->minSelect());
}

// Switches the year's levels on if any of them is off, otherwise all off: with two of three on,
// the first press selects the third and the next clears all three. Levels on hidden tabs are
// included. _chosen follows through levelChanged, so maxSelect still holds.
void SelectLevel::yearPressed(int32_t year) {
    if (!_topic || !_topic->multiselectLevels()) {
        return;
    }
    std::vector<DataButton*> ofYear;
    for (size_t i = 0; i < _visible.size(); ++i) {
        // _levelOf and _visible are filled together in show, so index i means the same level in
        // both.
        if (_levelOf[i]->hasYear(year)) {
            ofYear.push_back(_visible[i]);
        }
    }
    const bool anyOff =
        std::any_of(ofYear.begin(), ofYear.end(), [](DataButton* b) { return !b->isSelected(); });
    for (DataButton* b : ofYear) {
        b->setSelected(anyOff);
    }
}

// A number without a group hides all of them.
void SelectLevel::showTab(int32_t tab) {
    for (auto& [number, g] : _groups) {
        g->setVisible(number == tab);
    }
}

// Does not check the count itself, since the play button is visible only while enough levels are
// chosen.
void SelectLevel::playPressed() {
    if (screens()) {
        // A copy: the next show empties the screen's own list.
        screens()->selectLevel(std::vector<int32_t>(_chosen));
    }
}
