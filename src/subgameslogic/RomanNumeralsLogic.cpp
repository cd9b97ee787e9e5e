/*
 * Pairs numbers on crystals with questions in Roman numerals. Each objective is just a range:
 * generateAnswer draws a number from it, and addCompatibleAnswers turns a chosen number into a
 * numeral if the objective's range holds it. Both sides keep the plain number in v1, so answers
 * are matched by number and the numeral is only text.
 */
#include "subgameslogic/RomanNumeralsLogic.h"

#include "func/NumberWords.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle, int32_t min,
                             int32_t max) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData({{"min", min}, {"max", max}}));
}

}  // namespace

std::vector<std::unique_ptr<Level>> RomanNumeralsLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Read Roman numerals to 12", "to 12", 1, 12));
    levels.push_back(level(2, "Read Roman numerals to 50", "to 50", 1, 50));
    levels.push_back(level(3, "Read Roman numerals to 100", "to 100", 1, 100));
    levels.push_back(level(4, "Read Roman numerals to 1000", "to 1000", 1, 1000));
    levels.push_back(
        level(5, "Recongise years written in Roman numerals", "recognise years", 1950, 2014));
    return levels;
}

bool RomanNumeralsLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.v1 == value.v1;
}

void RomanNumeralsLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();
    value.reset();
    value.v1 = randomInt(static_cast<int32_t>(data.number("min")),
                         static_cast<int32_t>(data.number("max")));
    appendNumber(value.display, value.v1);
}

// The chosen number may come from another objective, hence the check, which includes both ends: 60
// gets no question from the range 1 to 50, but becomes LX for 1 to 100.
void RomanNumeralsLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& data = level.data();
    if (chosen.v1 < data.number("min") || chosen.v1 > data.number("max")) {
        return;
    }
    ValueData& question = _compatibleAnswers.add();
    question.v1 = chosen.v1;
    question.display = romanNumeral(static_cast<int32_t>(chosen.v1));
}

// Puts the numeral before its number, as in LX = 60.
std::string RomanNumeralsLogic::getCorrectAnswerText(const ValueData& question) const {
    return question.display + " = " + numberText(question.v1);
}
