/*
 * Sets up rounding practice with runs of neighbouring multiples on the crystals.
 * getPossibleAnswers fills the set through fillRun and keeps a copy; for a chosen value,
 * candidates finds the numbers that round to it, and addCompatibleAnswers words some of them as
 * questions. Calculation stays in whole stored units, and the scale enters only when text is made.
 * The place of a value in its run, kept in v2, limits which numbers may be asked, so the runs must
 * be marked before questions are generated.
 */
#include "subgameslogic/RoundingNumbersLogic.h"

#include <cmath>

#include "util/NumberHelpers.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle,
                             nlohmann::json data) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData(std::move(data)));
}

// Half-way cases go up.
int64_t roundHalfUp(double x) {
    return static_cast<int64_t>(std::floor(x + 0.5));
}

// Records hold whole numbers in double fields; this brings them back to integers for exact
// division and remainders.
int64_t whole(double x) {
    return std::llround(x);
}

}  // namespace

// The targets in tgt are stored units too: with fact 0.01, 10 means the nearest tenth and 100 the
// nearest whole. A list of targets should divide SET_SIZE evenly, as two and three do, because
// each target gets an equal share of the set.
std::vector<std::unique_ptr<Level>> RoundingNumbersLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Round numbers up to 100 to the nearest 10", "up to 100 to 10",
                           {{"min", 1}, {"max", 100}, {"tgt", 10}, {"year", 2}}));
    levels.push_back(level(2, "Round numbers up to 1000 to the nearest 10", "up to 1000 to 10",
                           {{"min", 1}, {"max", 1000}, {"tgt", 10}, {"year", 3}}));
    levels.push_back(level(3, "Round numbers up to 10,000 to the nearest 10, 100 or 1000",
                           "up to 10,000 to 10, 100 0r 1000",
                           {{"min", 1000}, {"max", 9999}, {"tgt", {10, 100, 1000}}, {"year", 4}}));
    levels.push_back(level(4, "Round decimals with 1 d.p. to the nearest whole number",
                           "1 d.p. to whole",
                           {{"min", 1}, {"max", 1000}, {"tgt", 10}, {"fact", 0.1}, {"year", 4}}));
    levels.push_back(
        level(5,
              "Round decimals with two decimal places to the nearest whole or the "
              "neaerst decimal place",
              "2 d.p. to whole or 1 d.p.",
              {{"min", 1000}, {"max", 9999}, {"tgt", {10, 100}}, {"fact", 0.01}, {"year", 5}}));
    levels.push_back(level(
        6,
        "Round decimals with three decimal places to the nearst whole, one "
        "decimal place or two decimal places",
        "3 d.p. to whole, 1 d.p or 2 d.p.",
        {{"min", 10000}, {"max", 99999}, {"tgt", {10, 100, 1000}}, {"fact", 0.001}, {"year", 6}}));
    return levels;
}

// Expects a seed that is not negative, as a minus sign would be read as a digit. The length is
// kept: 5003 with draws 4 and 7 becomes 5473.
int32_t RoundingNumbersLogic::replaceZeros(int32_t seed) {
    // Digits from the left, so the draws come in reading order.
    const std::string digits = std::to_string(seed);
    int32_t result = 0;
    for (char digit : digits) {
        const int32_t d = digit == '0' ? randomInt(1, 9) : digit - '0';
        result = result * 10 + d;
    }
    return result;
}

// The slots from first on must already exist. Unit 100, base 42 and scale 0.01 over three records
// store 4200, 4300 and 4400 and show 42, 43 and 44.
void RoundingNumbersLogic::fillRun(ValueSet& set, std::size_t first, int32_t count, double unit,
                                   int64_t base, double scale) {
    for (int32_t i = 0; i < count; ++i) {
        ValueData& value = *set[first + static_cast<std::size_t>(i)];
        value.reset();
        value.endValue = static_cast<double>(base + i) * unit;
        value.v1 = unit;
        value.v4 = scale;
        // The ends are marked so that candidates asks nothing below the lowest value or above the
        // highest. A run of one would count as lowest.
        value.v2 = i == 0 ? LOWEST : (i == count - 1 ? HIGHEST : INSIDE);
        appendRounded(value.display, value.endValue * scale);
    }
}

// Only the first objective shapes the set. Several targets get one run each around a common seed;
// a single target gets one run of six.
ValueSet& RoundingNumbersLogic::getPossibleAnswers(const Levels& levels, ValueSet& set, int32_t) {
    _lastSet.clear();
    if (levels.empty()) {
        set.clear();
        _possibleCount = 0;
        return set;
    }
    // The set is refilled in place: its records keep their addresses.
    set.resize(SET_SIZE);
    for (auto& slot : set) {
        if (!slot) {
            slot = std::make_unique<ValueData>();
        }
    }
    _possibleCount = SET_SIZE;

    const LevelData& data = levels.front()->data();
    const double scale = data.number("fact", 1);
    const double min = data.number("min");
    const double max = data.number("max");
    const std::size_t units = data.size("tgt");
    if (units > 1) {
        const int32_t per = SET_SIZE / static_cast<int32_t>(units);
        // Without zeros the runs start at different values: 4237 gives 4230, 4200 and 4000 for
        // targets 10, 100 and 1000, whereas 4007 would start all three at 4000.
        const int32_t seed =
            replaceZeros(randomInt(static_cast<int32_t>(min), static_cast<int32_t>(max)));
        for (std::size_t u = 0; u < units; ++u) {
            const double unit = data.entry("tgt", u);
            fillRun(set, u * static_cast<std::size_t>(per), per, unit,
                    static_cast<int64_t>(std::floor(seed / unit)), scale);
        }
    } else {
        const double unit = data.number("tgt");
        // Leaves room for the whole run below the top: for 1 to 100 by tens this is 10 - 0 - 6 =
        // 4, so the last run goes from 40 to 90. Starting the draw at 0 fits because each
        // single-target objective has min 1, which rounds to 0.
        const int64_t top = roundHalfUp(max / unit) - roundHalfUp(min / unit) - SET_SIZE;
        fillRun(set, 0, SET_SIZE, unit, randomInt(0, static_cast<int32_t>(top)), scale);
    }
    // The copy is taken after filling, so generateQuestion can fall back on it whatever later
    // happens to the caller's set.
    for (const auto& slot : set) {
        _lastSet.push_back(*slot);
    }
    return set;
}

// The unit is not compared: if 5000 stands in both the hundreds run and the thousands run, either
// crystal answers.
bool RoundingNumbersLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.endValue == value.endValue;
}

void RoundingNumbersLogic::candidates(const ValueData& value, double min, double max,
                                      std::vector<int64_t>& out) {
    out.clear();
    const int64_t unit = whole(value.v1);
    if (unit <= 0) {
        return;
    }
    // The multiple's parity sets how far its neighbours reach. With unit 10, an inside value of 40
    // takes 35 to 44 and one of 50 takes 46 to 53, so the half-way number 45 is asked for neither.
    const int64_t q = whole(value.endValue) / unit;
    const int64_t h = q % 2 == 0 ? 5 : 4;
    // In tenths of the unit: even values take the half-way number below them, odd ones not.
    const int64_t low = (value.v2 == LOWEST ? q * 10 : q * 10 - h) * unit / 10;
    const int64_t high = (value.v2 == HIGHEST ? q * 10 : q * 10 + h) * unit / 10;
    const auto collect = [&](int64_t from, int64_t to) {
        const int64_t end = whole(value.endValue);
        for (int64_t n = from; n < to; ++n) {
            if (n != end && n % unit != 0) {
                out.push_back(n);
            }
        }
    };
    // The span is first cut to the objective's range. A highest value of 10010 with unit 10 spans
    // 10006 to 10009, which lies beyond a max of 9999, so nothing is collected here.
    collect(std::max<int64_t>(low, static_cast<int64_t>(std::ceil(min))),
            std::min<int64_t>(high, static_cast<int64_t>(std::floor(max))));
    if (out.empty()) {
        // A run can end just above the objective's range (99.99 rounded up to the next tenth
        // gives 100.1); its own neighbours still make good questions, so ask those rather than
        // leave the crystal without a question.
        collect(low, high);
    }
}

void RoundingNumbersLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& data = level.data();
    candidates(chosen, data.number("min"), data.number("max"), _candidates);
    if (_candidates.empty()) {
        return;
    }
    // The product is rounded because a scale such as 0.01 is inexact in binary, and the test for 1
    // below needs a clean value.
    const double shownUnit = aproximate(chosen.v1 * chosen.v4);
    // Each question keeps the chosen value as its answer and differs only in v3: 4240 with unit 10
    // and scale 0.01 can give "Round 42.37 to the nearest 0.1".
    for (int64_t n : randomElements(_candidates, QUESTIONS_PER_VALUE)) {
        ValueData& question = _compatibleAnswers.add();
        question.v1 = chosen.v1;
        question.v2 = chosen.v2;
        question.v4 = chosen.v4;
        question.endValue = chosen.endValue;
        question.v3 = static_cast<double>(n);
        question.display += "Round ";
        appendRounded(question.display, question.v3 * question.v4, 10000);
        question.display += " to the nearest ";
        if (shownUnit == 1) {
            question.display += "whole";
        } else {
            appendNumber(question.display, shownUnit);
        }
    }
}

void RoundingNumbersLogic::generateQuestion(const Levels& levels, const ValueData& chosen,
                                            ValueData& result) {
    BaseSublevelLogic::generateQuestion(levels, chosen, result);
    if (!_compatibleAnswers.empty() || _lastSet.empty()) {
        return;
    }
    // Only a value foreign to this topic's sets gets here: ask about one of the set's own
    // values instead of leaving the question empty.
    const std::size_t start = static_cast<std::size_t>(randomIndex(_lastSet.size()));
    // Starts at a random place and wraps round, trying each stored value at most once and stopping
    // at the first that yields a question.
    for (std::size_t i = 0; i < _lastSet.size() && _compatibleAnswers.empty(); ++i) {
        BaseSublevelLogic::generateQuestion(levels, _lastSet[(start + i) % _lastSet.size()],
                                            result);
    }
}

std::string RoundingNumbersLogic::getCorrectAnswerText(const ValueData& question) const {
    std::string text = question.display + " = ";
    appendRounded(text, question.endValue * question.v4);
    return text;
}
