/*
 * Menu of classroom actions in two columns. init() creates the buttons and fixes their horizontal
 * places; show() decides which are visible and stacks them, so the heights are right only after it
 * has run. Apart from loading progress and going back, the actions go through the controller's
 * guarded() under a name.
 */
#include "views/ui/ClassroomScreen.h"

#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "util/Layout.h"

namespace {
constexpr float W = 190;
constexpr float H = 32;
constexpr float GAP = 6;
constexpr float BACK_W = 120;
}  // namespace

void ClassroomScreen::init() {
    _message = addChild(createNotice(STAGE_W - 40));
    _message->setX(20);
    _message->setY(46 + headDrop());
    // Makes a button whose press looks up the controller and passes it to the action; without a
    // controller the press does nothing.
    auto button = [this](const std::string& label, auto action) {
        eng::Button* b = addChild(createBigButton(label, W, H));
        b->addTriggeredListener([this, action](eng::Button&) {
            if (auto* c = screens()) {
                action(*c);
            }
        });
        return b;
    };
    using Files = UiScreensController::Files;
    // The pupil's "Load progress" heads the left column; the teacher's set, class list and PIN
    // are on the right, the teacher's actions on the whole device under "Load progress".
    _loadProgress = button(tr("Load progress"), [](auto& c) { c.files(Files::LOAD_PROGRESS); });
    // The string is the action's key for the controller, not a text for the user, so it is not
    // translated and must match what guarded() expects.
    _classServer = button(tr("Class server"), [](auto& c) { c.guarded("class_server"); });
    _deletePlayer = button(tr("Delete a player"), [](auto& c) { c.guarded("delete_player"); });
    _quit = button(tr("Quit"), [](auto& c) { c.guarded("quit"); });
    _openSet = button(tr("Open set"), [](auto& c) { c.guarded("open_set"); });
    _closeSet = button(tr("Close set"), [](auto& c) { c.guarded("close_set"); });
    _classList = button(tr("Class list"), [](auto& c) { c.guarded("class_list"); });
    _pin = button(tr("Teacher PIN"), [](auto& c) { c.guarded("set_pin"); });
    _back = addChild(createBigButton(tr("Back"), BACK_W, H - 2));
    _back->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->entryScreen();
        }
    });
    centerToNumberH(*_back, STAGE_W);
    _back->setY(STAGE_H - _back->height() - 8);
    // Two columns of 190 with 18 between them take 398 in all; the right one starts 208 after the
    // left.
    const float left = (STAGE_W - 2 * W - 3 * GAP) / 2;
    for (eng::Button* b : leftColumn()) {
        b->setX(left);
    }
    for (eng::Button* b : rightColumn()) {
        b->setX(left + W + 3 * GAP);
    }
}

// The order here is the order on the screen. Both lists read the button fields, so they are of use
// only once init() has created the buttons.
std::vector<eng::Button*> ClassroomScreen::leftColumn() const {
    return {_loadProgress, _classServer, _deletePlayer, _quit};
}

std::vector<eng::Button*> ClassroomScreen::rightColumn() const {
    return {_openSet, _closeSet, _classList, _pin};
}

void ClassroomScreen::show(const std::any& data) {
    const ClassroomModel& room = ClassroomModel::model();
    _message->setText(screens() != nullptr ? screens()->classroomMessage() : "");
    // Visibility has to be settled before the loop below, which gives places to visible buttons
    // only.
    _closeSet->setVisible(room.activeSet().has_value());
    _quit->setVisible(room.kiosk());
    for (const std::vector<eng::Button*>& column : {leftColumn(), rightColumn()}) {
        // Each column starts again at the top and moves down 38 (32 + 6) per visible button. With
        // "Close set" hidden, the right column stands at 76, 114 and 152, plus the head drop.
        float top = 76 + headDrop();
        for (eng::Button* b : column) {
            if (b->visible()) {
                b->setY(top);
                top += H + GAP;
            }
        }
    }
    ScreenView::show(data);
}
