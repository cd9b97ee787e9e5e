#include "model/GameModel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "model/UserSettingsModel.h"
#include "subgameslogic/SubGame.h"
#include "util/NumberHelpers.h"
#include "util/TextHelpers.h"

GameModel& GameModel::model() {
    return *currentRun("GameModel::model()").game;
}

// Nothing is announced here, and the wall positions keep their values.
void GameModel::reset() {
    _missionId = 0;
    _mission = nullptr;
    _pattern.clear();
    _subGame = nullptr;
    _question.reset();
    _isAnswerCorrect = false;
    _lastHitRight = false;
    _lastValueHit = nullptr;
    _status = 0;
    _score = 0;
    _timer = 0;
    _lossReason = LossReason::None;
    _streak = 0;
    _stars = 0;
    _difficulty = 1;
}

void GameModel::setMissionId(int32_t id) {
    _missionId = id;
    _mission = _missions.getMission(id);
    const std::vector<int32_t>* pattern =
        _mission != nullptr ? _missions.getPattern(_mission->patternKey) : nullptr;
    // A copy: the missions file can be replaced while this mission is still on screen.
    _pattern = pattern != nullptr ? *pattern : std::vector<int32_t>{};
}

// CONTINUE is taken only from PAUSE, and PAUSE only from START or CONTINUE, so a finished mission
// cannot be paused or resumed. Other changes pass; a refused or repeated status announces nothing.
void GameModel::setStatus(int32_t status) {
    if (status == _status) {
        return;
    }
    if (status == CONTINUE && _status != PAUSE) {
        return;
    }
    if (status == PAUSE && _status != START && _status != CONTINUE) {
        return;
    }
    _status = status;
    changed("status");
}

void GameModel::setScore(double score) {
    _score = score;
    _stars = 0;
    if (_mission != nullptr) {
        const auto& t = _mission->stars;
        // Each threshold must be beaten, not just reached: with stars at 100, 200 and 300, a score
        // of 200 earns one star.
        _stars = score > t[2] ? 3 : score > t[1] ? 2 : score > t[0] ? 1 : 0;
    }
    changed("score");
}

void GameModel::setTimer(int32_t value) {
    _timer = static_cast<int32_t>(clamp(value, 0.0));
    changed("timer");
}

void GameModel::addTimerSecond() {
    if (_mission != nullptr && _mission->seconds) {
        setTimer(_timer - 1);
    }
}

void GameModel::addTimerBullet() {
    if (_mission != nullptr && _mission->bubbles) {
        setTimer(_timer - 1);
    }
}

bool GameModel::isThrowLimited() const {
    // A record with both keys is shown as a timed mission.
    return _mission != nullptr && _mission->bubbles.has_value() && !_mission->seconds.has_value();
}

std::string GameModel::getTimerString() const {
    if (isTimed() && _calm) {
        return "";  // no clock to watch
    }
    if (isTimed()) {
        return minutesSeconds(_timer, false);
    }
    if (isThrowLimited()) {
        return std::to_string(_timer);
    }
    return "";
}

std::string GameModel::timerLegend() const {
    if (isTimed() && _calm) {
        return tr("no time limit");
    }
    return isThrowLimited() ? tr("shots left") : "";
}

size_t GameModel::difficultyIndex() const {
    // The three-entry arrays are read at difficulty - 1; a difficulty never chosen (0) or out
    // of range reads the nearest entry instead of past the array.
    return static_cast<size_t>(std::clamp(_difficulty, 1, 3) - 1);
}

int32_t GameModel::getNumberCount() const {
    if (_mission == nullptr) {
        return DEFAULT_NUMBER_COUNT;
    }
    double count = 0;
    // The fraction is cut off at the end: 3.9 becomes 3, while 0.5 falls to the default of 7.
    if (_mission->numberCounts) {
        count = (*_mission->numberCounts)[difficultyIndex()];
    } else if (_mission->numberCount) {
        count = *_mission->numberCount;
    }
    // Below one (negative counts of any size included) means the default; the check comes
    // first because converting a real outside the integer range is undefined.
    if (!(count >= 1)) {
        return DEFAULT_NUMBER_COUNT;
    }
    return static_cast<int32_t>(std::min(std::trunc(count), double(INT32_MAX)));
}

void GameModel::startGame(int32_t difficulty) {
    _difficulty = difficulty;
    // A teacher's set with its time limits off plays its topic as calm mode does.
    const records::TeacherSet::TimeLimits limits =
        ClassroomModel::model().timeLimitsFor(_subGame != nullptr ? _subGame->id() : 0);
    _calm = _settings.isOptedIn(UserSettingsModel::CALM_MODE) ||
            limits == records::TeacherSet::TimeLimits::OFF;
    int32_t start = 0;
    if (_mission != nullptr) {
        if (_mission->seconds) {
            start = (*_mission->seconds)[difficultyIndex()];
            // Half as long again when a teacher's set relaxes the time limits.
            if (limits == records::TeacherSet::TimeLimits::RELAXED) {
                start += start / 2;
            }
        } else if (_mission->bubbles) {
            start = (*_mission->bubbles)[difficultyIndex()];
        }
    }
    setTimer(start);
    setScore(0);
    _lossReason = LossReason::None;
    resetStreak();
    changed("score");
    changed("timer");
}

void GameModel::newQuestion(const ValueList& values) {
    if (_subGame != nullptr) {
        _subGame->getQuestion(values, _question);
    } else {
        _question.reset();
    }
    changed("question");
}

bool GameModel::testAnswer(const ValueData* value, bool forceCorrect) {
    // The null tests come first, so a missing value or topic counts as wrong without being
    // dereferenced.
    _isAnswerCorrect = forceCorrect || (value != nullptr && _subGame != nullptr &&
                                        _subGame->testAnswer(_question, *value));
    changed("answer");
    return _isAnswerCorrect;
}

void GameModel::addStreak(int32_t sign) {
    if (sign > 0) {
        // A change of direction only ends the run: after four right answers a wrong one gives 0,
        // and the next wrong one -1.
        _streak = _streak >= 0 ? _streak + 1 : 0;
    } else {
        _streak = _streak <= 0 ? _streak - 1 : 0;
    }
    changed("streak");
}

void GameModel::reportHit(bool right, const ValueData* valueHit) {
    _lastHitRight = right;
    _lastValueHit = valueHit;
    changed("hit");
}

void GameModel::reportThrow() {
    changed("throw");
}

void GameModel::resetStreak() {
    _streak = 0;
    changed("streak");
}

int32_t GameModel::streakMark() {
    // Only full groups of three earn a mark: a streak of 6 gives 2 and 7 gives none. A negative
    // streak is not restarted, so -12 is held at -3.
    if (_streak == 0 || _streak % 3 != 0) {
        return 0;
    }
    int32_t mark = _streak / 3;
    if (mark >= 3) {
        _streak = 0;  // the best reward starts the run again
        return 3;
    }
    return std::max(mark, -3);
}

double GameModel::getStreakPercent() const {
    // Nine in a row either way is the full scale; a streak of 3 gives about 0.33.
    return std::clamp(_streak / 9.0, -1.0, 1.0);
}
