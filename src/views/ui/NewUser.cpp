/*
 * Asks for a new player's name and passes it to the screen controller. Errors come back by another
 * way: the player model announces a change of "error", and afterChangeEvent shows the translated
 * message under the field. For that the view subscribes at the end of init and unsubscribes when
 * destroyed, so the model never calls a dead view.
 */
#include "views/ui/NewUser.h"

#include "general/Translator.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 2;
}  // namespace

NewUser::~NewUser() {
    PlayerModel::model().unsuscribe(this);
}

void NewUser::init() {
    _input = addChild(createInputText(190, 30));
    _input->setMaxChars(MAX_NAME_CHARS);
    _add = addChild(createBigButton(tr("Add Player"), 100, 30));
    _cancel = addChild(createBigButton(tr("Cancel"), 100, 30));
    _error = addChild(createFormErrorMessage(""));

    // Adds up field, buttons and both gaps, so the three are centred as one row.
    float rowWidth = _input->width() + GAP + _add->width() + GAP + _cancel->width();
    float left = (STAGE_W - rowWidth) / 2;
    _input->setX(left);
    _add->setX(left + _input->width() + GAP);
    _cancel->setX(_add->x() + _add->width() + GAP);
    for (eng::DisplayObject* o :
         {static_cast<eng::DisplayObject*>(_input), static_cast<eng::DisplayObject*>(_add),
          static_cast<eng::DisplayObject*>(_cancel)}) {
        centerToNumberV(*o, STAGE_H);
    }
    _error->setX(_input->x());
    outsideObjectBottom(*_error, *_input, 2);

    _add->addTriggeredListener([this](eng::Button&) { submit(); });
    // Enter in the name field is the same as "Add Player".
    submitOnEnter(*_input, *_add);
    _cancel->addTriggeredListener([this](eng::Button&) {
        _error->setText("");
        if (auto* c = screens()) {
            c->entryScreen();
        }
    });
    PlayerModel::model().suscribe(this);
}

void NewUser::submit() {
    // Cleared before the call, because an error raised during it would otherwise be wiped.
    _error->setText("");
    if (auto* c = screens()) {
        c->newUser(_input->text(), true);
    }
}

void NewUser::show(const std::any& data) {
    _input->setText("");
    _error->setText("");
    ScreenView::show(data);
    // Comes after the base class has shown the screen, so the focus goes to a visible field.
    _input->setFocus();
}

void NewUser::hide() {
    // The keyboard goes away with the screen.
    if (_input->hasFocus()) {
        _input->clearFocus();
    }
    ScreenView::hide();
}

void NewUser::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &PlayerModel::model() && key == "error") {
        _error->setText(tr(PlayerModel::model().errorMessage()));
    }
}
