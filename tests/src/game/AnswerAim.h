#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "game/AimSearch.h"
#include "game/Game.h"
#include "model/GameModel.h"

namespace playtest {

// A direction (degrees from straight up) whose throw hits a crystal that answers the current
// question, and that crystal.
struct AnswerAim {
    double degrees;
    Item* target;
};

// Whether the item shows a value that answers the current question.
inline bool answersQuestion(const Item& item);

// The field's sweep found each shootable crystal by a trial throw; this takes the first one
// that answers and steadies the direction: the middle of the run of directions around the
// sweep's one (up to 3 degrees either side, a tenth of a degree apart) that reach it too.
inline std::optional<AnswerAim> findAnswerAim(Game& game) {
    Crystals& field = game.crystals();
    const auto& crystals = field.shootableCrystals();
    AimSearch search(game);
    constexpr float SPAN = float(3 * std::numbers::pi / 180);
    constexpr float STEP = float(0.1 * std::numbers::pi / 180);
    for (size_t i = 0; i < crystals.size(); ++i) {
        Item* item = crystals[i];
        const float angle = field.shootableAngles()[i];
        if (!answersQuestion(*item) || !search.reaches(angle, *item)) {
            continue;
        }
        const float steady =
            search.steadyAngle(*item, angle - SPAN, angle + SPAN, STEP).value_or(angle);
        return AnswerAim{steady * 180 / std::numbers::pi + 90, item};
    }
    return std::nullopt;
}

// Whether the item shows a value that answers the current question.
inline bool answersQuestion(const Item& item) {
    GameModel& rules = GameModel::model();
    return item.value() != nullptr && rules.subGame() != nullptr &&
           rules.subGame()->testAnswer(rules.question(), *item.value());
}

// A field point to throw towards to hit a crystal that answers: on the direction findAnswerAim
// finds, or, failing one, any shootable crystal that answers (a
// pupil who sees it but has no way to it).
inline std::optional<eng::Point> findAnswerTarget(Game& game) {
    Crystals& field = game.crystals();
    if (std::optional<AnswerAim> aim = findAnswerAim(game)) {
        // Near enough for the point to stay inside the play area in every direction.
        const eng::Point start = game.arrowPosition();
        const double reach = 100;
        const double theta = (aim->degrees - 90) * std::numbers::pi / 180;
        return eng::Point{float(start.x + std::cos(theta) * reach),
                          float(start.y + std::sin(theta) * reach)};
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
