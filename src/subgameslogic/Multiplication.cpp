/*
 * Builds practice in doubling, times tables, squares and cubes. getLevels describes each objective
 * as data, generateAnswer turns one into a crystal's result, and addCompatibleAnswers works back
 * from a result to the question an objective could ask about it. Crystal and question meet only in
 * v2, the unscaled result, and v3, its scale. Both generating methods choose their branch by the
 * same keys in the same order, so a new sort of objective needs a branch in each.
 */
#include "subgameslogic/Multiplication.h"

#include <cmath>

#include "engine/platform/Random.h"
#include "subgameslogic/ShownNumber.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"
#include "util/TextHelpers.h"

namespace {

const char* const SQUARED = "\u00B2";
const char* const CUBED = "\u00B3";

// Here min and max bound the multiplier, not the product: the 3 times table yields 6 to 36.
std::unique_ptr<Level> timesTable(int32_t id, int32_t table, int32_t year) {
    const std::string n = std::to_string(table);
    return objective(id, n + " times table", n + "x",
                     {{"table", table}, {"min", 2}, {"max", 12}, {"year", year}});
}

// base raised to exp by repeated multiplication: exact for the small integers of the powers.
double power(double base, int32_t exp) {
    double result = 1;
    for (int32_t i = 0; i < exp; ++i) {
        result *= base;
    }
    return result;
}

}  // namespace

// The buttons cover the year values that the objectives in getLevels carry.
Multiplication::Multiplication() {
    _yearButtons = std::vector<int32_t>{1, 2, 3, 4, 5};
    _levelMenuColumns = 2;
}

// Each objective holds exactly one of action, exp or table, the key that selects its arithmetic.
// Where fact is given, min and max count in units of that scale, so 2 to 99 with 0.1 means 0.2 to
// 9.9.
std::vector<std::unique_ptr<Level>> Multiplication::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(objective(1, "Recall and use doubles of all numbers to 10", "Double Up to 10",
                               {{"min", 2}, {"max", 10}, {"action", 2}, {"year", 1}}));
    levels.push_back(timesTable(2, 2, 2));
    levels.push_back(timesTable(3, 5, 2));
    levels.push_back(timesTable(4, 10, 2));
    // The number to double is a multiple of ten plus 1 to max2, so it runs from 11 to 55: 30 + 4
    // gives a crystal of 68.
    levels.push_back(objective(
        5, "Derive and use doubles of simple two-digit numbers", "double 2d",
        {{"min", 10}, {"max", 50}, {"step", 10}, {"max2", 5}, {"action", 2}, {"year", 2}}));
    levels.push_back(timesTable(6, 3, 3));
    levels.push_back(timesTable(7, 4, 3));
    levels.push_back(timesTable(8, 8, 3));
    levels.push_back(objective(9, "Double numbers up to 100", "Double up to 100",
                               {{"min", 2}, {"max", 100}, {"action", 2}, {"year", 3}}));
    levels.push_back(
        objective(10, "Doubles of mulitples of 50 up to 500", "Double 50x up to 500",
                  {{"min", 50}, {"max", 500}, {"step", 50}, {"action", 2}, {"year", 3}}));
    levels.push_back(timesTable(11, 6, 4));
    levels.push_back(timesTable(12, 7, 4));
    levels.push_back(timesTable(13, 9, 4));
    levels.push_back(timesTable(14, 11, 4));
    levels.push_back(timesTable(15, 12, 4));
    levels.push_back(objective(16, "Double 3 digit numbers", "Double 3d",
                               {{"min", 100}, {"max", 999}, {"action", 2}, {"year", 4}}));
    levels.push_back(
        objective(17, "Double decimals (1dp)", "Double 1dp",
                  {{"min", 2}, {"max", 99}, {"fact", 0.1}, {"action", 2}, {"year", 4}}));
    levels.push_back(
        objective(18, std::string("Recognise square numbers (up to 15") + SQUARED + " )",
                  "squares up to 15", {{"min", 2}, {"max", 15}, {"exp", 2}, {"year", 5}}));
    levels.push_back(objective(19, std::string("Recognise cube numbers (up to 10") + CUBED + ")",
                               "cubes up to 10",
                               {{"min", 2}, {"max", 10}, {"exp", 3}, {"year", 5}}));
    levels.push_back(
        objective(20, "Double decimals (2dp)", "Double 2dp",
                  {{"min", 2}, {"max", 999}, {"fact", 0.01}, {"action", 2}, {"year", 5}}));
    return levels;
}

// Keeps the arithmetic on whole numbers and applies the scale only for the display: 37 at scale
// 0.1 gives v2 = 74 and shows 7.4.
void Multiplication::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& d = level.data();
    value.reset();
    value.v1 =
        randomInt(static_cast<int32_t>(d.number("min", 1)), static_cast<int32_t>(d.number("max")),
                  static_cast<int32_t>(d.number("step", 1)));
    value.v3 = d.number("fact", 1);
    if (d.has("max2")) {
        value.v1 += randomInt(1, static_cast<int32_t>(d.number("max2")));
    }
    if (d.has("action")) {
        value.v2 = value.v1 * d.number("action");
    } else if (d.has("exp")) {
        const auto exp = static_cast<int32_t>(d.number("exp"));
        value.v2 = power(value.v1, exp);
        // A scaled base carries its scale into the power: tenths squared are hundredths. Without
        // fact the scale stays 1.
        value.v3 = power(value.v3, exp);
    } else if (d.has("table")) {
        value.v2 = value.v1 * d.number("table");
    }
    appendRounded(value.display, value.v2 * value.v3);
}

// Adds at most one question per call, and none when the objective cannot produce the result. The
// chosen value may stem from another objective: 24 becomes 8 x 3 in the 3 times table and 6 x 4 in
// the 4 times table.
void Multiplication::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& d = level.data();
    const double lo = d.number("min", 1);
    const double max = d.number("max");
    double f = d.number("fact", 1);
    if (d.has("exp")) {
        f = power(f, static_cast<int32_t>(d.number("exp")));
    }
    // Exact comparison works because both sides derive the scale from fact by the same steps.
    if (f != chosen.v3) {
        return;
    }
    const double product = chosen.v2;

    if (d.has("action")) {
        const double action = d.number("action");
        // Truncation alone would take 25 / 2 as 12, so the isMultipleOf test below has to reject
        // remainders.
        const double n = std::trunc(product / action);
        // The largest number drawn includes the units added through max2, so the bound must too:
        // 50 + 5 = 55.
        const double hi = d.has("max2") ? max + d.number("max2") : max;
        if (isMultipleOf(product, action) && lo <= n && n <= hi) {
            ValueData& q = _compatibleAnswers.add();
            q.v2 = product;
            q.v3 = f;
            q.display += "double ";
            appendRounded(q.display, n * f);
            q.display += " = ?";
        }
    } else if (d.has("exp")) {
        const auto exp = static_cast<int32_t>(d.number("exp"));
        for (double i = 1; i <= max; ++i) {
            const double p = power(i, exp);
            // Powers grow with i, so going past the product rules out a match: 50 stops at 8,
            // whose square is 64, and adds nothing.
            if (p > product) {
                break;
            }
            if (p == product) {
                ValueData& q = _compatibleAnswers.add();
                q.v2 = p;
                q.v3 = f;
                appendRounded(q.display, i * f);
                q.display += exp == 2 ? SQUARED : CUBED;
                break;
            }
        }
    } else if (d.has("table")) {
        const double table = d.number("table");
        const double n = std::trunc(product / table);
        if (isMultipleOf(product, table) && lo <= n && n <= max) {
            ValueData& q = _compatibleAnswers.add();
            q.v2 = product;
            q.v3 = f;
            const bool multiplierFirst = eng::uniform() > 0.5;
            appendNumber(q.display, multiplierFirst ? n : table);
            q.display += " x ";
            appendNumber(q.display, multiplierFirst ? table : n);
            q.display += " = ?";
        }
    }
}

// The scale must match as well, since 74 reads 7.4 in tenths but 0.74 in hundredths.
bool Multiplication::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.v2 == value.v2 && question.v3 == value.v3;
}

std::string Multiplication::getCorrectAnswerText(const ValueData& question) const {
    return replaceAll(question.display, "?", roundedText(question.v2 * question.v3));
}
