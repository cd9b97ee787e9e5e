/*
 * Opening menu whose buttons depend on the classroom and player models. init() creates all the
 * buttons and centres them across the stage; show() reads the models at each visit, sets labels
 * and visibility, and only then stacks the visible ones in the middle. Presses go to the screens
 * controller.
 */
#include "views/ui/EntryScreen.h"

#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 4;
constexpr float TODAY_W = 300;
}  // namespace

void EntryScreen::init() {
    // Created without a label, since the set's name is known only when the screen is shown.
    _today = addChild(createBigButton("", TODAY_W, 40));
    _load = addChild(createBigButton(tr("Load Player")));
    _add = addChild(createBigButton(tr("Add Player")));
    _classroom = addChild(createBigButton(tr("Classroom"), 84, 22));
    _message = addChild(createNotice(STAGE_W - 120, true));
    _today->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->playSet();
        }
    });
    _add->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->newUser();
        }
    });
    _load->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->loadUser();
        }
    });
    _classroom->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->classroom();
        }
    });
    centerToNumberH(*_today, STAGE_W);
    centerToNumberH(*_add, STAGE_W);
    centerToNumberH(*_load, STAGE_W);
    // Small, at the bottom under the column (the keys go down to it and back up).
    centerToNumberH(*_classroom, STAGE_W);
    _classroom->setY(STAGE_H - _classroom->height() - 8);
    // The message is 120 narrower than the stage, so 60 leaves equal margins.
    _message->setX(60);
    _message->setY(STAGE_H - 64);
}

void EntryScreen::show(const std::any& data) {
    const ClassroomModel& classroom = ClassroomModel::model();
    const bool names = classroom.classList().has_value();
    // A class list is enough to offer the choice of a name, even when no player is stored yet.
    const bool players = PlayerModel::model().hasUsers() || names;
    const bool set = classroom.activeSet().has_value();
    _load->setVisible(players);
    _add->setVisible(classroom.newPlayersAllowed());
    _load->setLabel(tr(names ? "Choose your name" : "Load Player"));
    _today->setVisible(set);
    // The set is optional and may be read only inside this check. Its name can be of any length
    // while the button stays 300 wide, so the label is fitted after it is set.
    if (set) {
        _today->setLabel(tr("Today: ") + classroom.activeSet()->name);
        fitLabel(*_today);
    }
    _message->setText(classroom.startMessage());
    // The visible buttons as one centred column, the set's first.
    std::vector<eng::Button*> column;
    // Left to run after the visibility above is settled; a hidden button takes no room in the
    // column.
    for (eng::Button* b : {_today, _load, _add}) {
        if (b->visible()) {
            column.push_back(b);
        }
    }
    float height = 0;
    for (eng::Button* b : column) {
        // The gap is added only from the second button on: one button of 40 gives 40, two of them
        // would give 84.
        height += b->height() + (height > 0 ? GAP : 0);
    }
    // Half of the remaining height goes above the column. With no visible button the height is 0
    // and nothing is placed.
    float top = (STAGE_H - height) / 2;
    for (eng::Button* b : column) {
        b->setY(top);
        top += b->height() + GAP;
    }
    ScreenView::show(data);
}
