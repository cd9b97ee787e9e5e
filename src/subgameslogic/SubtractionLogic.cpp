/*
 * Builds subtractions from whole numbers plus a scale factor, which turns them into decimals only
 * for display and comparison. generateAnswer draws a first and a second number within the level's
 * ranges and leaves it to chooseShown which number the crystal shows. addCompatibleAnswers goes
 * the other way: it takes the shown number and lists the subtractions of a level in which that
 * number can be the hidden one. The kinds 1, 2 and 4 stand for a hidden first number, second
 * number and difference throughout.
 */
#include "subgameslogic/SubtractionLogic.h"

#include "subgameslogic/ShownNumber.h"
#include "util/RandomHelpers.h"

SubtractionLogic::SubtractionLogic() {
    _tabs = std::vector<TabItem>{};
    _yearButtons = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
    _levelMenuColumns = 2;
}

// In min, max and step, entry 0 is for the first number and entry 1 for the second. qType lists
// the kinds of question allowed, and fact is the scale: 100 and 11 with a fact of 0.01 stand for 1
// - 0.11. Ranges are written in unscaled numbers, so changing fact alone changes the size of the
// numbers shown.
std::vector<std::unique_ptr<Level>> SubtractionLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(objective(1, "Subtract numbers from up to 10", "Up to 10",
                               {{"qType", 4}, {"min", {5, 1}}, {"max", {10, 9}}, {"year", 1}}));
    levels.push_back(objective(2, "Subtract numbers from up to 20", "Up to 20",
                               {{"qType", 4}, {"min", {11, 1}}, {"max", {20, 18}}, {"year", 1}}));
    levels.push_back(objective(3, "Subtract ones from a two-digit number", "2d - 1d",
                               {{"qType", 4}, {"min", {20, 1}}, {"max", {80, 9}}, {"year", 2}}));
    levels.push_back(objective(
        4, "Subtract tens from a two-digit number", "2d - 1d",
        {{"qType", 4}, {"min", {29, 10}}, {"max", {99, 80}}, {"step", {1, 10}}, {"year", 2}}));
    levels.push_back(objective(5, "Subtract a two-digit number from a two-digit number", "2d - 2d",
                               {{"qType", 4}, {"min", {29, 11}}, {"max", {69, 39}}, {"year", 2}}));
    // Equal min and max pin the first number to 100. Kind 1 is left out, as its answer would be
    // 100 each time.
    levels.push_back(objective(6, "Subtract from 100 (multiples of 10)", "100 - 10x",
                               {{"qType", {2, 4}},
                                {"min", {100, 10}},
                                {"max", {100, 90}},
                                {"step", {1, 10}},
                                {"year", 3}}));
    levels.push_back(objective(
        7, "Subtract from 100 (multiples of 5)", "100 - 5x",
        {{"qType", {2, 4}}, {"min", {100, 5}}, {"max", {100, 95}}, {"step", {1, 5}}, {"year", 3}}));
    levels.push_back(
        objective(8, "Subtract from 100", "From 100",
                  {{"qType", {2, 4}}, {"min", {100, 5}}, {"max", {100, 99}}, {"year", 3}}));
    levels.push_back(objective(9, "Subtract from 1000 (multiples of 100)", "1000 - 100x",
                               {{"qType", {2, 4}},
                                {"min", {1000, 100}},
                                {"max", {1000, 900}},
                                {"step", {1, 100}},
                                {"year", {3, 4}}}));
    levels.push_back(
        objective(10, "Subtract ones from three-digit numbers", "3d - 1d",
                  {{"qType", {1, 2, 4}}, {"min", {111, 1}}, {"max", {999, 9}}, {"year", 3}}));
    levels.push_back(objective(11, "Subtract tens from three-digit numbers", "3d - 10x",
                               {{"qType", {1, 2, 4}},
                                {"min", {111, 10}},
                                {"max", {999, 20}},
                                {"step", {1, 10}},
                                {"year", 3}}));
    levels.push_back(objective(12, "Subtract hundreds from three-digit numbers", "3d - 100x",
                               {{"qType", {1, 2, 4}},
                                {"min", {111, 100}},
                                {"max", {999, 900}},
                                {"step", {1, 100}},
                                {"year", 3}}));
    // The first number is pinned at 10, which a fact of 0.1 makes 1; the second runs from 0.1 to
    // 0.9.
    levels.push_back(objective(
        13, "Subtract decimals (1dp) from 1", "1 - 1dp",
        {{"qType", {2, 4}}, {"min", {10, 1}}, {"max", {10, 9}}, {"fact", 0.1}, {"year", {4, 5}}}));
    levels.push_back(objective(14, "Subtract decimals (1dp) from 10", "10 - 1dp",
                               {{"qType", {2, 4}},
                                {"min", {100, 1}},
                                {"max", {100, 99}},
                                {"fact", 0.1},
                                {"year", {4, 5}}}));
    levels.push_back(
        objective(15, "Subtract two-digit numbers from three-digit numbers", "3d - 2d",
                  {{"qType", {1, 2, 4}}, {"min", {111, 11}}, {"max", {999, 99}}, {"year", 4}}));
    levels.push_back(objective(
        16, "Subtract combinations of decimals (1dp)", "1dp -1dp",
        {{"qType", {1, 2, 4}}, {"min", {11, 11}}, {"max", {99, 89}}, {"fact", 0.1}, {"year", 4}}));
    levels.push_back(objective(17, "Subtract a decimal (2dp) from 1", "1 - 2dp",
                               {{"qType", {2, 4}},
                                {"min", {100, 11}},
                                {"max", {100, 89}},
                                {"fact", 0.01},
                                {"year", {5, 6}}}));
    levels.push_back(objective(
        18, "Subtract combinations of three-digit numbers", "3d - 3d",
        {{"qType", {1, 2, 4}}, {"min", {211, 111}}, {"max", {999, 899}}, {"year", {5, 6}}}));
    levels.push_back(objective(19, "Subtract combinations of decimals (2dp)", "2dp- 2dp",
                               {{"qType", {1, 2, 4}},
                                {"min", {211, 111}},
                                {"max", {999, 899}},
                                {"fact", 0.01},
                                {"year", {5, 6}}}));
    return levels;
}

void SubtractionLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& d = level.data();
    value.reset();
    value.v6 = 2;
    const auto s1 = static_cast<int32_t>(stepOf(d, "step", 0));
    const auto s2 = static_cast<int32_t>(stepOf(d, "step", 1));
    const auto min1 = static_cast<int32_t>(d.entry("min", 1));
    const auto max1 = static_cast<int32_t>(d.entry("max", 1));
    const int32_t first = randomInt(static_cast<int32_t>(d.entry("min", 0)),
                                    static_cast<int32_t>(d.entry("max", 0)), s1);
    // The second number stays below the first; when even the lowest one cannot, the draw gives
    // the lowest one (an empty range yields its min).
    const int32_t top = max1 < first ? max1 : first - s2;
    value.v1 = first;
    value.v2 = randomInt(min1, top, s2);
    value.endValue = value.v1 - value.v2;
    // The first number, second number and difference must be in place by now, since chooseShown
    // gets nothing but the level data and this record.
    chooseShown(d, value);
}

void SubtractionLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& d = level.data();
    const double f = d.number("fact", 1);
    // The same unscaled number means different things on different scales: 50 is 5 with a factor
    // of 0.1 and 0.5 with 0.01. A crystal of another scale is therefore skipped, or its number
    // would be misread against this level's ranges.
    if (f != chosen.v4) {
        return;
    }
    const double lo1 = d.entry("min", 0), lo2 = d.entry("min", 1);
    const double hi1 = d.entry("max", 0), hi2 = d.entry("max", 1);
    const double s1 = stepOf(d, "step", 0), s2 = stepOf(d, "step", 1);
    const double x = shownNumber(chosen);

    // Stores the complete subtraction, including the hidden number, so that the answer can be
    // judged and spelled out later; kind, kept in v5, tells which number is hidden. The caller
    // adds the text through the returned reference before it asks for the next question.
    auto ask = [&](double a, double b, double kind) -> ValueData& {
        ValueData& q = _compatibleAnswers.add();
        q.v1 = a;
        q.v2 = b;
        q.v4 = f;
        q.v5 = kind;
        q.v6 = 2;
        q.endValue = a - b;
        return q;
    };

    // x as the first number: "? - b = d".
    if (hasKind(d, 1) && isMultipleOf(x, s1) && lo1 <= x && x <= hi1) {
        // The second number stops at its own maximum or one step below x, whichever rule applies,
        // so the difference stays positive. On level 10, x = 111 gives nine questions, from "? - 1
        // = 110" to "? - 9 = 102".
        const double top = hi2 < x ? hi2 : x - s2;
        for (double b = lo2; b <= top; b += s2) {
            ValueData& q = ask(x, b, 1);
            q.display += "? - ";
            appendScaled(q.display, b, f);
            q.display += " = ";
            appendScaled(q.display, q.endValue, f);
        }
    }
    // x as the second number: "a - ? = d".
    if (hasKind(d, 2) && isMultipleOf(x, s2) && lo2 <= x && x <= hi2) {
        // Starts at the lowest first number that is greater than x. On level 6, x = 30 starts and
        // ends at 100, giving "100 - ? = 70"; on level 16, x = 50 is above the minimum of 11, so
        // the start is 51.
        const double start = lo1 > x ? lo1 : x + s1;
        for (double a = start; a <= hi1; a += s1) {
            ValueData& q = ask(a, x, 2);
            appendScaled(q.display, a, f);
            q.display += " - ? = ";
            appendScaled(q.display, q.endValue, f);
        }
    }
    if (!hasKind(d, 4)) {
        return;
    }
    // x as the difference: the one b of each a is computed rather than searched.
    for (double a = lo1; a <= hi1; a += s1) {
        const double top = hi2 < a ? hi2 : a - s2;
        const double b = a - x;
        // x has had no range check for this kind, so unfit pairs are dropped here. On level 1, x =
        // 9 gives b = -4 for a = 5 and is rejected until a = 10 gives b = 1; x = 4 fits for each a
        // from 5 to 10.
        if (!isOnSteps(b, lo2, top, s2)) {
            continue;
        }
        ValueData& q = ask(a, b, 4);
        appendScaled(q.display, a, f);
        q.display += " - ";
        appendScaled(q.display, b, f);
        q.display += " = ?";
    }
}

// Compares the one number shown or hidden, not the whole subtraction: "10 - 6 = ?" accepts a 4
// that was drawn as 7 - 3. Scaling both sides keeps a 5 with a factor of 1 apart from a 5 with
// 0.1.
bool SubtractionLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return shownScaled(question) == shownScaled(value);
}

std::string SubtractionLogic::getCorrectAnswerText(const ValueData& question) const {
    // No level is passed in here, so the scale comes from the question itself, where ask stored
    // it.
    const double f = question.v4;
    std::string text;
    appendScaled(text, question.v1, f);
    text += " - ";
    appendScaled(text, question.v2, f);
    text += " = ";
    appendScaled(text, question.endValue, f);
    return text;
}
