/*
 * Lists the topics for a new game as buttons in two columns, either the whole registry or the
 * topics of one group. Both lists are turned into entries and pass through list, which reuses
 * buttons from a pool. The data an entry puts on its button decides what pressed does: a group
 * pointer opens that group, BACK returns to the registry and any other id starts a game.
 */
#include "views/ui/SelectSubGameB.h"

#include "general/Translator.h"
#include "model/AppModel.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 2;
constexpr int COLUMNS = 2;
}  // namespace

void SelectSubGameB::init() {
    _holder = addChild(std::make_unique<eng::DisplayObjectContainer>());
    listRegistry();
}

void SelectSubGameB::listRegistry() {
    std::vector<Entry> entries;
    for (const AppModel::Entry& e : AppModel::model().subGames()) {
        if (e.group) {
            // Stored as a SubGameGroup*, the exact type that pressed asks for; any_cast does not
            // convert between pointer types.
            entries.push_back({e.group->name(), e.group.get()});
        } else if (e.subGame) {
            entries.push_back({e.subGame->name(), e.subGame->getData()});
        }
    }
    list(entries, false);
}

void SelectSubGameB::listGroup(SubGameGroup& group) {
    std::vector<Entry> entries;
    for (SubGame* topic : group.subGames()) {
        entries.push_back({topic->name(), topic->getData()});
    }
    list(entries, true);
}

DataButton* SelectSubGameB::takeButton() {
    if (!_pool.empty()) {
        auto node = std::move(_pool.back());
        _pool.pop_back();
        // Only DataButtons enter the pool, which the cast relies on. A reused button already has
        // its listener, and adding one here would make a press count twice.
        return static_cast<DataButton*>(_holder->addChild(std::move(node)));
    }
    auto button = std::make_unique<DataButton>();
    button->addStyleName("small-yellow-border");
    button->addStyleName("body");
    button->setSize(200, 30);
    DataButton* raw = _holder->addChild(std::move(button));
    raw->addTriggeredListener([this, raw](eng::Button&) { pressed(*raw); });
    return raw;
}

void SelectSubGameB::list(const std::vector<Entry>& entries, bool withBack) {
    // This can run inside the listener of one of these buttons. Moving them to the pool keeps the
    // pressed button alive, where destroying them would not.
    for (DataButton* b : _shown) {
        _pool.push_back(_holder->removeChild(b));
    }
    _shown.clear();
    for (const Entry& e : entries) {
        DataButton* b = takeButton();
        b->setLabel(" " + e.name + " ");
        b->setData(e.data);
        _shown.push_back(b);
    }
    if (withBack) {
        DataButton* b = takeButton();
        b->setLabel(" Back ");
        b->setData(BACK);
        _shown.push_back(b);
    }
    // The names at one size, that of the longest.
    fitLabels(std::vector<eng::Button*>(_shown.begin(), _shown.end()));
    _holder->setPosition(0, 0);
    inNColumns(asDisplayObjects(_shown), GAP, GAP, COLUMNS);
    centerToNumberH(*_holder, STAGE_W);
    centerToNumberV(*_holder, STAGE_H);
}

void SelectSubGameB::pressed(DataButton& button) {
    if (auto* group = std::any_cast<SubGameGroup*>(&button.data())) {
        // Passes the group itself, not the button's data, which list overwrites when it reuses the
        // button.
        listGroup(**group);
    } else if (auto* id = std::any_cast<int32_t>(&button.data())) {
        if (*id == BACK) {
            listRegistry();
        } else if (auto* c = screens()) {
            c->newSubGame(*id);
        }
    }
}
