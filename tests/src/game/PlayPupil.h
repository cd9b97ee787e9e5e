#pragma once

#include <optional>

#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "model/GameModel.h"
#include "src/game/AnswerAim.h"

namespace playtest {

// A scripted pupil: looks along the directions the wall is swept in for the nearest crystal
// that answers the question, and throws that way (or, failing one, at any crystal that does).
class PlayPupil {
  public:
    PlayPupil(eng::HeadlessHost& host, Game& game) : _host(host), _game(game) {}

    // The field direction of a right answer, or false.
    bool findAim(eng::Point& aim) {
        const std::optional<eng::Point> target = findAnswerTarget(_game);
        if (target) {
            aim = *target;
        }
        return target.has_value();
    }

    // Throws towards a point of the game area (its coordinates).
    void throwAt(eng::Point field) {
        const eng::Point touch = throwTouchPoint(_game, field);
        const eng::Point p{_game.x() + touch.x, _game.y() + touch.y};
        _host.deliverTouch(0, eng::TouchPhase::Began, p);
        _host.deliverTouch(0, eng::TouchPhase::Moved, p);
        _host.deliverTouch(0, eng::TouchPhase::Ended, p);
    }
    void throwUp() { throwAt({_game.arrowPosition().x, 0}); }

    bool waitForQuestion(int frames = 1200) {
        return _host.stepUntil([&] { return _game.takesTouches() || ended(); }, frames) && !ended();
    }
    static bool ended() {
        const int32_t s = GameModel::model().status();
        return s == GameModel::COMPLETE || s == GameModel::LOST;
    }

  private:
    eng::HeadlessHost& _host;
    Game& _game;
};

}  // namespace playtest
