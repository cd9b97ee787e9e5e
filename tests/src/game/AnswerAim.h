#pragma once

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "game/Game.h"
#include "model/GameModel.h"

namespace playtest {

// A direction (degrees from straight up) along the field's sweep whose nearest crystal answers
// the current question, and that crystal.
struct AnswerAim {
    double degrees;
    Item* target;
};

inline std::optional<AnswerAim> findAnswerAim(Game& game) {
    GameModel& rules = GameModel::model();
    Crystals& field = game.crystals();
    const eng::Point start = game.arrowPosition();
    std::vector<Item*> route;
    for (int i = 0; i < 28; ++i) {
        const double theta = (-0.85 + 0.025 * i) * std::numbers::pi;
        field.getItemsOnRoute(start.x, start.y, float(std::cos(theta)), float(std::sin(theta)),
                              float(game.bullet().radius()), route);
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
        if (nearest && nearest->value() &&
            rules.subGame()->testAnswer(rules.question(), *nearest->value())) {
            return AnswerAim{theta * 180 / std::numbers::pi + 90, nearest};
        }
    }
    return std::nullopt;
}

}  // namespace playtest
