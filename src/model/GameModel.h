#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/MissionsModel.h"
#include "mvc/BaseModel.h"
#include "subgameslogic/SubGame.h"
#include "subgameslogic/ValueData.h"

// The rules of the mission being played: mission and topic, walls, status, the time or throw
// counter, score and stars, the answer streak and the current question. Announces "status",
// "score", "timer", "question", "answer" and "streak".
class UserSettingsModel;

class GameModel : public BaseModel {
  public:
    static constexpr int32_t START = 1;
    static constexpr int32_t CONTINUE = 2;
    static constexpr int32_t COMPLETE = 3;
    static constexpr int32_t LOST = 4;
    static constexpr int32_t PAUSE = 5;
    static constexpr int32_t QUIT = 6;
    static constexpr int32_t PREPARE = 7;

    static constexpr int32_t DEFAULT_NUMBER_COUNT = 7;

    static GameModel& model();

    // Back to the state of a fresh start (no mission, status 0); for tests.
    void reset();

    int32_t missionId() const { return _missionId; }
    // Takes the mission record and its pattern from the missions model; an index outside the
    // list leaves no mission (and an empty pattern).
    void setMissionId(int32_t id);
    const MissionData* mission() const { return _mission; }
    const std::vector<int32_t>& pattern() const { return _pattern; }

    // The current topic (not owned); the game screen's controller sets it.
    SubGame* subGame() const { return _subGame; }
    void setSubGame(SubGame* subGame) { _subGame = subGame; }

    double leftWallX() const { return _leftWallX; }
    double rightWallX() const { return _rightWallX; }
    double ceilY() const { return _ceilY; }

    int32_t status() const { return _status; }
    void setStatus(int32_t status);

    double score() const { return _score; }
    void setScore(double score);
    void addScore(double points) { setScore(_score + points); }
    int32_t stars() const { return _stars; }

    int32_t timer() const { return _timer; }
    void setTimer(int32_t value);
    void addTimerSecond();
    void addTimerBullet();
    std::string getTimerString() const;
    std::string timerLegend() const;

    int32_t getNumberCount() const;
    int32_t difficulty() const { return _difficulty; }
    void startGame(int32_t difficulty);

    // The current question; each new question refills the same record.
    const ValueData& question() const { return _question; }
    // Asks the topic for a question answered by one of values, and announces "question".
    void newQuestion(const ValueList& values);
    bool isAnswerCorrect() const { return _isAnswerCorrect; }
    // Tests value against the current question (forceCorrect counts it right whatever it is;
    // no value counts as wrong) and announces "answer".
    bool testAnswer(const ValueData* value = nullptr, bool forceCorrect = false);

    // What a throw that hit something meant for the streak: right or wrong, with the value of
    // the crystal that answered or failed to (null when only bombs, rocks or iron blocks were
    // hit: such a hit answers nothing, and the facts do not count it). Announces "hit", after
    // the streak has counted the throw.
    void reportHit(bool right, const ValueData* valueHit);
    // The pupil asked to hear the question (or the worked line on show): announces
    // "read_aloud" for whoever reads it.
    void askToReadAloud() { changed("read_aloud"); }
    // The pickaxe has left the dwarf's hand ("throw").
    void reportThrow();
    bool lastHitRight() const { return _lastHitRight; }
    // The value of the crystal of the last hit, or null; valid while the mission's values are.
    const ValueData* lastValueHit() const { return _lastValueHit; }
    // The last hit was on a crystal, so an answer to the question, right or wrong.
    bool lastHitAnswered() const { return _lastValueHit != nullptr; }

    // Why the last mission was lost (none while it runs and after a win): the game area sets
    // it as the mission ends; the mission-end dialog says it under "Mission Failed".
    enum class LossReason { None, TimeUp, NoThrowsLeft, WrongInARow };
    LossReason lossReason() const { return _lossReason; }
    void setLossReason(LossReason reason) { _lossReason = reason; }
    // Time up on a timed mission, else throws used up.
    LossReason outOfTimer() const {
        return isTimed() ? LossReason::TimeUp : LossReason::NoThrowsLeft;
    }

    // Calm mode, taken from the pupil's switch when a mission starts: a timed mission has no
    // time limit (its clock is hidden and ends nothing; it still counts, for the time bonus),
    // a throw-limited one keeps its throws.
    bool calm() const { return _calm; }
    // The mission is over for want of time or throws (never for time in calm mode).
    bool outOfTimeOrThrows() const { return _timer == 0 && !(_calm && isTimed()); }

    int32_t streak() const { return _streak; }
    void addStreak(int32_t sign);
    void resetStreak();
    // The reward (1 to 3) or penalty (-1 to -3) earned by the streak, 0 for none. A mark of 3
    // starts the streak again from 0, without an announcement.
    int32_t streakMark();
    double getStreakPercent() const;

  private:
    friend class ModelRun;  // makes the one of each run
    GameModel(const MissionsModel& missions, const UserSettingsModel& settings)
        : _missions(missions), _settings(settings) {}
    bool isTimed() const { return _mission != nullptr && _mission->seconds.has_value(); }
    bool isThrowLimited() const;
    size_t difficultyIndex() const;

    int32_t _missionId = 0;
    const MissionsModel& _missions;
    const UserSettingsModel& _settings;
    const MissionData* _mission = nullptr;
    std::vector<int32_t> _pattern;
    SubGame* _subGame = nullptr;
    double _leftWallX = 6;
    double _rightWallX = 327;
    double _ceilY = 33;
    ValueData _question;
    bool _isAnswerCorrect = false;
    bool _lastHitRight = false;
    const ValueData* _lastValueHit = nullptr;
    int32_t _status = 0;
    double _score = 0;
    int32_t _timer = 0;
    bool _calm = false;
    LossReason _lossReason = LossReason::None;
    int32_t _streak = 0;
    int32_t _stars = 0;
    int32_t _difficulty = 1;
};
