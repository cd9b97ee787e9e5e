/*
 * Lets a teacher edit the class's names and lock the list to them. show() fills the field, the
 * lock and the message from the current state, and the buttons pass the work on to screens(), so
 * nothing is stored here. Edits that are not saved are replaced at the next show().
 */
#include "views/ui/ClassListScreen.h"

#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "util/Layout.h"

void ClassListScreen::init() {
    auto* title = addChild(createNotice(STAGE_W - 40));
    title->setText(tr("The class's first names or pseudonyms, separated by commas:"));
    title->setPosition(20, 46 + headDrop());
    _names = addChild(createInputText(STAGE_W - 30, 34));
    // The limit covers the whole field, separators included: twelve characters a name on average,
    // not for each one.
    _names->setMaxChars(int(classroom::ClassList::MAX_NAMES * 12));
    _names->setX(15);
    _names->setY(84 + headDrop());
    _message = addChild(createNotice(STAGE_W - 40, true));
    _message->setPosition(20, 122 + headDrop());
    auto lock = std::make_unique<eng::ToggleButton>(tr("Only these names (no new player)"));
    lock->addStyleName("small-toggle");
    lock->setSize(260, 26);
    _lock = addChild(std::move(lock));
    centerToNumberH(*_lock, STAGE_W);
    _lock->setY(150 + headDrop());
    _save = addChild(createBigButton(tr("Save"), 110, 30));
    _clear = addChild(createBigButton(tr("Clear list"), 110, 30));
    _back = addChild(createBigButton(tr("Back"), 110, 30));
    // Centres three buttons 110 wide with gaps of 8, hence the steps of 118 and 236.
    const float left = (STAGE_W - 3 * 110 - 2 * 8) / 2;
    _save->setX(left);
    _clear->setX(left + 118);
    _back->setX(left + 236);
    for (eng::Button* b : {_save, _clear, _back}) {
        b->setY(196 + headDrop());
    }
    _save->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->saveClassList(_names->text(), _lock->isSelected());
        }
    });
    submitOnEnter(*_names, *_save);
    _clear->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->clearClassList();
        }
    });
    _back->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->classroom();
        }
    });
}

void ClassListScreen::show(const std::any& data) {
    const auto& list = ClassroomModel::model().classList();
    std::string text;
    if (list) {
        // The separator goes before each name but the first, in the comma form the title asks for.
        for (const std::string& name : list->names) {
            text += (text.empty() ? "" : ", ") + name;
        }
    }
    _names->setText(text);
    // Without a stored list the lock shows as off.
    _lock->setSelected(list && list->locked);
    _message->setText(screens() != nullptr ? screens()->classroomMessage() : "");
    ScreenView::show(data);
    _names->setFocus();
}

void ClassListScreen::hide() {
    // Gives up the focus before hiding, so typing does not go on into a field out of sight.
    if (_names->hasFocus()) {
        _names->clearFocus();
    }
    ScreenView::hide();
}
