/*
 * One list screen serving four tasks, chosen by the controller's files mode. show() turns players,
 * folders or found files into entries of a label and a value, and redraw() spreads them over six
 * reused buttons. A press sends the value to filePicked(), whatever the mode, so the controller
 * has to read it according to the same mode.
 */
#include "views/ui/FilesScreen.h"

#include <algorithm>

#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "model/FilePlaces.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 2;
constexpr float ROW_W = 340;
// Handed to the file search; 60 entries fill ten pages of six.
constexpr size_t MOST = 60;
}  // namespace

void FilesScreen::init() {
    _title = addChild(createNotice(STAGE_W - 40));
    _title->setPosition(20, 46 + headDrop());
    auto* column = addChild(std::make_unique<eng::DisplayObjectContainer>());
    for (int k = 0; k < PER_PAGE; ++k) {
        auto button = std::make_unique<DataButton>();
        button->addStyleName("small-yellow-border");
        button->addStyleName("bm-big");
        button->setSize(ROW_W, 28);
        DataButton* raw = column->addChild(std::move(button));
        // Takes the value the button holds when pressed, so paging needs no new listeners; a
        // button without a value does nothing.
        raw->addTriggeredListener([this, raw](eng::Button&) {
            auto* c = screens();
            if (const auto* path = std::any_cast<std::string>(&raw->data()); path && c) {
                c->filePicked(*path);
            }
        });
        _buttons.push_back(raw);
    }
    // The sizes are set before this, and the column is centred after it, when its width is known.
    inNColumns(asDisplayObjects(_buttons), GAP, GAP, 1);
    centerToNumberH(*column, STAGE_W);
    column->setY(70 + headDrop());
    PageControls paging = addPageControls(*column, GAP, [this](int step) { redraw(step); });
    _left = paging.left;
    _right = paging.right;
    _pageLabel = paging.label;
    _back = addChild(createBigButton(tr("Back"), 120, 30));
    centerToNumberH(*_back, STAGE_W);
    _back->setY(STAGE_H - 34);
    _back->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            // Saving progress goes back to the choice of sub-game; the other three modes go back
            // to the classroom.
            if (c->filesMode() == UiScreensController::Files::SAVE_PROGRESS) {
                c->selectSubGame();
            } else {
                c->classroom();
            }
        }
    });
}

void FilesScreen::show(const std::any& data) {
    using Files = UiScreensController::Files;
    // Asked anew at each visit, because the same screen serves all modes; without a controller it
    // falls back to loading progress.
    const Files mode = screens() != nullptr ? screens()->filesMode() : Files::LOAD_PROGRESS;
    const auto places = fileplaces::places(ClassroomModel::model().filesDir());
    // The entries of the last visit may belong to another mode.
    _entries.clear();
    if (mode == Files::DELETE_PLAYER) {
        const std::vector<PlayerListEntry> players = PlayerModel::model().getPlayerList();
        _title->setText(
            tr(players.empty() ? "No players on this device." : "Delete which player?"));
        for (const PlayerListEntry& p : players) {
            // Here the path field carries the player's name, not a path. The label prefers the
            // display name, but the value stays the stored name even when the two differ.
            _entries.push_back({p.displayName.empty() ? p.name : p.displayName, p.name});
        }
    } else if (mode == Files::SAVE_PROGRESS) {
        _title->setText(tr("Save my progress: where?"));
        for (const fileplaces::Place& place : places) {
            // The folder itself is the choice: its label is shown and its path is passed on.
            _entries.push_back({place.label, place.path});
        }
    } else {
        // Loading progress and opening a set differ only in the file ending searched for and the
        // texts.
        const bool sets = mode == Files::OPEN_SET;
        _title->setText(tr(sets ? "Open which set?" : "Load whose progress?"));
        for (const fileplaces::Found& found : fileplaces::filesEndingWith(
                 places, sets ? ".shardmine-set.json" : ".shardmine-progress.json", MOST)) {
            _entries.push_back({found.name, found.path});
        }
        // The title doubles as the help text when the search finds nothing.
        if (_entries.empty()) {
            _title->setText(
                tr(sets ? "No set found. Put the teacher's file (its name ends in "
                          ".shardmine-set.json) on the Desktop, in Documents or Downloads, or on "
                          "a USB stick."
                        : "No progress file found. Put it (its name ends in "
                          ".shardmine-progress.json) on the Desktop, in Documents or Downloads, "
                          "or on a USB stick."));
        }
    }
    // Starts at the first page, as the list has just been built anew and may be of another kind.
    _page = 0;
    redraw(0);
    ScreenView::show(data);
}

// Shows the page that lies the given number of steps away; 0 redraws the current one.
void FilesScreen::redraw(int change) {
    const int count = int(_entries.size());
    // Rounded up: 13 entries give (13 + 5) / 6 = 3 pages, the last with a single entry.
    const int pages = (count + PER_PAGE - 1) / PER_PAGE;
    // Steps beyond either end stay on the nearest page, and an empty list stays on page 0.
    _page = std::clamp(_page + change, 0, std::max(pages - 1, 0));
    std::vector<eng::Button*> shown;
    for (int k = 0; k < PER_PAGE; ++k) {
        const int index = _page * PER_PAGE + k;
        DataButton* button = _buttons[size_t(k)];
        button->setVisible(index < count);
        if (index < count) {
            button->setLabel(_entries[size_t(index)].label);
            button->setData(_entries[size_t(index)].path);
            shown.push_back(button);
        } else {
            // Clears the value left from a fuller page.
            button->setData({});
        }
    }
    // Only the buttons in use are fitted, after their labels are set.
    fitLabels(shown);
    _pageLabel->setText(count > PER_PAGE ? std::to_string(_page + 1) + " / " + std::to_string(pages)
                                         : "");
    centerToNumberH(*_pageLabel, STAGE_W);
    _left->setVisible(_page > 0);
    // For an empty list the right side is -1, so the arrow stays hidden.
    _right->setVisible(_page < pages - 1);
}
