/*
 * Builds addition sums from a table of objectives. generateAnswer draws the addends of one record
 * and lets chooseShown finish it; later addCompatibleAnswers takes the number a record shows and
 * lists the sums in which it fits as first addend, second addend or result. Addends and sums are
 * whole numbers in units of fact, scaled when text is written, so 3 and 7 at 0.1 read as 0.3 and
 * 0.7. In a question v1 to v3 hold the addends, v4 the factor and v5 the hidden place. testAnswer
 * compares shown numbers alone, and the base class's duplicate test goes through it too.
 */
#include "subgameslogic/AdditionLogic.h"

#include "engine/platform/Random.h"
#include "subgameslogic/ShownNumber.h"
#include "util/RandomHelpers.h"

namespace {

// The step of operand i while generating: qStep first, then step, then 1.
double generationStep(const LevelData& d, std::size_t i) {
    // Only the multiples-of-5 pairs set qStep: their first addend is drawn with a step of 10,
    // while addCompatibleAnswers goes by step and so accepts multiples of 5.
    return stepOf(d, d.has("qStep") ? "qStep" : "step", i);
}

}  // namespace

AdditionLogic::AdditionLogic() {
    // An empty list is still a value: getTabs() then returns a list without tabs, not an empty
    // optional.
    _tabs = std::vector<TabItem>{};
    // The year tags in getLevels all lie within these six values, so a new objective for another
    // year needs a button here as well.
    _yearButtons = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
    _levelMenuColumns = 2;
}

std::vector<std::unique_ptr<Level>> AdditionLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    // min, max and step hold one entry per addend. qType names the kinds of question: 1 asks for
    // the first addend, 2 for the second and 4 for the sum. With maxRes the draw is capped by the
    // sum, and max then matters only when questions are searched.
    levels.push_back(
        objective(1, "Add numbers up to 10", "1d up to 10",
                  {{"qType", 4}, {"min", {1, 1}}, {"max", {9, 9}}, {"maxRes", 10}, {"year", 1}}));
    levels.push_back(
        objective(2, "Add numbers up to 20", "1d up to 20",
                  {{"qType", 4}, {"min", {1, 1}}, {"max", {19, 19}}, {"maxRes", 20}, {"year", 1}}));
    // shuffle changes the printed order only, so both 45 + 6 and 6 + 45 can appear while v1 stays
    // the two-digit addend.
    levels.push_back(objective(
        3, "Add two-digit number and ones", "2d + 1d",
        {{"qType", 4}, {"min", {21, 3}}, {"max", {71, 9}}, {"shuffle", true}, {"year", 2}}));
    levels.push_back(objective(4, "Add two-digit number and tens", "2d + 10x",
                               {{"qType", 4},
                                {"min", {21, 20}},
                                {"max", {49, 60}},
                                {"step", {1, 10}},
                                {"shuffle", true},
                                {"year", 2}}));
    levels.push_back(objective(5, "Add two-digit numbers", "2d + 2d",
                               {{"qType", 4}, {"min", {21, 21}}, {"max", {49, 49}}, {"year", 2}}));
    levels.push_back(
        objective(6, "Add three one-digit numbers", "1d + 1d + 1d",
                  {{"qType", 4}, {"min", {2, 2, 2}}, {"max", {9, 9, 9}}, {"year", 2}}));
    // res fixes the sum, so the second addend is res minus the first. The ranges must mirror each
    // other around it: 100 - 20 = 80 and 100 - 80 = 20 both stay within 20 to 80.
    levels.push_back(objective(7, "Addition of pairs that make 100 (multiples of 10)",
                               "10x + 10x = 100",
                               {{"qType", {1, 2}},
                                {"min", {20, 20}},
                                {"max", {80, 80}},
                                {"step", {10, 10}},
                                {"res", 100},
                                {"year", 3}}));
    levels.push_back(objective(8, "Addition of pairs that make 100 (multiples of 5)",
                               "5x + 5x = 100",
                               {{"qType", {1, 2}},
                                {"min", {5, 5}},
                                {"max", {95, 95}},
                                {"step", {5, 5}},
                                {"qStep", {10, 10}},
                                {"res", 100},
                                {"year", 3}}));
    levels.push_back(objective(
        9, "Addition of pairs that make 100", "= 100",
        {{"qType", {1, 2}}, {"min", {15, 15}}, {"max", {85, 85}}, {"res", 100}, {"year", {3, 4}}}));
    levels.push_back(objective(10, "Addition of pairs that make 1000 (multiples of 100)",
                               "100x + 100x = 1000",
                               {{"qType", {1, 2}},
                                {"min", {100, 100}},
                                {"max", {900, 900}},
                                {"res", 1000},
                                {"step", {100, 100}},
                                {"year", {3, 4}}}));
    // The limits keep the sum at three digits: at most 990 + 9 = 999.
    levels.push_back(objective(11, "Add three-digit number and ones", "3d + 1d",
                               {{"qType", 4}, {"min", {150, 4}}, {"max", {990, 9}}, {"year", 3}}));
    levels.push_back(objective(
        12, "Add three-digit number and tens", "3d + 10x",
        {{"qType", 4}, {"min", {150, 20}}, {"max", {969, 90}}, {"step", {1, 10}}, {"year", 3}}));
    levels.push_back(objective(
        13, "Add three-digit number and hundreds", "3d + 100x",
        {{"qType", 4}, {"min", {150, 200}}, {"max", {899, 800}}, {"step", {1, 100}}, {"year", 3}}));
    // Bounds and res are counted in tenths here: 1 to 9 means 0.1 to 0.9, and a res of 10 means a
    // sum of 1.
    levels.push_back(objective(14, "Add pairs of decimals (1dp) that make 1", "1dp + 1dp = 1",
                               {{"qType", {1, 2}},
                                {"min", {1, 1}},
                                {"max", {9, 9}},
                                {"res", 10},
                                {"fact", 0.1},
                                {"year", {4, 5}}}));
    levels.push_back(objective(15, "Add pairs of decimals (1dp) that make 10", "1dp + 1dp = 10",
                               {{"qType", {1, 2}},
                                {"min", {1, 1}},
                                {"max", {99, 99}},
                                {"res", 100},
                                {"fact", 0.1},
                                {"year", {4, 5}}}));
    // Kind 2 alone asks for the three-digit addend; shuffle may still print it first, as in "? +
    // 45 = 345".
    levels.push_back(objective(
        16, "Add combinations of two and three-digit numbers", "2d + 3d",
        {{"qType", 2}, {"min", {21, 150}}, {"max", {99, 899}}, {"shuffle", true}, {"year", 4}}));
    levels.push_back(objective(
        17, "Add combinations of decimals (1dp)", "1dp + 1dp",
        {{"qType", {1, 2, 4}}, {"min", {21, 21}}, {"max", {99, 99}}, {"fact", 0.1}, {"year", 4}}));
    levels.push_back(objective(18, "Add pairs of decimals (2dp) that make 1", "2dp + 2dp = 1",
                               {{"qType", {1, 2}},
                                {"min", {11, 11}},
                                {"max", {89, 89}},
                                {"fact", 0.01},
                                {"res", 100},
                                {"year", {5, 6}}}));
    levels.push_back(objective(
        19, "Add combinations of three-digit numbers", "3d + 3d",
        {{"qType", {1, 2, 4}}, {"min", {211, 211}}, {"max", {999, 999}}, {"year", {5, 6}}}));
    // In hundredths, 211 to 999 stands for 2.11 to 9.99.
    levels.push_back(objective(20, "Add combinations of decimals 2p", "2dp + 2dp",
                               {{"qType", {1, 2, 4}},
                                {"min", {211, 211}},
                                {"max", {999, 999}},
                                {"fact", 0.01},
                                {"year", {5, 6}}}));
    return levels;
}

void AdditionLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& d = level.data();
    value.reset();
    value.v6 = 1;

    const auto min0 = static_cast<int32_t>(d.entry("min", 0));
    const auto max0 = static_cast<int32_t>(d.entry("max", 0));
    const auto min1 = static_cast<int32_t>(d.entry("min", 1));
    const auto max1 = static_cast<int32_t>(d.entry("max", 1));
    const auto s1 = static_cast<int32_t>(generationStep(d, 0));
    const bool hasMaxRes = d.has("maxRes");
    const auto maxRes = static_cast<int32_t>(d.number("maxRes"));

    // Under maxRes the first addend stops one step short of the cap, which leaves room for a
    // second addend of at least 1. With a cap of 10 and a step of 1 it is at most 9.
    value.v1 = hasMaxRes ? randomInt(min0, maxRes - s1) : randomInt(min0, max0, s1);
    if (d.has("res")) {
        // No range check follows; the mirrored min and max of the objectives with res keep this
        // within bounds. A first addend of 35 with res 100 gives 65.
        value.v2 = d.number("res") - value.v1;
    } else {
        const auto s2 = static_cast<int32_t>(generationStep(d, 1));
        // The cap is applied to what the first addend left over: after 7 with a cap of 10, the
        // second is drawn from 1 to 3. The step s2 plays no part in that case.
        value.v2 = hasMaxRes ? randomInt(min1, maxRes - static_cast<int32_t>(value.v1))
                             : randomInt(min1, max1, s2);
    }
    value.endValue = value.v1 + value.v2;
    // A third entry in min is what makes an objective a three-addend one. It is drawn without a
    // step, which matches the step of 1 used for c in addCompatibleAnswers.
    if (d.size("min") > 2) {
        value.v3 = randomInt(static_cast<int32_t>(d.entry("min", 2)),
                             static_cast<int32_t>(d.entry("max", 2)));
        value.endValue += value.v3;
    }
    // Comes last, once the addends and the sum are final.
    chooseShown(d, value);
}

void AdditionLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& d = level.data();
    const double f = d.number("fact", 1);
    // Numbers of another scale must not meet: a 3 in tenths is 0.3, and without this test it would
    // be taken for the whole number 3.
    if (f != chosen.v4) {
        return;
    }
    // Bounds and steps are whole numbers held in doubles, so the repeated additions in the loops
    // below stay exact. A step must be above zero, or those loops would not end.
    const double lo1 = d.entry("min", 0), lo2 = d.entry("min", 1);
    const double hi1 = d.entry("max", 0), hi2 = d.entry("max", 1);
    const double s1 = stepOf(d, "step", 0), s2 = stepOf(d, "step", 1);
    const bool hasRes = d.has("res");
    const double res = d.number("res");
    const bool shuffle = d.flag("shuffle");
    const double x = shownNumber(chosen);
    // Each call draws anew when shuffle is set, and no random number is used up when it is not.
    auto swapped = [shuffle] { return shuffle && eng::uniform() > 0.5; };

    // x as the first addend: "? + other = sum".
    auto askFirst = [&](double other) {
        ValueData& q = _compatibleAnswers.add();
        // The addends keep their own places in v1 and v2 whatever order the text takes, so the
        // correct answer text always prints the unswapped sum.
        q.v1 = x;
        q.v2 = other;
        q.v4 = f;
        q.v5 = 1;
        q.v6 = 1;
        q.endValue = x + other;
        if (swapped()) {
            appendScaled(q.display, other, f);
            q.display += " + ? = ";
        } else {
            q.display += "? + ";
            appendScaled(q.display, other, f);
            q.display += " = ";
        }
        appendScaled(q.display, q.endValue, f);
    };
    // x as the second addend: "other + ? = sum".
    auto askSecond = [&](double other) {
        ValueData& q = _compatibleAnswers.add();
        q.v1 = other;
        q.v2 = x;
        q.v4 = f;
        // v5 tells which number is hidden: 1 and 2 for the addends, 4 for a sum of three, 5 for a
        // sum of two. It is not the same numbering as qType, where 4 covers both kinds of sum.
        q.v5 = 2;
        q.v6 = 1;
        q.endValue = other + x;
        if (swapped()) {
            q.display += "? + ";
            appendScaled(q.display, other, f);
            q.display += " = ";
        } else {
            appendScaled(q.display, other, f);
            q.display += " + ? = ";
        }
        appendScaled(q.display, q.endValue, f);
    };

    // x may have been shown as a sum, so it has to pass the range and step of an addend first.
    // With addends from 21 to 99, an x of 150 gives no question here but can still be asked for as
    // a result.
    if (hasKind(d, 1) && isMultipleOf(x, s1) && lo1 <= x && x <= hi1) {
        if (hasRes) {
            // A fixed sum leaves one partner at most: x = 35 with res 100 gives "? + 65 = 100",
            // while x = 37 has already failed the step of 5.
            const double other = res - x;
            if (isMultipleOf(other, s2) && lo2 <= other && other <= hi2) {
                askFirst(other);
            }
        } else {
            // Without a fixed sum every partner in range gives a question: for 21 to 99 with a
            // step of 1 that is 79 of them.
            for (double other = lo2; other <= hi2; other += s2) {
                askFirst(other);
            }
        }
    }
    // Not an alternative to the first case: an x that fits both addends adds questions of both
    // kinds.
    if (hasKind(d, 2) && isMultipleOf(x, s2) && lo2 <= x && x <= hi2) {
        if (hasRes) {
            const double other = res - x;
            if (isMultipleOf(other, s1) && lo1 <= other && other <= hi1) {
                askSecond(other);
            }
        } else {
            for (double other = lo1; other <= hi1; other += s1) {
                askSecond(other);
            }
        }
    }
    if (!hasKind(d, 4)) {
        return;
    }
    // x as the result. Each b (and c) that completes the sum is computed rather than searched,
    // which gives the same questions in the same order at a fraction of the cost.
    const bool threeAddends = d.size("min") > 2;
    // These two are used only when there is a third addend.
    const double lo3 = d.entry("min", 2), hi3 = d.entry("max", 2);
    for (double a = lo1; a <= hi1; a += s1) {
        if (threeAddends) {
            for (double b = lo2; b <= hi2; b += s2) {
                // Two addends fix the third, and different orders count as different questions:
                // with addends from 2 to 9, x = 7 gives 2 + 2 + 3, 2 + 3 + 2 and 3 + 2 + 2.
                const double c = x - a - b;
                if (!isOnSteps(c, lo3, hi3, 1)) {
                    continue;
                }
                ValueData& q = _compatibleAnswers.add();
                q.v1 = a;
                q.v2 = b;
                q.v3 = c;
                q.v4 = f;
                q.v5 = 4;
                q.v6 = 1;
                q.endValue = x;
                appendScaled(q.display, a, f);
                q.display += " + ";
                appendScaled(q.display, b, f);
                q.display += " + ";
                appendScaled(q.display, c, f);
                q.display += " = ?";
            }
            // The two-addend code below must not run for a three-addend objective, as it would add
            // sums that lack the third number.
            continue;
        }
        const double b = x - a;
        // For a first addend of 21 to 49 and tens from 20 to 60, x = 75 keeps only 25 + 50, 35 +
        // 40 and 45 + 30.
        if (!isOnSteps(b, lo2, hi2, s2)) {
            continue;
        }
        ValueData& q = _compatibleAnswers.add();
        q.v1 = a;
        q.v2 = b;
        q.v4 = f;
        q.v5 = 5;
        q.v6 = 1;
        q.endValue = a + b;
        // Drawn once and kept, because a second draw could differ and print the same addend on
        // both sides.
        const bool swap = swapped();
        appendScaled(q.display, swap ? b : a, f);
        q.display += " + ";
        appendScaled(q.display, swap ? a : b, f);
        q.display += " = ?";
    }
}

bool AdditionLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    // How the number came about does not matter: 3 + 6 and 4 + 5, both showing their sum, are
    // equal, so the second one is drawn again when a set is filled.
    return shownScaled(question) == shownScaled(value);
}

std::string AdditionLogic::getCorrectAnswerText(const ValueData& question) const {
    const double f = question.v4;
    std::string text;
    appendScaled(text, question.v1, f);
    text += " + ";
    appendScaled(text, question.v2, f);
    // Zero stands for no third addend. That works because the three-addend objective starts its
    // addends at 2.
    if (question.v3 != 0) {
        text += " + ";
        appendScaled(text, question.v3, f);
    }
    text += " = ";
    // The whole numbers are added before scaling, so no rounding error from 0.1 or 0.01 builds up
    // in the sum.
    appendScaled(text, question.v1 + question.v2 + question.v3, f);
    return text;
}
