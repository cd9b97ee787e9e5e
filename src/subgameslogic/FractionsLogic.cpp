/*
 * Draws a fraction and a whole number for a crystal, then searches an objective for the questions
 * that have the same result. getLevels lists the allowed numerators, denominators and limits, and
 * both generateAnswer and addCompatibleAnswers read them, so a new property has to be handled in
 * both. Results are matched through hundredths, an integer worked out from v1, v2 and v3, and not
 * through the rounded endValue or the text.
 */
#include "subgameslogic/FractionsLogic.h"

#include "util/NumberHelpers.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle,
                             nlohmann::json data) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData(std::move(data)));
}

// Both ends are included and the list ascends, which the early break on improper numerators in
// addCompatibleAnswers depends on. If from is above to, the list is empty.
nlohmann::json range(int32_t from, int32_t to) {
    nlohmann::json list = nlohmann::json::array();
    for (int32_t i = from; i <= to; ++i) {
        list.push_back(i);
    }
    return list;
}

// A missing or non-numeric entry reads as 0, and a single number answers to index 0 like a list of
// one.
int32_t entryInt(const LevelData& data, const char* key, std::size_t index) {
    return static_cast<int32_t>(data.entry(key, index));
}

}  // namespace

std::vector<std::unique_ptr<Level>> FractionsLogic::getLevels() {
    using nlohmann::json;
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "1/2 of numbers up to 20 (whole answers)", "1/2 up to 20",
                           {{"nom", 1}, {"denom", 2}, {"max", 20}, {"whole", true}}));
    levels.push_back(level(2, "1/2 of numbers up to 40 (whole answers)", "1/2 up to 40",
                           {{"nom", 1}, {"denom", 2}, {"min", 20}, {"max", 40}, {"whole", true}}));
    levels.push_back(level(3, "1/2 of numbers up to 100 (whole answers)", "1/2 up to 100",
                           {{"nom", 1}, {"denom", 2}, {"min", 40}, {"max", 100}, {"whole", true}}));
    levels.push_back(level(4, "1/4 of numbers up to 100 (whole answers)", "1/4 up to 100",
                           {{"nom", 1}, {"denom", 4}, {"min", 40}, {"max", 100}, {"whole", true}}));
    levels.push_back(level(5, "unit fractions up to 50 (whole answers)", "unit up to 50",
                           {{"nom", 1}, {"denom", {2, 3, 4, 5}}, {"max", 50}, {"whole", true}}));
    levels.push_back(level(6, "1/10 of multiples of 10 (whole answers)", "1/10 of 10x",
                           {{"nom", 1}, {"denom", 10}, {"max", 99}, {"whole", true}}));
    levels.push_back(level(7, "multiples of 1/10 of multiples of 10 (whole answers)",
                           "1/10x of 10x",
                           {{"nom", range(1, 9)}, {"denom", 10}, {"max", 99}, {"whole", true}}));
    // qLimit caps the whole number at 12 times the denominator, so thirds stop at 36 and quarters
    // at 48 although max is 100.
    levels.push_back(level(8, "simple multi-part fractions of up to 100 (whole answers)",
                           "simple multipart up to 100",
                           {{"nom", range(1, 10)},
                            {"denom", {3, 4, 5, 10}},
                            {"max", 100},
                            {"whole", true},
                            {"qLimit", 12}}));
    levels.push_back(level(9, "harder multi-part fractions of up to 100 (whole answers)",
                           "Harder multipart up to 100",
                           {{"nom", range(1, 10)},
                            {"denom", {6, 7, 8, 9, 11, 12}},
                            {"max", 100},
                            {"whole", true},
                            {"qLimit", 12}}));
    levels.push_back(level(10, "1/10 of numbers up to 100 (inc. decimal answers)",
                           "1/10 of up to 100",
                           {{"nom", 1}, {"denom", 10}, {"max", 100}, {"whole", false}}));
    levels.push_back(level(11, "multiples of 1/10 of up to 100 (inc. decimal answers)",
                           "1/10x up to 100",
                           {{"nom", range(1, 9)}, {"denom", 10}, {"max", 100}, {"whole", false}}));
    levels.push_back(
        level(12, "unit fractions up to 20 (inc. decimal answers)", "unit up to 20",
              {{"nom", 1}, {"denom", {2, 3, 4, 5, 6, 7, 8, 9}}, {"max", 20}, {"whole", false}}));
    return levels;
}

int64_t FractionsLogic::hundredths(double numerator, double denominator, double whole) {
    if (denominator == 0) {
        return -1;  // not a fraction (an empty record): matches nothing real
    }
    // Multiplying first matters: 7 * 1 / 3 and 14 * 1 / 6 divide exact products of equal ratio, so
    // both give 233. Dividing first would round 1/3 and 1/6 separately and could split equal
    // answers.
    return static_cast<int64_t>((whole * numerator) / denominator * 100);
}

bool FractionsLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return hundredths(question) == hundredths(value);
}

void FractionsLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();

    const std::size_t denominators = data.size("denom");
    int32_t denominator = entryInt(data, "denom", 0);
    if (denominators > 1) {
        denominator = entryInt(data, "denom", static_cast<std::size_t>(randomIndex(denominators)));
    }

    int32_t numerator = entryInt(data, "nom", 0);
    const std::size_t numerators = data.size("nom");
    if (numerators > 1) {
        // From a list only proper numerators that do not divide the denominator (so never 1).
        _choices.clear();
        for (std::size_t i = 0; i < numerators; ++i) {
            const int32_t n = entryInt(data, "nom", i);
            // For 10 and a list of 1 to 10 this keeps 3, 4, 6, 7, 8 and 9; 2/10 and 5/10 are
            // dropped because they reduce to unit fractions.
            if (n > 0 && n < denominator && denominator % n != 0) {
                _choices.push_back(n);
            }
        }
        // With a denominator of 2 nothing passes the filter and 1 is used. From 3 up, denominator
        // - 1 qualifies whenever the list contains it.
        numerator = randomElement(_choices).value_or(1);
    }

    const int32_t lo = static_cast<int32_t>(data.number("min", 1));
    const int32_t max = static_cast<int32_t>(data.number("max", lo));
    int32_t whole = lo;
    if (data.flag("whole")) {
        const bool limited = data.has("qLimit");
        const int32_t limit = denominator * static_cast<int32_t>(data.number("qLimit"));
        // The numerator has been copied out by now, so the same list can hold the candidate whole
        // numbers.
        _choices.clear();
        for (int32_t m = lo; m <= max; ++m) {
            if (m % denominator == 0 && (!limited || m <= limit)) {
                _choices.push_back(m);
            }
        }
        // If no multiple lies in the range, the denominator itself still gives a whole answer,
        // since n/d of d is n.
        whole = randomElement(_choices).value_or(denominator);
    } else {
        // The upper end is 12 times the denominator or max, whichever is less: for 1/2 of numbers
        // up to 20, 24 gives way to 20.
        const int32_t hi = denominator * 12 < max ? denominator * 12 : max;
        whole = randomInt(lo, hi);
    }

    value.v1 = numerator;
    value.v2 = denominator;
    value.v3 = whole;
    value.endValue = aproximate(value.v3 * value.v1 / value.v2);
    // appendNumber adds to the text, so what a reused record held before has to go first.
    value.display.clear();
    appendNumber(value.display, value.endValue);
}

// Goes through the objective's fractions and whole numbers and adds a question for each match, so
// one answer can bring several: in objective 8 an answer of 10 gives 2/3 of 15, 1/3 of 30 and 1/4
// of 40, among others.
void FractionsLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const LevelData& data = level.data();
    const int64_t target = hundredths(chosen);
    const int32_t max = static_cast<int32_t>(data.number("max"));
    const bool whole = data.flag("whole");
    const bool limited = data.has("qLimit");
    const int32_t qLimit = static_cast<int32_t>(data.number("qLimit"));

    const std::size_t denominators = data.size("denom");
    const std::size_t numerators = data.size("nom");
    for (std::size_t di = 0; di < denominators; ++di) {
        const int32_t d = entryInt(data, "denom", di);
        // In whole objectives d becomes the step of the innermost loop, and a step of 0 would
        // never reach max.
        if (d <= 0) {
            continue;
        }
        for (std::size_t ni = 0; ni < numerators; ++ni) {
            const int32_t n = entryInt(data, "nom", ni);
            if (n >= d) {
                break;
            }
            // This drops 2/4 or 5/10 but lets 1 through, so a list objective can ask for unit
            // fractions even though the filter in generateAnswer removes 1.
            if (n > 1 && d % n == 0) {
                continue;
            }
            // Whole objectives only take multiples of the denominator, up to its limit.
            const int32_t step = whole ? d : 1;
            for (int32_t m = step; m <= max; m += step) {
                // m only grows, so nothing after the limit can qualify.
                if (whole && limited && m > d * qLimit) {
                    break;
                }
                if (hundredths(n, d, m) != target) {
                    continue;
                }
                ValueData& question = _compatibleAnswers.add();
                question.v1 = n;
                question.v2 = d;
                question.v3 = m;
                // The conversion to double keeps this from being an integer division, where 7 * 1
                // / 3 would be 2.
                question.endValue = aproximate(double(m) * n / d);
                appendNumber(question.display, n);
                question.display += '/';
                appendNumber(question.display, d);
                question.display += " of ";
                appendNumber(question.display, m);
            }
        }
    }
}

std::string FractionsLogic::getCorrectAnswerText(const ValueData& question) const {
    std::string text = numberText(question.v1) + "/" + numberText(question.v2) + " of " +
                       numberText(question.v3) + " = ";
    // The result is worked out again from the three parts, so it does not depend on endValue being
    // set.
    appendRounded(text, question.v3 * question.v1 / question.v2);
    return text;
}
