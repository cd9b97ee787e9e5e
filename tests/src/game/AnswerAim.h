#pragma once

#include <algorithm>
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

// Whether the item shows a value that answers the current question.
inline bool answersQuestion(const Item& item) {
    GameModel& rules = GameModel::model();
    return item.value() != nullptr && rules.subGame() != nullptr &&
           rules.subGame()->testAnswer(rules.question(), *item.value());
}

// The field position of a crystal that answers: the one findAnswerAim finds or, failing one,
// any shootable crystal that answers (a pupil who sees it but has no straight way to it).
inline std::optional<eng::Point> findAnswerTarget(Game& game) {
    Crystals& field = game.crystals();
    if (std::optional<AnswerAim> aim = findAnswerAim(game)) {
        return field.fieldPosition(*aim->target);
    }
    for (Item* item : field.shootableCrystals()) {
        if (answersQuestion(*item)) {
            return field.fieldPosition(*item);
        }
    }
    return std::nullopt;
}

// The last shootable crystal from row 2 on that shows a wrong answer, or null.
inline Item* findWrongTarget(Game& game) {
    Item* wrong = nullptr;
    for (Item* item : game.crystals().shootableCrystals()) {
        if (item->value() != nullptr && !answersQuestion(*item) && item->row() >= 2) {
            wrong = item;
        }
    }
    return wrong;
}

// Where, in the game's own coordinates, a touch throws towards a field point: inside the play
// area, on the line from the arrow to the point.
inline eng::Point throwTouchPoint(Game& game, eng::Point field) {
    const eng::Point start = game.arrowPosition();
    const float dx = field.x - start.x, dy = field.y - start.y;
    const float k = std::min(1.0f, 200.0f / std::max(1.0f, std::hypot(dx, dy)));
    return {start.x + dx * k, start.y + dy * k};
}

}  // namespace playtest
