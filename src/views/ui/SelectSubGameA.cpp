/*
 * Shows saved games as toggle rows and offers actions on the selected one. Each of the five rows
 * is owned either by the holder, when listed, or by its own slot in _parked, and redraw moves it
 * between them. Row i stands for saved game i, so selectedIndex can go straight to the screens
 * controller. A tap runs through rowTapped, which leaves at most one row selected, to showActions,
 * which shows and places the buttons.
 */
#include "views/ui/SelectSubGameA.h"

#include "model/UserSettingsModel.h"

#include "engine/controls/PopUpManager.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {
constexpr float ROW_GAP = 5;
// Nearly the stage's width: a summary of many objectives needs the room.
constexpr float ROW_W = 405;
constexpr float BAR_GAP = 10;
constexpr float BUTTON_GAP = 5;
}  // namespace

void SelectSubGameA::init() {
    _holder = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _bar = addChild(std::make_unique<eng::DisplayObjectContainer>());
    for (int i = 0; i < MAX_GAMES; ++i) {
        auto row = std::make_unique<eng::ToggleButton>();
        row->addStyleName("small-toggle");
        row->setSize(ROW_W, 20);
        // Taken before the row is moved away. The pointer in _rows does not own the row, but stays
        // valid while ownership passes between _parked and the holder.
        eng::ToggleButton* raw = row.get();
        raw->addTriggeredListener([this, raw](eng::Button&) { rowTapped(raw); });
        _rows.push_back(raw);
        _parked.push_back(std::move(row));
    }
    _new = _bar->addChild(createBigButton(tr("Start New Game")));
    _load = _bar->addChild(createBigButton(tr("Load Game")));
    _delete = _bar->addChild(createBigButton(tr("delete Game")));
    _new->addTriggeredListener([this](eng::Button&) { startNew(); });
    _load->addTriggeredListener([this](eng::Button&) {
        int index = selectedIndex();
        if (index >= 0 && screens()) {
            screens()->selectSubGame(index);
        }
    });
    _delete->addTriggeredListener([this](eng::Button&) { askDelete(); });
    // Below the bar, apart from the three: the selected saved game's review.
    _review = addChild(createBigButton(tr("Review"), 100, 26));
    _review->setVisible(false);
    _saveProgress = addChild(createBigButton(tr("Save my progress"), 110, 22));
    _saveProgress->setPosition(STAGE_W - _saveProgress->width() - 6,
                               STAGE_H - _saveProgress->height() - 6);
    _saveProgress->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->files(UiScreensController::Files::SAVE_PROGRESS);
        }
    });
    _message = addChild(createNotice(STAGE_W - 140));
    _message->setPosition(20, STAGE_H - 56);
    _review->addTriggeredListener([this](eng::Button&) {
        int index = selectedIndex();
        if (index >= 0 && screens()) {
            screens()->review(index);
        }
    });
}

std::string SelectSubGameA::rowLabel(const std::string& topicName,
                                     const std::optional<std::vector<int32_t>>& levels) {
    std::string summary;
    // A missing list and an empty one read the same in the label.
    if (levels && !levels->empty()) {
        summary = tr("Levels: ");
        for (size_t i = 0; i < levels->size(); ++i) {
            summary += (i ? ", " : "") + std::to_string((*levels)[i]);
        }
    } else {
        summary = tr("No Level Selected");
    }
    return topicName + " (" + summary + ")";
}

void SelectSubGameA::show(const std::any& data) {
    // Each visit starts with no row selected and the action buttons hidden, because redraw clears
    // both.
    redraw();
    // Where the progress file was saved, or why not, after "Save my progress".
    _message->setText(screens() != nullptr ? screens()->takeSaveMessage() : "");
    ScreenView::show(data);
}

// The holder has only rows as children, so its child count is the number of games listed, at most
// five. startNew relies on this for its limit.
int SelectSubGameA::listedRows() const {
    return _holder->numChildren();
}

// Returns -1 when nothing is selected, which callers must test before using the index. Parked rows
// are scanned too; they do not count because redraw deselects every row.
int SelectSubGameA::selectedIndex() const {
    for (size_t i = 0; i < _rows.size(); ++i) {
        if (_rows[i]->isSelected()) {
            return int(i);
        }
    }
    return -1;
}

void SelectSubGameA::redraw() {
    for (size_t i = 0; i < _rows.size(); ++i) {
        // Rows already parked are skipped: their slot owns them, and overwriting it would destroy
        // a row that _rows still points to.
        if (_rows[i]->parent() == _holder) {
            _parked[i] = _holder->removeChild(_rows[i]);
        }
        _rows[i]->setSelected(false);
    }
    PlayerModel& player = PlayerModel::model();
    // The conditional yields a temporary vector, which the const reference keeps alive to the end
    // of the method. It is a copy, so later changes to the player's games do not show in it.
    const auto& games = player.hasSubGames() ? player.getSubgames() : std::vector<SavedGame>{};
    float y = 0;
    // The pool has five rows; more stored games (never made here) are not listed.
    for (size_t i = 0; i < games.size() && i < _rows.size(); ++i) {
        const SubGame* topic = AppModel::model().getSubgameById(games[i].subgameId);
        eng::ToggleButton* row = _rows[i];
        // A topic id that is not found gives an empty name, and the row is still listed, so the
        // indices keep matching the saved games.
        row->setLabel(rowLabel(topic ? topic->name() : std::string(), games[i].levels));
        row->setPosition(0, y);
        y += row->height() + ROW_GAP;
        // The slot is null while its row is listed; the next redraw fills it again.
        _holder->addChild(std::move(_parked[i]));
    }
    // The rows at one size, that of the longest summary.
    std::vector<eng::Button*> listed;
    for (size_t i = 0; i < games.size() && i < _rows.size(); ++i) {
        listed.push_back(_rows[i]);
    }
    fitLabels(listed);
    // With rows listed, the bar hangs below them; with none, it takes the middle of the stage
    // itself.
    if (_holder->numChildren() > 0) {
        centerToNumberH(*_holder, STAGE_W);
        centerToNumberV(*_holder, STAGE_H);
        _bar->setY(_holder->y() + _holder->height() + BAR_GAP);
    } else {
        centerToNumberV(*_bar, STAGE_H);
    }
    // Must come after the bar has its y, because the review button is placed from it.
    showActions(false);
}

// Works like a radio group, except that tapping the selected row again leaves none selected and
// hides the actions.
void SelectSubGameA::rowTapped(eng::ToggleButton* row) {
    // The row has flipped already: selected now means it was unselected before.
    for (eng::ToggleButton* other : _rows) {
        if (other != row) {
            other->setSelected(false);
        }
    }
    showActions(row->isSelected());
}

// Lays the bar out from the left, then centres it by the width in use. With buttons 80, 60 and 70
// wide, load goes to 85, delete to 150, and the width is 220. When the actions are hidden the
// width is that of the new button alone, so it sits in the centre.
void SelectSubGameA::showActions(bool shown) {
    _load->setVisible(shown);
    _delete->setVisible(shown);
    _new->setPosition(0, 0);
    if (shown) {
        _load->setPosition(_new->width() + BUTTON_GAP, 0);
        _delete->setPosition(_load->x() + _load->width() + BUTTON_GAP, 0);
    }
    float width = shown ? _delete->x() + _delete->width() : _new->width();
    _bar->setX((STAGE_W - width) / 2);
    _review->setVisible(shown && UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE));
    _review->setPosition((STAGE_W - _review->width()) / 2, _bar->y() + _new->height() + REVIEW_GAP);
}

void SelectSubGameA::startNew() {
    if (listedRows() >= MAX_GAMES) {
        openMessage(tr(LIMIT_MESSAGE), {tr("ok")}, nullptr);
        return;
    }
    if (auto* c = screens()) {
        c->newSubGame();
    }
}

void SelectSubGameA::askDelete() {
    // The answer arrives as a button index, so "yes" must stay first in the list.
    openMessage(tr(DELETE_QUESTION), {tr("yes"), tr("no")}, [this](int index) {
        if (index != 0) {
            return;
        }
        // The selection is read when the question is answered, not when it is asked.
        int selected = selectedIndex();
        if (selected >= 0 && screens()) {
            screens()->deleteSubGame(selected);
        }
        // Rebuilds the rows from the player model, so that row numbers match the games again, and
        // clears the selection.
        redraw();
    });
}

void SelectSubGameA::openMessage(const std::string& message, std::vector<std::string> buttons,
                                 std::function<void(int)> onClose) {
    _alert = eng::Alert::show(message, std::move(buttons),
                              [this, onClose](int index, const std::string&) {
                                  // Cleared before the handler runs, so that a handler opening
                                  // another message does not have its new pointer overwritten with
                                  // null. An empty handler, as startNew passes, is skipped.
                                  _alert = nullptr;
                                  if (onClose) {
                                      onClose(index);
                                  }
                              });
}
