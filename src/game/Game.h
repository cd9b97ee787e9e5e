#pragma once

#include <cstdint>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/TouchEvent.h"
#include "engine/geom/Geom.h"
#include "engine/platform/FrameLoop.h"
#include "game/AimWidget.h"
#include "game/AnswerBaloon.h"
#include "game/Bullet.h"
#include "game/Crystals.h"
#include "game/Dwarf.h"
#include "game/IAnimatableElement.h"
#include "game/PointsPop.h"
#include "game/ThrowProbe.h"

class GameModel;
class HighScoresModel;
class PlayEnvironment;
class PlayerModel;
class UserSettingsModel;
struct RunMembers;

// The game area: the wall, the pickaxe, the dwarf, the balloon, the arrow and a touch surface,
// and the per-frame loop that plays a mission on them.
class Game : public eng::DisplayObjectContainer, public ThrowProbe {
  public:
    static constexpr int32_t STATUS_PLAYING = 1;
    static constexpr int32_t STATUS_WON = 2;
    static constexpr int32_t STATUS_LOST = 3;
    static constexpr float MIN_AIM_RISE = 20;
    static constexpr float ARROW_MARGIN = 35;
    static constexpr float DWARF_X = 129;
    static constexpr float DWARF_Y = 239;
    // Clear of the dwarf's helmet (at about 251).
    static constexpr float BALOON_Y = 221;
    static constexpr int32_t BONUS_PER_COUNT = 50;

    // Plays in the given run (the current one), on its models and play environment.
    explicit Game(RunMembers& run);
    ~Game() override;

    // The game area of the program (the one made last), or null.
    static Game* game();

    void init();
    void prepareMission();
    void startGame();
    void stopGame();
    void continueGame();

    // One display frame of play (the frame callback calls it).
    void gameLoop();

    int32_t status() const { return _status; }
    bool shooting() const { return _shooting; }
    bool running() const { return _frameCallback != 0; }
    bool takesTouches() const { return _mouseReact != nullptr && _mouseReact->touchable(); }
    int32_t loopCount() const { return _loopCount; }

    // The keyboard's way to the same aim and throw as a touch, taken exactly when a touch would
    // be. The point is relative to the arrow's origin.
    bool takesAim() const { return !_shooting && takesTouches(); }
    eng::Point aimPoint() const { return _touchPoint; }
    void aimAt(eng::Point point);
    void throwAtAim();
    eng::Point arrowPosition() const { return {_aimWidget->x(), _aimWidget->y()}; }
    // A throw from the arrow at angle, flown with the game's own rules but not played: the
    // items it would touch first. The pickaxe is back where it was afterwards.
    const std::vector<Item*>& firstContact(float angle) override;
    const std::vector<IAnimatableElement*>& runningAnimations() const { return _runningAnimations; }

    Crystals& crystals() { return *_crystals; }
    Bullet& bullet() { return *_bullet; }
    Dwarf& dwarf() { return *_dwarf; }
    AnswerBaloon& answerBaloon() { return *_answerBaloon; }
    // The points of the last right hit, shown where it broke the crystals.
    const PointsPop& pointsPop() const { return *_pointsPop; }
    AimWidget& aimWidget() { return *_aimWidget; }

  private:
    void onTouch(eng::TouchEvent& event);
    void aim(eng::Point point);
    void shoot();
    // The items near the pickaxe's line from where it is now, into route.
    void computeRoute(std::vector<Item*>& route);
    bool subStep();
    // Whether the pickaxe touches an item of route; if so, every item of route whose box
    // overlaps it goes into hits.
    bool findContact(const std::vector<Item*>& route, std::vector<Item*>& hits) const;
    // The same with the items' picture corners (CollisionObject::bitmapDataPos) given, for a
    // probe of many sub-steps in which only the pickaxe moves: each corner is worked out once.
    bool findContact(const std::vector<Item*>& route, const std::vector<eng::Point>& corners,
                     std::vector<Item*>& hits) const;
    static void cornersOf(const std::vector<Item*>& route, std::vector<eng::Point>& corners);
    // The middle of the items' centres, in this space.
    eng::Point centreOf(const std::vector<Item*>& items) const;
    // Turns the pickaxe back when it heads into a side wall; true when it did.
    bool bounceOffWalls();
    bool leftThroughTop() const;
    void prepareNextBullet();
    void askNextQuestion();
    void gameEnd(int32_t status);
    void gameCompleted();
    void gameLost();
    void setTouchSurface(bool on);

    GameModel* _gameModel;
    PlayerModel& _players;
    HighScoresModel& _scores;
    const UserSettingsModel& _settings;
    PlayEnvironment& _play;
    float _gameWidth = 321;
    eng::ColorRect* _mouseReact = nullptr;
    int _touch = -1;
    int32_t _loopCount = 0;
    int32_t _frameRate = 60;
    bool _shooting = false;
    // The wall is settling after a streak reward; the question comes when it is still.
    bool _settling = false;
    int32_t _status = 0;
    Crystals* _crystals = nullptr;
    Bullet* _bullet = nullptr;
    Dwarf* _dwarf = nullptr;
    AnswerBaloon* _answerBaloon = nullptr;
    PointsPop* _pointsPop = nullptr;
    AimWidget* _aimWidget = nullptr;
    eng::Point _touchPoint{0, -MIN_AIM_RISE};
    std::vector<Item*> _itemsOnRoute;
    std::vector<IAnimatableElement*> _runningAnimations;
    std::vector<Item*> _collisionObjects;
    std::vector<Item*> _explodeObjects;
    std::vector<Item*> _probeRoute;
    std::vector<Item*> _probeContact;
    std::vector<eng::Point> _probeCorners;
    eng::CallbackId _frameCallback = 0;
    bool _initialised = false;
};
