#include "views/ui/ClassroomScreen.h"

#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "util/Layout.h"

namespace {
constexpr float W = 190;
constexpr float H = 32;
constexpr float GAP = 6;
}  // namespace

void ClassroomScreen::init() {
    _message = addChild(createNotice(STAGE_W - 40));
    _message->setX(20);
    _message->setY(46 + headDrop());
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
    // The pupil's on the left, the teacher's on the right.
    _loadProgress = button(tr("Load progress"), [](auto& c) { c.files(Files::LOAD_PROGRESS); });
    _back = button(tr("Back"), [](auto& c) { c.entryScreen(); });
    _openSet = button(tr("Open set"), [](auto& c) { c.guarded("open_set"); });
    _closeSet = button(tr("Close set"), [](auto& c) { c.guarded("close_set"); });
    _classList = button(tr("Class list"), [](auto& c) { c.guarded("class_list"); });
    _pin = button(tr("Teacher PIN"), [](auto& c) { c.guarded("set_pin"); });
    _classServer = button(tr("Class server"), [](auto& c) { c.guarded("class_server"); });
    _deletePlayer = button(tr("Delete a player"), [](auto& c) { c.guarded("delete_player"); });
    _quit = button(tr("Quit"), [](auto& c) { c.guarded("quit"); });
    const float left = (STAGE_W - 2 * W - 3 * GAP) / 2;
    _loadProgress->setX(left);
    _back->setX(left);
    for (eng::Button* b : {_openSet, _closeSet, _classList, _pin, _classServer, _deletePlayer, _quit}) {
        b->setX(left + W + 3 * GAP);
    }
}

void ClassroomScreen::show(const std::any& data) {
    const ClassroomModel& room = ClassroomModel::model();
    _message->setText(screens() != nullptr ? screens()->classroomMessage() : "");
    _closeSet->setVisible(room.activeSet().has_value());
    _quit->setVisible(room.kiosk());
    float top = 76 + headDrop();
    for (eng::Button* b : {_openSet, _closeSet, _classList, _pin, _classServer, _deletePlayer, _quit}) {
        if (b->visible()) {
            b->setY(top);
            top += H + GAP;
        }
    }
    _loadProgress->setY(76 + headDrop());
    _back->setY(top - H - GAP);
    ScreenView::show(data);
}
