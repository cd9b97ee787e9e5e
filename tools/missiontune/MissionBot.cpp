/*
 * Plays a mission the way a pupil of a given skill would. chooseThrow decides by chance whether to
 * mean the throw right, samples what each direction hits, picks a target that suits the intention
 * and returns the point to touch. throwEnded takes in how the throw went, which changes how the
 * next one is aimed. planThrow and its helpers read the directions and contacts that lookAtTheWall
 * stores, so that has to run first.
 */
#include "missiontune/MissionBot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/AimSearch.h"
#include "game/Game.h"
#include "model/GameModel.h"

namespace missiontune {

namespace {

// How far from the pickaxe's start a pupil releases the touch (inside the play area).
constexpr float TOUCH_REACH = 120;
// The directions a pupil tries, 1/250 pi (0.72 degrees) apart, from 18 degrees above the
// horizontal on one side to 18 degrees on the other.
constexpr float FINE_FIRST = float(-0.9 * std::numbers::pi);
constexpr float FINE_LAST = float(-0.1 * std::numbers::pi);
constexpr float FINE_STEP = float(0.004 * std::numbers::pi);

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
    lookAtTheWall();
    const std::optional<Plan> plan = planThrow(right);
    _lastTarget = plan ? plan->target : nullptr;
    // Without a plan the throw goes straight up: y grows downward, so -pi/2 points at the ceiling
    // and the touch lands 120 above the start.
    _lastAngle = plan ? plan->angle : float(-std::numbers::pi / 2);
    const eng::Point start = _game.arrowPosition();
    return {_game.x() + start.x + std::cos(_lastAngle) * TOUCH_REACH,
            _game.y() + start.y + std::sin(_lastAngle) * TOUCH_REACH};
}

void MissionBot::throwEnded(bool answeredRight) {
    // Counts throws in a row that were meant right but failed; a success or a throw meant wrong
    // sets it back to 0.
    _astray = _meantRight && !answeredRight ? _astray + 1 : 0;
}

void MissionBot::lookAtTheWall() {
    // The sweep spans 0.8 pi in steps of 0.004 pi, about 200 directions; the added one counts the
    // first.
    const int count = int(std::floor((FINE_LAST - FINE_FIRST) / FINE_STEP)) + 1;
    _directions.resize(size_t(count));
    _contacts.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        _directions[size_t(i)] = FINE_FIRST + FINE_STEP * float(i);
        _contacts[size_t(i)] = _game.firstContact(_directions[size_t(i)]);
    }
}

std::optional<MissionBot::Plan> MissionBot::planThrow(bool right) {
    GameModel& rules = GameModel::model();
    SubGame* topic = rules.subGame();
    const Crystals& field = _game.crystals();
    std::vector<const Item*> fitting, others, bombs;
    for (const Item* item : field.items()) {
        if (item == nullptr || field.fieldPosition(*item).y <= 0) {
            continue;
        }
        if (item->isBomb()) {
            bombs.push_back(item);
        } else if (item->value() != nullptr) {
            // Fitting means matching the intention: in a throw meant wrong, the wrong answers go
            // there and the right ones into others. Without a topic no item counts as right.
            const bool answers =
                topic != nullptr && topic->testAnswer(rules.question(), *item->value());
            (answers == right ? fitting : others).push_back(item);
        }
    }
    if (auto plan = aimAtOneOf(fitting)) {
        return plan;
    }
    // When no right answer is in reach, a bomb or a free line comes before hitting a wrong answer;
    // a throw meant wrong skips both.
    if (right) {
        if (auto plan = aimAtOneOf(bombs)) {
            return plan;
        }
        if (auto gap = throughAGap()) {
            return Plan{nullptr, *gap};
        }
    }
    if (auto plan = aimAtOneOf(others)) {
        return plan;
    }
    // Nothing in reach at all: along the direction the field's sweep gave a crystal.
    const auto& angles = field.shootableAngles();
    if (!angles.empty()) {
        return Plan{field.shootableCrystals().front(), angles.front()};
    }
    return std::nullopt;
}

std::optional<MissionBot::Plan> MissionBot::aimAtOneOf(std::vector<const Item*> targets) {
    // The shuffle keeps the choice from following the order of the field; targets that no
    // direction reaches are passed over.
    std::shuffle(targets.begin(), targets.end(), _rng);
    for (const Item* target : targets) {
        if (const auto angle = aimAt(*target)) {
            return Plan{target, *angle};
        }
    }
    return std::nullopt;
}

// The steady middle of the directions whose throws reach the target; after a throw meant right
// went astray, any one of them, as a pupil tries another line.
std::optional<float> MissionBot::aimAt(const Item& target) {
    _reaching.clear();
    for (size_t i = 0; i < _directions.size(); ++i) {
        const auto& contact = _contacts[i];
        // Items are matched by address, and a direction whose contact holds several of them can
        // serve more than one target.
        if (std::find(contact.begin(), contact.end(), &target) != contact.end()) {
            _reaching.push_back(_directions[i]);
        }
    }
    if (_reaching.empty()) {
        return std::nullopt;
    }
    if (_astray > 0) {
        std::uniform_int_distribution<size_t> pick(0, _reaching.size() - 1);
        return _reaching[pick(_rng)];
    }
    return AimSearch::widestRunMiddle(_reaching, FINE_STEP);
}

std::optional<float> MissionBot::throughAGap() {
    _reaching.clear();
    for (size_t i = 0; i < _directions.size(); ++i) {
        if (_contacts[i].empty()) {
            _reaching.push_back(_directions[i]);
        }
    }
    return AimSearch::widestRunMiddle(_reaching, FINE_STEP);
}

}  // namespace missiontune
