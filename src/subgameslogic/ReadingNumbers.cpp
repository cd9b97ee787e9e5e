/*
 * Asks for numbers by their words while the crystals show numerals. getPossibleAnswers first draws
 * a pool of digits suited to the first objective, and generateAnswer then composes numbers from
 * it, or draws from the plain range when the pool is empty. The pool is shared state that lasts
 * until the next getPossibleAnswers call, so it has to be set before values are generated.
 */
#include "subgameslogic/ReadingNumbers.h"

#include "func/NumberWords.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle, int32_t min,
                             int32_t max, int32_t year) {
    return std::make_unique<Level>(id, title, shortTitle,
                                   LevelData({{"min", min}, {"max", max}, {"year", year}}));
}

// Anything below 10, zero included, counts as one digit; 999 is divided twice and gives 3.
int32_t digitCount(int64_t n) {
    int32_t count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

}  // namespace

// From the second objective on, max also sets the length of the numbers through digitCount, so it
// is all nines: 1000 in place of 999 would produce four digits.
std::vector<std::unique_ptr<Level>> ReadingNumbers::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Read numbers to 20 in numerals and words", "to 20", 1, 20, 1));
    levels.push_back(level(2, "Read numbers to 100 in numerals and words", "to 100", 21, 99, 2));
    levels.push_back(
        level(3, "Read numbers to 1000 in numerals and words", "to 1,000", 101, 999, 3));
    levels.push_back(
        level(4, "Read numbers to 10,000 in numerals and words", "to 10,000", 1001, 9999, 4));
    levels.push_back(level(5, "Read numbers to 1,000,000 in numerals and words", "to 1,000,000",
                           10001, 999999, 5));
    levels.push_back(level(6, "Read numbers to 10,000,000 in numerals and words", "to 10,000,000",
                           1000001, 9999999, 6));
    return levels;
}

ValueSet& ReadingNumbers::getPossibleAnswers(const Levels& levels, ValueSet& set, int32_t count) {
    _digitPool.clear();
    if (!levels.empty()) {
        // Only the first objective decides the pool, even if the mission has several.
        const int32_t id = levels.front()->id();
        if (id >= 2 && id <= 6) {
            _digitPool = randomElements(DIGITS, 3);
        }
        // Zero joins the pool only for these two; in the longer numbers a leading zero would
        // shorten the result.
        if (id == 3 || id == 4) {
            _digitPool.push_back(0);
        }
    }
    return BaseSublevelLogic::getPossibleAnswers(levels, set, count);
}

bool ReadingNumbers::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.v1 == value.v1;
}

void ReadingNumbers::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();
    value.reset();
    const auto max = static_cast<int64_t>(data.number("max"));
    const bool longNumber = level.id() == 5 || level.id() == 6;
    if (_digitPool.empty()) {
        value.v1 = randomInt(static_cast<int32_t>(data.number("min")), static_cast<int32_t>(max));
    } else {
        // Digits are appended one by one, so leading zeros simply drop (0, 4, 5 gives 45).
        const int32_t length = longNumber ? 3 : digitCount(max);
        int64_t number = 0;
        for (int32_t i = 0; i < length; ++i) {
            number = number * 10 + *randomElement(_digitPool);
        }
        if (longNumber) {
            for (int32_t i = length; i < digitCount(max); ++i) {
                number = number * 10 + randomInt(0, 9);
            }
        }
        value.v1 = static_cast<double>(number);
    }
    value.display = formatNumber(static_cast<int64_t>(value.v1));
}

// The words for a number do not depend on the objective, so the level is ignored and one question
// is added per call.
void ReadingNumbers::addCompatibleAnswers(const Level&, const ValueData& chosen) {
    ValueData& question = _compatibleAnswers.add();
    question.v1 = chosen.v1;
    question.display = numberInWords(static_cast<int64_t>(chosen.v1));
}

std::string ReadingNumbers::getCorrectAnswerText(const ValueData& question) const {
    return question.display + " = " + numberText(question.v1);
}
