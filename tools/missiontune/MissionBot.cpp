#include "missiontune/MissionBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Game.h"
#include "model/GameModel.h"

namespace missiontune {

namespace {

// The field's sweep: 28 directions from -0.85 pi to -0.175 pi.
constexpr int SWEEP_STEPS = 28;
constexpr double SWEEP_FIRST = -0.85;
constexpr double SWEEP_STEP = 0.025;
// How far from the pickaxe's start a pupil releases the touch (inside the play area).
constexpr float TOUCH_REACH = 120;
// The finer search for a crystal no line of the sweep reaches first: 1/500 pi apart over the
// directions the aim allows.
constexpr int FINE_STEPS = 400;
constexpr double FINE_FIRST = -0.9;
constexpr double FINE_STEP = 0.002;

}  // namespace

std::vector<BotSkill> standardSkills() {
    return {{"always right", 1.0}, {"right 80 %", 0.8}, {"right 60 %", 0.6}};
}

MissionBot::MissionBot(Game& game, const BotSkill& skill, uint32_t seed)
    : _game(game), _skill(skill), _rng(seed) {}

double MissionBot::thinkingSeconds() {
    std::uniform_real_distribution<double> pace(_skill.thinkMinSeconds, _skill.thinkMaxSeconds);
    return pace(_rng);
}

eng::Point MissionBot::chooseThrow() {
    std::bernoulli_distribution knows(_skill.rightRate);
    const bool right = knows(_rng);
    _meantRight = right;
    const eng::Point start = _game.arrowPosition();
    float angle = float(-std::numbers::pi / 2);
    _lastTarget = chooseTarget(right);
    if (_lastTarget != nullptr) {
        angle = aimAngle(*_lastTarget);
    }
    _lastAngle = angle;
    return {_game.x() + start.x + std::cos(angle) * TOUCH_REACH,
            _game.y() + start.y + std::sin(angle) * TOUCH_REACH};
}

void MissionBot::throwEnded(bool answeredRight) {
    _astray = _meantRight && !answeredRight ? _astray + 1 : 0;
}

// A reachable crystal that answers the question (or, for a wrong answer, one that does not);
// failing that, any reachable crystal at all.
const Item* MissionBot::chooseTarget(bool right) {
    GameModel& rules = GameModel::model();
    SubGame* topic = rules.subGame();
    std::vector<const Item*> fitting, others;
    for (const Item* item : _game.crystals().shootableCrystals()) {
        if (item == nullptr || item->value() == nullptr) {
            continue;
        }
        const bool answers =
            topic != nullptr && topic->testAnswer(rules.question(), *item->value());
        (answers == right ? fitting : others).push_back(item);
    }
    const std::vector<const Item*>& pool = fitting.empty() ? others : fitting;
    if (pool.empty()) {
        return nullptr;
    }
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    return pool[pick(_rng)];
}

// Straight at the crystal when it is the first item on that line; otherwise the middle one of
// the sweep's directions that reach it first (off a side wall too).
float MissionBot::aimAngle(const Item& target) {
    const eng::Point start = _game.arrowPosition();
    const eng::Point p = _game.crystals().fieldPosition(target);
    const float direct = std::atan2(p.y - start.y, p.x - start.x);
    const bool straight = firstOnLine(start.x, start.y, direct) == &target;
    if (straight && _astray == 0) {
        return direct;
    }
    std::vector<float> angles = anglesReaching(target);
    if (straight) {
        angles.push_back(direct);
    }
    if (angles.empty()) {
        // Hidden from the field's coarse sweep (a crystal left behind obstacles): a pupil
        // tries the finer lines in between, straight or off a side wall.
        angles = anglesReaching(target, FINE_STEPS, FINE_FIRST, FINE_STEP);
    }
    if (angles.empty()) {
        return direct;
    }
    if (_astray == 0) {
        return angles[angles.size() / 2];
    }
    std::uniform_int_distribution<size_t> pick(0, angles.size() - 1);
    return angles[pick(_rng)];
}

const Item* MissionBot::firstOnLine(float x, float y, float angle) {
    Crystals& field = _game.crystals();
    field.getItemsOnRoute(x, y, std::cos(angle), std::sin(angle), float(_game.bullet().radius()),
                          _route);
    const Item* nearest = nullptr;
    float best = 0;
    const eng::Point start = _game.arrowPosition();
    for (const Item* item : _route) {
        const eng::Point q = field.fieldPosition(*item);
        const float d = std::hypot(q.x - start.x, q.y - start.y);
        if (nearest == nullptr || d < best) {
            nearest = item;
            best = d;
        }
    }
    return nearest;
}

std::vector<float> MissionBot::anglesReaching(const Item& target) {
    return anglesReaching(target, SWEEP_STEPS, SWEEP_FIRST, SWEEP_STEP);
}

std::vector<float> MissionBot::anglesReaching(const Item& target, int steps, double first,
                                              double step) {
    const eng::Point start = _game.arrowPosition();
    const float width = Crystals::WIDTH;
    std::vector<float> angles;
    for (int i = 0; i < steps; ++i) {
        const float theta = float((first + step * i) * std::numbers::pi);
        const Item* first = firstOnLine(start.x, start.y, theta);
        if (first == nullptr) {
            // Off the side wall the line heads for, as the pickaxe bounces.
            const float m = std::tan(theta);
            const float c = start.y - m * start.x;
            if (std::cos(theta) < 0) {
                first = firstOnLine(0, c, float(std::numbers::pi) - theta);
            } else {
                first = firstOnLine(width, m * width + c, float(-std::numbers::pi) - theta);
            }
        }
        if (first == &target) {
            angles.push_back(theta);
        }
    }
    return angles;
}

}  // namespace missiontune
