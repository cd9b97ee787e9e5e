/*
 * Finds things in the display tree, touches them through the host and plays missions with the
 * aiming helpers. Searches go through walk(), and touches are turned from stage units into window
 * pixels before they are delivered. Playing alternates between waitForTurn(), which steps frames
 * until the game takes touches, and one throw, which steps none itself. The throwing methods need
 * a game to be up, while game() and waitForTurn() cope with there being none.
 */
#include "support/Pupil.h"

#include <optional>
#include <sstream>
#include <typeinfo>

#include "controller/GameController.h"
#include "controller/UiScreensController.h"
#include "engine/display/Stage.h"
#include "engine/platform/Keys.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "src/game/AnswerAim.h"
#include "support/GameSession.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/components/MissionButton.h"

namespace e2e {

namespace {

// Strips spaces only, not tabs or line breaks. For "  Play " the first letter is at 2 and the last
// at 5, so 5 - 2 + 1 = 4 characters are kept; a text of spaces alone gives an empty one.
std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return "";
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

void Pupil::walk(const std::function<void(eng::DisplayObject&)>& visit) const {
    // A parent is visited before its children, and a hidden node ends the descent, so a visible
    // child of a hidden container is not reported. The lambda is held in a std::function so that
    // it can call itself.
    std::function<void(eng::DisplayObject&)> go = [&](eng::DisplayObject& node) {
        if (!node.visible()) {
            return;
        }
        visit(node);
        if (auto* c = dynamic_cast<eng::DisplayObjectContainer*>(&node)) {
            for (eng::DisplayObject* child : c->children()) {
                go(*child);
            }
        }
    };
    go(_session.host().stage());
}

eng::Button* Pupil::button(const std::string& label) const {
    eng::Button* found = nullptr;
    walk([&](eng::DisplayObject& node) {
        if (auto* b = dynamic_cast<eng::Button*>(&node); b && trimmed(b->label()) == label) {
            // A later match replaces an earlier one, which leaves the button drawn last, the one
            // on top, when two share a label.
            found = b;
        }
    });
    return found;
}

std::vector<std::string> Pupil::buttonLabels() const {
    std::vector<std::string> labels;
    for (eng::Button* b : shown<eng::Button>()) {
        if (!b->label().empty()) {
            // Labels are listed untrimmed, so a message shows stray blanks that button() would
            // ignore.
            labels.push_back(b->label());
        }
    }
    return labels;
}

eng::Point Pupil::toWindow(eng::Point stage) const {
    return _session.host().stage().viewportMatrix().transform(stage);
}

bool Pupil::tap(const eng::DisplayObject& target) {
    eng::Stage& stage = _session.host().stage();
    // Bounds are taken in stage units, the same units the hit test uses. A box at (100, 40) of
    // size 60 x 20 is touched at (130, 50).
    const eng::Rect b = target.getBounds(&stage);
    const eng::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    eng::DisplayObject* hit = stage.hitTestStage(centre);
    bool onTarget = false;
    // The hit may be a part inside the target, such as a button's label, so its parents are
    // searched as well. With nothing hit the loop does not run and the tap is refused.
    for (eng::DisplayObject* n = hit; n != nullptr; n = n->parent()) {
        onTarget = onTarget || n == &target;
    }
    if (!onTarget) {
        std::ostringstream message;
        message << "'" << target.name() << "' is not what is drawn at (" << centre.x << ", "
                << centre.y << "): " << (hit ? typeid(*hit).name() : "nothing");
        lastError = message.str();
        return false;
    }
    const eng::Point px = toWindow(centre);
    eng::HeadlessHost& host = _session.host();
    // Press and release fall in separate frames, and the second step lets the program act on the
    // release before the caller looks at the screen again.
    host.deliverTouch(0, eng::TouchPhase::Began, px);
    host.step(1);
    host.deliverTouch(0, eng::TouchPhase::Ended, px);
    host.step(1);
    return true;
}

bool Pupil::tap(const std::string& label) {
    eng::Button* b = button(label);
    if (b == nullptr) {
        std::ostringstream message;
        message << "no button \"" << label << "\" on the screen; shown:";
        for (const std::string& l : buttonLabels()) {
            message << " \"" << l << "\"";
        }
        lastError = message.str();
        return false;
    }
    return tap(*b);
}

void Pupil::type(const std::string& text) {
    _session.host().deliverText(text);
    _session.host().step(1);
}

void Pupil::pressEnter() {
    _session.host().deliverKey(eng::Key::Enter, eng::KeyMods{});
    _session.host().step(1);
}

// Each step relies on the screen the one before it opened, so the order is fixed and the first
// failure ends the run. Where a tap fails, tap() has already set lastError; the other failures set
// it here.
bool Pupil::startFirstMission(const std::string& player, const std::string& topic) {
    if (!tap("Add Player")) {
        return false;
    }
    type(player);
    _session.host().step(60);
    // The name form's own confirming button has the same label as the one that opened the form, so
    // the same text is tapped twice.
    if (!tap("Add Player") || !tap(topic)) {
        return false;
    }
    // The view is fetched after the topic was tapped; a missing view or one of another type gives
    // null and is reported like an empty list.
    auto* levels =
        dynamic_cast<SelectLevel*>(UiScreensController::instance()->getView("select_level"));
    if (levels == nullptr || levels->yearButtons().empty()) {
        lastError = "no year groups to choose on the objectives screen";
        return false;
    }
    if (!tap(*levels->yearButtons().front()) || !tap(levels->playButton()) || !tap("easy") ||
        !tap("Play")) {
        return false;
    }
    auto* missions =
        dynamic_cast<SelectMission*>(UiScreensController::instance()->getView("select_mission"));
    if (missions == nullptr || missions->tiles().empty()) {
        lastError = "no missions to choose";
        return false;
    }
    if (!tap(missions->tiles()[0]->button())) {
        return false;
    }
    if (!waitForMissionStart()) {
        lastError = "the first mission did not start";
        return false;
    }
    return true;
}

GameController* Pupil::gameLayer() const {
    return dynamic_cast<GameController*>(AppModel::model().game());
}

Game* Pupil::game() const {
    GameController* layer = gameLayer();
    return layer != nullptr ? &layer->game() : nullptr;
}

bool Pupil::missionEnded() {
    const int32_t s = GameModel::model().status();
    return s == GameModel::COMPLETE || s == GameModel::LOST;
}

bool Pupil::waitForMissionStart(int frames) {
    return _session.host().stepUntil([] { return GameModel::model().status() == GameModel::START; },
                                     frames);
}

bool Pupil::waitForTurn(int frames) {
    Game* g = game();
    // The wait ends on either event, so the last check tells them apart: true means a throw can be
    // made now. No game, a timeout or an ended mission all give false.
    return g != nullptr &&
           _session.host().stepUntil([&] { return g->takesTouches() || missionEnded(); }, frames) &&
           !missionEnded();
}

void Pupil::throwAt(eng::Point field) {
    Game& g = *game();
    // The aim passes through three spaces: the helper turns the field point into a touch point in
    // the game's own units, localToGlobal makes that stage units, and toWindow makes it pixels.
    const eng::Point px = toWindow(g.localToGlobal(playtest::throwTouchPoint(g, field)));
    eng::HeadlessHost& host = _session.host();
    host.deliverTouch(0, eng::TouchPhase::Began, px);
    host.deliverTouch(0, eng::TouchPhase::Moved, px);
    host.deliverTouch(0, eng::TouchPhase::Ended, px);
    // Counted here because every kind of throw ends in this method; the limits in playToWin() and
    // playToLose() depend on it.
    ++_throws;
}

void Pupil::throwUp() {
    // Aims at height 0 directly in line with the arrow, which makes the throw go straight.
    throwAt({game()->arrowPosition().x, 0});
}

bool Pupil::throwRight() {
    if (std::optional<eng::Point> target = playtest::findAnswerTarget(*game())) {
        throwAt(*target);
        return true;
    }
    // Something is thrown even without a target, so the turn is used up and the calling loop still
    // moves towards its limit.
    throwUp();
    return false;
}

void Pupil::throwWrong() {
    Game& g = *game();
    // Without a wrong crystal to aim at, the throw goes straight up, which is not certain to miss.
    if (Item* wrong = playtest::findWrongTarget(g)) {
        throwAt(g.crystals().fieldPosition(*wrong));
    } else {
        throwUp();
    }
}

bool Pupil::playToWin(int maxThrows) {
    _throws = 0;
    // Up to 1200 frames are allowed for each turn. The loop also ends when the mission is over or
    // no turn comes in that time.
    while (_throws < maxThrows && waitForTurn(1200)) {
        throwRight();
    }
    // The last throw may still be in flight when the loop ends, so the mission gets 900 more
    // frames to finish. True means that it ended, whether won or lost.
    return _session.host().stepUntil(missionEnded, 900);
}

// Returns true once the mission has ended, even if stray throws won it. The final wait is 60 * 200
// = 12,000 frames, or 200 seconds at 60 frames a second.
bool Pupil::playToLose(int maxThrows) {
    _throws = 0;
    while (_throws < maxThrows && waitForTurn(1200)) {
        throwWrong();
    }
    // A clock runs out by itself: up to a mission's longest time.
    return _session.host().stepUntil(missionEnded, 60 * 200);
}

}  // namespace e2e
