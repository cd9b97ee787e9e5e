#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/geom/Geom.h"

class Game;
class Item;

namespace missiontune {

// How a bot plays: how often it answers right, and how long it thinks before each throw of a
// timed mission (drawn evenly between the two bounds).
struct BotSkill {
    std::string name;
    double rightRate = 1.0;
    double thinkMinSeconds = 3;
    double thinkMaxSeconds = 6;
};

// The three skills of the tuning report.
std::vector<BotSkill> standardSkills();

// A pupil at the game area: reads the question, picks a crystal it can reach that answers it
// (or, when it gets the question wrong, one that does not) and works out a direction the
// pickaxe reaches it along, straight or off a side wall, by trying throws in its head. When no
// answering crystal can be reached it hits a bomb (which counts as right), and failing that
// throws through a gap out of the top (which leaves the streak alone).
class MissionBot {
  public:
    MissionBot(Game& game, const BotSkill& skill, uint32_t seed);

    // Seconds to think before the next throw.
    double thinkingSeconds();
    // The point of the stage to release the touch at for the next throw.
    eng::Point chooseThrow();
    // What the last throw came to: a throw meant right that went astray makes the bot try
    // another line next time, as a pupil would.
    void throwEnded(bool answeredRight);

    // The crystal the last throw was aimed at (null when none was) and its direction.
    const Item* lastTarget() const { return _lastTarget; }
    float lastAngle() const { return _lastAngle; }

  private:
    struct Plan {
        const Item* target;
        float angle;
    };
    // Throws every direction a pupil may try once, in the head, and keeps what each touches.
    void lookAtTheWall();
    std::optional<Plan> planThrow(bool right);
    std::optional<Plan> aimAtOneOf(std::vector<const Item*> targets);
    std::optional<float> aimAt(const Item& target);
    std::optional<float> throughAGap();

    std::vector<float> _directions;
    std::vector<std::vector<Item*>> _contacts;
    std::vector<float> _reaching;

    Game& _game;
    BotSkill _skill;
    std::mt19937 _rng;
    bool _meantRight = false;
    int _astray = 0;
    const Item* _lastTarget = nullptr;
    float _lastAngle = 0;
};

}  // namespace missiontune
