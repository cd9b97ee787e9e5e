#pragma once

#include <cmath>
#include <numbers>

#include "engine/platform/headless/HeadlessHost.h"
#include "game/Game.h"
#include "model/GameModel.h"

namespace playtest {

// A scripted pupil: looks along the directions the wall is swept in for the nearest crystal
// that answers the question, and throws that way (or, failing one, at any crystal that does).
class PlayPupil {
  public:
    PlayPupil(eng::HeadlessHost& host, Game& game) : _host(host), _game(game) {}

    // The field direction of a right answer, or false.
    bool findAim(eng::Point& aim) {
        GameModel& rules = GameModel::model();
        SubGame* topic = rules.subGame();
        Crystals& field = _game.crystals();
        const eng::Point start = _game.arrowPosition();
        std::vector<Item*> route;
        for (int i = 0; i < 28; ++i) {
            const float theta = float((-0.85 + 0.025 * i) * std::numbers::pi);
            field.getItemsOnRoute(start.x, start.y, std::cos(theta), std::sin(theta),
                                  float(_game.bullet().radius()), route);
            Item* nearest = nullptr;
            float best = 1e9f;
            for (Item* item : route) {
                const eng::Point p = field.fieldPosition(*item);
                const float d = std::hypot(p.x - start.x, p.y - start.y);
                if (d < best) {
                    best = d;
                    nearest = item;
                }
            }
            if (nearest != nullptr && nearest->value() != nullptr &&
                topic->testAnswer(rules.question(), *nearest->value())) {
                const eng::Point p = field.fieldPosition(*nearest);
                aim = {p.x, p.y};
                return true;
            }
        }
        for (Item* item : field.shootableCrystals()) {
            if (item->value() && topic->testAnswer(rules.question(), *item->value())) {
                aim = field.fieldPosition(*item);
                return true;
            }
        }
        return false;
    }

    // Throws towards a point of the game area (its coordinates).
    void throwAt(eng::Point field) {
        const eng::Point start = _game.arrowPosition();
        // Touch inside the area, on the line towards the point.
        const float dx = field.x - start.x, dy = field.y - start.y;
        const float k = std::min(1.0f, 200.0f / std::max(1.0f, std::hypot(dx, dy)));
        const eng::Point p{_game.x() + start.x + dx * k, _game.y() + start.y + dy * k};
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
