/*
 * Pages through the existing players with five fixed buttons. show fetches the list and redraw
 * fills the buttons for the current page; the arrows call redraw with a step. Each visible button
 * carries its player's entry, which its listener reads at the press to load that player.
 */
#include "views/ui/SelectUser.h"

#include <algorithm>

#include "general/Translator.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 2;
// As wide as the paging arrows at the sides allow, so that long names need less shrinking.
constexpr float ROW_W = 340;
}  // namespace

void SelectUser::init() {
    auto* column = addChild(std::make_unique<eng::DisplayObjectContainer>());
    for (int k = 0; k < PER_PAGE; ++k) {
        auto button = std::make_unique<DataButton>();
        button->addStyleName("small-yellow-border");
        button->addStyleName("bm-big");
        button->setSize(ROW_W, 30);
        DataButton* raw = column->addChild(std::move(button));
        raw->addTriggeredListener([this, raw](eng::Button&) {
            auto* c = screens();
            // The pointer form of any_cast gives null for a button whose data was cleared, so such
            // a button loads nobody.
            if (const auto* entry = std::any_cast<PlayerListEntry>(&raw->data()); entry && c) {
                c->loadUser(entry->name, true);
            }
        });
        _buttons.push_back(raw);
    }
    inNColumns(asDisplayObjects(_buttons), GAP, GAP, 1);
    centerToNumberH(*column, STAGE_W);
    // Taking 40 off the height puts the column 20 above the stage's middle, leaving more room for
    // what stands below it.
    centerToNumberV(*column, STAGE_H - 40);

    PageControls paging = addPageControls(*column, GAP, [this](int step) { redraw(step); });
    _left = paging.left;
    _right = paging.right;
    _pageLabel = paging.label;

    _cancel = addChild(createBigButton(tr("Cancel")));
    centerToNumberH(*_cancel, STAGE_W);
    outsideObjectBottom(*_cancel, *column, 30);
    _cancel->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->entryScreen();
        }
    });
}

void SelectUser::show(const std::any& data) {
    _players = PlayerModel::model().getPlayerList();
    // A step of 0 keeps the page of the last visit, or moves to the last page if the list has
    // become shorter.
    redraw(0);
    ScreenView::show(data);
}

void SelectUser::redraw(int change) {
    const int count = int(_players.size());
    // Rounds up: 11 players give (11 + 4) / 5 = 3 pages.
    const int pages = (count + PER_PAGE - 1) / PER_PAGE;
    // With no players, pages - 1 is -1; the max keeps the upper bound at 0, since std::clamp needs
    // bounds in order.
    _page = std::clamp(_page + change, 0, std::max(pages - 1, 0));
    for (int k = 0; k < PER_PAGE; ++k) {
        const int index = _page * PER_PAGE + k;
        DataButton* button = _buttons[size_t(k)];
        if (index < count) {
            button->setLabel(_players[size_t(index)].displayName);
            button->setData(_players[size_t(index)]);
            button->setVisible(true);
        } else {
            // Drops the player of the page shown before, so that a hidden button keeps no stale
            // entry.
            button->setData({});
            button->setVisible(false);
        }
    }
    // The names of a page at one size, that of the longest.
    std::vector<eng::Button*> shown;
    // Hidden buttons still have their old labels, which must not shrink the names on this page.
    for (DataButton* b : _buttons) {
        if (b->visible()) {
            shown.push_back(b);
        }
    }
    fitLabels(shown);
    // With 11 players the second page reads "2 / 3"; a single page gets no text.
    setPageText(count > PER_PAGE ? std::to_string(_page + 1) + " / " + std::to_string(pages) : "");
    _left->setVisible(_page > 0);
    _right->setVisible(_page < pages - 1);
}

void SelectUser::setPageText(const std::string& text) {
    _pageLabel->setText(text);
    // Centred again after each change, as the label's width may follow its text.
    centerToNumberH(*_pageLabel, STAGE_W);
}
