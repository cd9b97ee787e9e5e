/*
 * Builds division questions on whole quotients and scales only the shown text, by v3, when
 * decimals are wanted. getLevels describes each objective as properties, generateAnswer turns one
 * of them into a crystal's number, and addCompatibleAnswers works back from that number to the
 * dividend an objective would ask about. Quotient and scale stay apart in the record so that
 * testAnswer can compare both exactly.
 */
#include "subgameslogic/Division.h"

#include "subgameslogic/ShownNumber.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

// With no step given, generateAnswer steps by the divisor, so for 7 the dividends go from 7 to 84
// and the quotients from 1 to 12.
std::unique_ptr<Level> divisionFacts(int32_t id, int32_t table, int32_t year) {
    const std::string n = std::to_string(table);
    return std::make_unique<Level>(
        id, "Division facts for the " + n + " times table", "\u00F7" + n,
        LevelData({{"table", table}, {"min", table}, {"max", 12 * table}, {"year", year}}));
}

// The divisor: the halving factor or the times table.
double divisorOf(const LevelData& d) {
    return d.has("action") ? d.number("action") : d.number("table");
}

}  // namespace

Division::Division() {
    _yearButtons = std::vector<int32_t>{1, 2, 3, 4, 5};
    _levelMenuColumns = 2;
}

std::vector<std::unique_ptr<Level>> Division::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(objective(1, "Half of numbers to 20", "Halves up to 20",
                               {{"action", 2}, {"min", 2}, {"max", 20}, {"year", 1}}));
    levels.push_back(divisionFacts(2, 2, 2));
    levels.push_back(divisionFacts(3, 5, 2));
    levels.push_back(divisionFacts(4, 10, 2));
    // Tens and ones are drawn apart: a ten in steps of 20 plus an even digit, such as 60 + 8 = 68,
    // so both parts halve to whole tens and ones, here 34.
    levels.push_back(objective(5, "Deriving halves of two simple two-digit even mumbers",
                               "Halves 2d",
                               {{"action", 2},
                                {"min", 20},
                                {"max", 80},
                                {"step", 20},
                                {"min2", 0},
                                {"max2", 8},
                                {"year", 2}}));
    levels.push_back(divisionFacts(6, 3, 3));
    levels.push_back(divisionFacts(7, 4, 3));
    levels.push_back(divisionFacts(8, 8, 3));
    // Objective 9 shares its short title with objective 8.
    levels.push_back(objective(9, "Halve numbers up to 200", "\u00F78",
                               {{"action", 2}, {"min", 2}, {"max", 200}, {"year", 3}}));
    levels.push_back(divisionFacts(10, 6, 4));
    levels.push_back(divisionFacts(11, 7, 4));
    levels.push_back(divisionFacts(12, 9, 4));
    levels.push_back(divisionFacts(13, 11, 4));
    levels.push_back(divisionFacts(14, 12, 4));
    // The dividend stays whole and fact scales it for display: 46 is shown as 4.6 and its half,
    // 23, as 2.3.
    levels.push_back(
        objective(15, "Halve decimals (1dp)", "Halve 1dp",
                  {{"action", 2}, {"min", 2}, {"max", 98}, {"fact", 0.1}, {"year", 4}}));
    levels.push_back(
        objective(16, "Halve decimals (2dp)", "Halve 2dp",
                  {{"action", 2}, {"min", 2}, {"max", 98}, {"fact", 0.01}, {"year", 5}}));
    return levels;
}

void Division::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& d = level.data();
    value.reset();
    const double divisor = divisorOf(d);
    const double step = d.has("step") ? d.number("step") : divisor;
    value.v1 = randomInt(static_cast<int32_t>(d.number("min", 1)),
                         static_cast<int32_t>(d.number("max")), static_cast<int32_t>(step));
    if (d.has("max2")) {
        value.v1 += randomInt(static_cast<int32_t>(d.number("min2")),
                              static_cast<int32_t>(d.number("max2")), 2);
    }
    value.v3 = d.number("fact", 1);
    value.v2 = divisor;
    value.endValue = value.v1 / divisor;
    appendRounded(value.display, value.endValue * value.v3);
}

void Division::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& d = level.data();
    const double lo = d.number("min", 1);
    // With a two-part draw the largest dividend is the sum of both upper limits, 80 + 8 = 88.
    const double hi = d.has("max2") ? d.number("max") + d.number("max2") : d.number("max");
    const double f = d.number("fact", 1);
    const double divisor = divisorOf(d);
    // The scales must agree, or a 23 that is shown as 2.3 would get a question about whole
    // numbers.
    if (chosen.v3 != f) {
        return;
    }
    // Undoing the division tells whether this objective could ask for the answer: quotient 9 with
    // divisor 6 gives 54, inside 6 to 72, while quotient 15 gives 90 and adds nothing.
    const double dividend = chosen.endValue * divisor;
    if (!isMultipleOf(dividend, divisor) || dividend < lo || dividend > hi) {
        return;
    }
    ValueData& q = _compatibleAnswers.add();
    q.endValue = chosen.endValue;
    q.v3 = chosen.v3;
    q.v1 = dividend;
    q.v2 = divisor;
    if (d.has("action")) {
        q.display += "Half of ";
        appendRounded(q.display, dividend * q.v3);
    } else {
        appendNumber(q.display, dividend);
        q.display += " \u00F7 ";
        appendRounded(q.display, divisor * q.v3);
    }
    q.display += " = ?";
}

bool Division::testAnswer(const ValueData& question, const ValueData& value) const {
    // endValue is unscaled, so whole quotients are compared and not rounded decimals; 2.3 and 0.23
    // both hold 23, and only v3 tells them apart.
    return question.endValue == value.endValue && question.v3 == value.v3;
}

std::string Division::getCorrectAnswerText(const ValueData& question) const {
    std::string text;
    // The divisor is left unscaled: 46 at a scale of 0.1 reads 4.6 ÷ 2 = 2.3.
    appendRounded(text, question.v1 * question.v3);
    text += " \u00F7 ";
    appendNumber(text, question.v2);
    text += " = ";
    appendRounded(text, question.endValue * question.v3);
    return text;
}
