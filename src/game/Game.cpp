/*
 * Runs a mission as a cycle of question, throw and result, driven by one callback per frame. While
 * the running list holds animations, a frame only advances those; once it is empty, the status and
 * flags decide what follows: the end, a question or the next pickaxe. In other frames the pickaxe
 * flies in sub-steps until it hits or leaves through the top. The wall asks firstContact what a
 * throw would touch, and that uses the real pickaxe with the same contact and bounce rules as the
 * flight. prepareMission has to come before startGame.
 */
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/Host.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionRecord.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

Game::Game(RunMembers& run)
    : _gameModel(&runMember(run.game, "Game")),
      _players(runMember(run.players, "Game")),
      _scores(runMember(run.highScores, "Game")),
      _settings(runMember(run.userSettings, "Game")),
      _play(runMember(run.play, "Game")) {
    run.playing = this;
    _crystals = addChild(std::make_unique<Crystals>());
    _bullet = addChild(std::make_unique<Bullet>());
}

Game::~Game() {
    stopGame();
    // The run current now: the area may be taken down after the run it was made in.
    RunMembers* run = currentRunIfAny();
    // Cleared only if it still points here, so that a newer area's registration is left alone.
    if (run && run->playing == this) {
        run->playing = nullptr;
    }
}

Game* Game::game() {
    RunMembers* run = currentRunIfAny();
    return run ? run->playing : nullptr;
}

void Game::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    _play.useAssets();
    // At least 1, because gameLoop takes the loop count modulo this to count seconds.
    _frameRate = std::max(1, _play.frameRate);
    _gameWidth = float(_gameModel->rightWallX() - _gameModel->leftWallX());
    setPosition(float(_gameModel->leftWallX()), float(_gameModel->ceilY()));

    const float areaHeight = float(Settings::getHeight() - _gameModel->ceilY());
    auto surface = std::make_unique<eng::ColorRect>(_gameWidth, areaHeight);
    surface->setAlpha(0.01f);
    _dwarf = addChild(std::make_unique<Dwarf>());
    _dwarf->setPosition(DWARF_X, DWARF_Y);
    _answerBaloon = addChild(BaseView::create<AnswerBaloon>());
    _answerBaloon->setY(BALOON_Y);
    _answerBaloon->setAreaWidth(_gameWidth);
    _aimWidget = addChild(std::make_unique<AimWidget>());
    _pointsPop = addChild(std::make_unique<PointsPop>());
    _mouseReact = addChild(std::move(surface));
    setTouchSurface(false);

    _crystals->init();
    _crystals->setThrowProbe(this);
    _bullet->init();
    _bullet->reset();
    _aimWidget->init();
    _aimWidget->setPosition(_gameWidth / 2, areaHeight - ARROW_MARGIN);
    _bullet->setPosition(_aimWidget->x(), _aimWidget->y());
    _mouseReact->addTouchListener([this](eng::TouchEvent& event) { onTouch(event); });
}

void Game::setTouchSurface(bool on) {
    _mouseReact->setTouchable(on);
}

// The order matters: the model starts the mission, the topic then supplies the values, and
// startMission lays the pattern with them. Leftover animations are reset first so that none runs
// on into the new mission.
void Game::prepareMission() {
    if (!_runningAnimations.empty()) {
        for (IAnimatableElement* element : _runningAnimations) {
            element->resetAnimation();
        }
        _runningAnimations.clear();
    }
    _shooting = false;
    _settling = false;
    _pointsPop->stop();
    setTouchSurface(false);
    _aimWidget->setVisible(false);
    _bullet->reset();
    _bullet->setPosition(_aimWidget->x(), _aimWidget->y());

    PlayerModel& player = _players;
    _gameModel->startGame(player.getDifficutly());
    if (SubGame* topic = _gameModel->subGame()) {
        topic->getPossibleAnswers(_crystals->possibleValues(), _gameModel->getNumberCount());
    } else {
        _crystals->possibleValues().clear();
    }
    _crystals->startMission();
    _dwarf->reset();
    _status = 0;
}

void Game::startGame() {
    _status = STATUS_PLAYING;
    _loopCount = 0;
    // The wall runs first, so a ceiling move ends before the emptied list leads to
    // prepareNextBullet and the first question.
    _runningAnimations.push_back(_crystals);
    _players.setLastMissionPlayed(_gameModel->missionId());
    continueGame();
}

void Game::stopGame() {
    if (_frameCallback != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->removeFrameCallback(_frameCallback);
        }
        _frameCallback = 0;
    }
}

void Game::continueGame() {
    eng::Host* host = currentHostIfAny();
    // A callback already in place is kept, since a second one would run the loop twice a frame.
    if (_frameCallback != 0 || host == nullptr) {
        return;
    }
    _frameCallback = host->addFrameCallback([this] { gameLoop(); });
}

void Game::onTouch(eng::TouchEvent& event) {
    if (_shooting || !takesTouches()) {
        return;
    }
    const eng::Point local = event.getLocation(this);
    const eng::Point point{local.x - _aimWidget->x(), local.y - _aimWidget->y()};
    switch (event.phase()) {
        case eng::TouchPhase::Began:
        case eng::TouchPhase::Moved:
            _touch = event.touchId();
            aim(point);
            break;
        case eng::TouchPhase::Ended:
            aim(point);
            shoot();
            _touch = -1;
            break;
        default:
            break;
    }
}

// Keeps the aim at least MIN_AIM_RISE above the origin, so a touch at (40, 12) becomes (40,
// -MIN_AIM_RISE) and the throw still rises.
void Game::aim(eng::Point point) {
    if (point.y > -MIN_AIM_RISE) {
        point.y = -MIN_AIM_RISE;
    }
    _touchPoint = point;
    _aimWidget->aimAt(point);
    _dwarf->aimAt(point);
}

void Game::aimAt(eng::Point point) {
    if (takesAim()) {
        aim(point);
    }
}

void Game::throwAtAim() {
    if (takesAim()) {
        aim(_touchPoint);
        shoot();
    }
}

// The thrower's animation fills the running list, so the flight waits for it to end. _shooting
// stays true meanwhile, or gameLoop would take the emptied list for a finished throw and prepare
// another. The route needs the new speed and therefore comes last.
void Game::shoot() {
    _aimWidget->setVisible(false);
    _shooting = true;
    setTouchSurface(false);
    _runningAnimations.push_back(_dwarf);
    _bullet->setSpeed(_touchPoint);
    _gameModel->addTimerBullet();
    _gameModel->reportThrow();
    computeRoute(_itemsOnRoute);
}

// The short list serves one straight leg of the flight, so a change of direction requires a new
// one.
void Game::computeRoute(std::vector<Item*>& route) {
    _crystals->getItemsOnRoute(_bullet->x(), _bullet->y(), _bullet->speed().x, _bullet->speed().y,
                               float(_bullet->radius()), route);
}

void Game::gameLoop() {
    ++_loopCount;
    _pointsPop->advance();
    if (_loopCount % _frameRate == 0) {
        _gameModel->addTimerSecond();
    }
    if (!_runningAnimations.empty()) {
        for (size_t i = _runningAnimations.size(); i-- > 0;) {
            IAnimatableElement* element = _runningAnimations[i];
            if (element->isAnimationCompleted()) {
                _runningAnimations.erase(_runningAnimations.begin() + std::ptrdiff_t(i));
            } else {
                element->forwardAnimation();
            }
        }
        // An ended mission goes first. After settling, the question is asked directly, because
        // going through prepareNextBullet again would apply the streak mark twice. The flight
        // begins on the next frame, as this one returns.
        if (_runningAnimations.empty()) {
            if (_status == STATUS_LOST) {
                gameLost();
            } else if (_status == STATUS_WON) {
                gameCompleted();
            } else if (_settling) {
                _settling = false;
                askNextQuestion();
            } else if (!_shooting) {
                prepareNextBullet();
            }
        }
        return;
    }
    for (int i = 0; i < Settings::collisionIterations; ++i) {
        if (!subStep()) {
            return;
        }
    }
}

// One sub-step of the flight; false when the frame's work has ended.
bool Game::subStep() {
    _collisionObjects.clear();
    _explodeObjects.clear();
    // Without a move the frame ends with _shooting untouched. After one it is cleared, so that the
    // end of the hit animations leads to the next pickaxe.
    if (!_bullet->move()) {
        return false;
    }
    _shooting = false;

    if (findContact(_itemsOnRoute, _collisionObjects)) {
        for (size_t i = _collisionObjects.size(); i-- > 0;) {
            Item* item = _collisionObjects[i];
            if (_gameModel->testAnswer(item->value(), item->isBomb())) {
                _explodeObjects.push_back(item);
            }
        }
        if (!_explodeObjects.empty()) {
            _gameModel->addStreak(1);
            // The crystal that answered; a bomb alone counts for the streak but answers nothing.
            const ValueData* answered = nullptr;
            for (const Item* item : _explodeObjects) {
                if (!item->isBomb() && item->value() != nullptr) {
                    answered = item->value();
                    break;
                }
            }
            _gameModel->reportHit(true, answered);
            // Place and score are taken before explodeItem, which removes the items. The
            // difference shown then includes same-kind groups, blasts and falling items as well as
            // the direct hit.
            const eng::Point at = centreOf(_explodeObjects);
            const double before = _gameModel->score();
            _crystals->explodeItem(_explodeObjects, true);
            if (_settings.isOn(UserSettingsModel::FEEDBACK_EFFECTS)) {
                _pointsPop->show(int64_t(std::llround(_gameModel->score() - before)), at);
            }
            _bullet->setAnimationSuccess(1);
            _runningAnimations.push_back(_bullet);
            _runningAnimations.push_back(_crystals);
        } else {
            _gameModel->addStreak(-1);
            _bullet->setAnimationSuccess(0);
            _bullet->resetAnimation();
            _runningAnimations.push_back(_bullet);
            SubGame* topic = _gameModel->subGame();
            // The list dates from the question. Old highlights are cleared before the crystals
            // that would have been right are marked.
            for (Item* crystal : _crystals->shootableCrystals()) {
                crystal->highlight(false);
                const ValueData* value = crystal->value();
                if (topic != nullptr && value != nullptr &&
                    topic->testAnswer(_gameModel->question(), *value)) {
                    crystal->highlight(true, true, 2);
                }
            }
            if (topic != nullptr) {
                _answerBaloon->setText(topic->getCorrectAnswerText(_gameModel->question()));
            }
            _runningAnimations.push_back(_answerBaloon);
            const ValueData* valueHit = nullptr;
            for (Item* item : _collisionObjects) {
                if (item->kind() > 0) {
                    item->highlight(true, true);
                }
                if (valueHit == nullptr) {
                    valueHit = item->value();
                }
            }
            _gameModel->reportHit(false, valueHit);
        }
        return false;
    }

    // After a bounce the old route lies along the wrong line, so it is found again before the next
    // sub-step.
    if (bounceOffWalls()) {
        computeRoute(_itemsOnRoute);
    }
    // A throw that hits nothing starts no animation, so the next pickaxe is prepared here rather
    // than when the list empties.
    if (leftThroughTop()) {
        _gameModel->testAnswer();
        prepareNextBullet();
        return false;
    }
    return true;
}

eng::Point Game::centreOf(const std::vector<Item*>& items) const {
    eng::Point sum{0, 0};
    for (const Item* item : items) {
        const eng::Rect r = item->getBounds(this);
        sum.x += r.x + r.width / 2;
        sum.y += r.y + r.height / 2;
    }
    const float n = float(std::max<size_t>(items.size(), 1));
    return {sum.x / n, sum.y / n};
}

// Works in two stages: testCollision on any item decides whether there is contact, then the bounds
// test decides which items are hit. Touching one item can therefore hit a neighbour too, and the
// result is false if no bounds overlap.
bool Game::findContact(const std::vector<Item*>& route, std::vector<Item*>& hits) const {
    hits.clear();
    const bool touched = std::any_of(route.begin(), route.end(),
                                     [&](Item* item) { return item->testCollision(*_bullet); });
    if (touched) {
        for (Item* item : route) {
            if (item->testBoundsCollision(*_bullet)) {
                hits.push_back(item);
            }
        }
    }
    return !hits.empty();
}

// Follows the same two stages with item corners worked out beforehand; corners must match route
// index by index. A change to one overload belongs in the other, or probed throws and real ones
// would differ.
bool Game::findContact(const std::vector<Item*>& route, const std::vector<eng::Point>& corners,
                       std::vector<Item*>& hits) const {
    hits.clear();
    const eng::Point pickaxe = _bullet->bitmapDataPos();
    bool touched = false;
    for (size_t i = 0; i < route.size() && !touched; ++i) {
        touched = route[i]->testCollisionAt(corners[i], *_bullet, pickaxe);
    }
    if (touched) {
        for (Item* item : route) {
            if (item->testBoundsCollision(*_bullet)) {
                hits.push_back(item);
            }
        }
    }
    return !hits.empty();
}

void Game::cornersOf(const std::vector<Item*>& route, std::vector<eng::Point>& corners) {
    corners.clear();
    for (const Item* item : route) {
        corners.push_back(item->bitmapDataPos());
    }
}

bool Game::bounceOffWalls() {
    const float r = float(_bullet->radius());
    // Bounce only while heading into the wall, so a pickaxe that went deep into it on a
    // shallow line cannot turn back and forth there.
    const bool intoLeft = _bullet->x() - r <= 0 && _bullet->speed().x < 0;
    const bool intoRight = _bullet->x() + r >= _gameWidth && _bullet->speed().x > 0;
    if (intoLeft || intoRight) {
        _bullet->bounceInWall();
        return true;
    }
    return false;
}

bool Game::leftThroughTop() const {
    return _bullet->y() + float(_bullet->radius()) <= 0;
}

// Flies the real pickaxe from where it stands, so it must be at its starting place, and puts
// position and velocity back afterwards. The steps keep subStep's order: move, contact, bounce,
// top. The list returned is empty if nothing is met and is overwritten by the next call.
const std::vector<Item*>& Game::firstContact(float angle) {
    // Far more sub-steps than the longest flight (the shallowest aim crosses the area twice).
    constexpr int MAX_SUB_STEPS = 1000;
    _probeContact.clear();
    const eng::Point home{_bullet->x(), _bullet->y()};
    const eng::Point speed = _bullet->speed();
    _bullet->setSpeed({std::cos(angle), std::sin(angle)});
    const eng::Point step = _bullet->speed();
    // A throw that does not rise could not leave through the top, so it is refused before the
    // pickaxe moves and just the velocity is restored.
    if (step.y >= 0) {
        _bullet->setVelocity(speed);
        return _probeContact;
    }
    // Nothing but the pickaxe moves while it is probed.
    computeRoute(_probeRoute);
    cornersOf(_probeRoute, _probeCorners);
    for (int i = 0; i < MAX_SUB_STEPS; ++i) {
        _bullet->advance();
        if (findContact(_probeRoute, _probeCorners, _probeContact)) {
            break;
        }
        if (bounceOffWalls()) {
            computeRoute(_probeRoute);
            cornersOf(_probeRoute, _probeCorners);
        }
        if (leftThroughTop()) {
            break;
        }
    }
    _bullet->setPosition(home.x, home.y);
    _bullet->setVelocity(speed);
    return _probeContact;
}

// A positive mark converts a crystal, -1 and -2 add an obstacle, anything lower loses the mission,
// and 0 changes nothing. The pickaxe returns to its place before the question, since probing
// starts from there.
void Game::prepareNextBullet() {
    const int32_t mark = _gameModel->streakMark();
    bool ended = false;
    if (mark > 0) {
        _crystals->convertRandomCrystalTo(mark);
    } else if (mark < -2) {
        _gameModel->setLossReason(GameModel::LossReason::WrongInARow);
        gameEnd(STATUS_LOST);
        ended = true;
    } else if (mark < 0) {
        _crystals->addRandomObstacle(mark);
    }
    _bullet->reset();
    _bullet->setPosition(_aimWidget->x(), _aimWidget->y());
    if (ended) {
        return;
    }
    if (mark > 0) {
        // The crystal turned into a bomb may have been the lowest one, with the others above
        // the ceiling: the wall comes down before the question is asked.
        _crystals->animateCeiling();
        if (!_crystals->isAnimationCompleted()) {
            _settling = true;
            _runningAnimations.push_back(_crystals);
            return;
        }
    }
    askNextQuestion();
}

void Game::askNextQuestion() {
    // Tested before time and throws, so clearing the last value with the final throw still wins.
    if (_crystals->availableValues().empty()) {
        gameEnd(STATUS_WON);
    } else if (_gameModel->outOfTimeOrThrows()) {
        _gameModel->setLossReason(_gameModel->outOfTimer());
        gameEnd(STATUS_LOST);
    } else {
        _gameModel->newQuestion(
            _crystals->getShootableValues(_bullet->x(), _bullet->y(), float(_bullet->radius())));
        setTouchSurface(true);
    }
}

// The model's status is not set yet: gameLoop does that through gameCompleted or gameLost once the
// running list is empty.
void Game::gameEnd(int32_t status) {
    _status = status;
    _dwarf->endMission(status);
    _runningAnimations.push_back(_dwarf);
}

void Game::gameCompleted() {
    // The bonus comes before recordCompleted so that the recorded score includes it.
    _gameModel->addScore(double(_gameModel->timer()) * BONUS_PER_COUNT);
    missionrecord::recordCompleted(*_gameModel, _players, _scores);
    _gameModel->setStatus(GameModel::COMPLETE);
}

void Game::gameLost() {
    _gameModel->setStatus(GameModel::LOST);
}
