/*
 * Draws a clock time for the crystal and asks for the same time in words. Hour and minutes travel
 * as numbers in v1 and v2 from the value to the question, so testAnswer compares those and does
 * not have to parse either text. A level differs from the others only in the step between possible
 * minutes.
 */
#include "subgameslogic/TimeInWords.h"

#include "func/NumberWords.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle, int32_t step) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData({{"step", step}}));
}

// 3:05, 12:30.
void appendClock(std::string& out, double hour, double minutes) {
    appendNumber(out, hour);
    // Minutes below 10 need the extra zero: 3 and 5 give 3:05, not 3:5.
    out += minutes < 10 ? ":0" : ":";
    appendNumber(out, minutes);
}

}  // namespace

std::vector<std::unique_ptr<Level>> TimeInWords::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Read time to the hour and half hour", "hour and half hour", 30));
    levels.push_back(level(2, "Read time to a quarter hour", "quarter hour hour", 15));
    levels.push_back(level(3, "Read time to the nearest 5 minutes", "nearest 5 minutes", 5));
    levels.push_back(level(4, "Read time to the nearest minute", "nearest minute", 1));
    return levels;
}

bool TimeInWords::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.v1 == value.v1 && question.v2 == value.v2;
}

void TimeInWords::generateAnswer(const Level& level, ValueData& value) {
    value.reset();
    value.v1 = randomInt(1, 12);
    // Counting from 0 with an upper end of 59 keeps 60 out: a step of 30 gives 0 or 30, a step of
    // 15 gives 0, 15, 30 or 45.
    value.v2 = randomInt(0, 59, static_cast<int32_t>(level.data().number("step", 1)));
    appendClock(value.display, value.v1, value.v2);
}

// A time has a single wording here, so one question is added whatever the level.
void TimeInWords::addCompatibleAnswers(const Level&, const ValueData& chosen) {
    ValueData& question = _compatibleAnswers.add();
    question.v1 = chosen.v1;
    question.v2 = chosen.v2;
    question.display =
        timeInWords(static_cast<int32_t>(chosen.v1), static_cast<int32_t>(chosen.v2));
}

std::string TimeInWords::getCorrectAnswerText(const ValueData& question) const {
    std::string text = question.display + " = ";
    appendClock(text, question.v1, question.v2);
    return text;
}
