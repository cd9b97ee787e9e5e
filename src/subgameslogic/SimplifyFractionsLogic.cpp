/*
 * Draws a fraction already in its simplest form for a crystal, then enlarges it into questions.
 * generateAnswer leaves the simplest form in v1 and v2; addCompatibleAnswers copies that pair into
 * the question and puts the multiplied pair, the one the text shows, in v3 and v4. testAnswer can
 * therefore compare v1 and v2 directly, with no reducing at answer time.
 */
#include "subgameslogic/SimplifyFractionsLogic.h"

#include <algorithm>

#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

const nlohmann::json& denominators() {
    static const nlohmann::json list = {2, 3, 4, 5, 6, 8, 10, 20, 100};
    return list;
}

void appendFraction(std::string& out, double numerator, double denominator) {
    appendNumber(out, numerator);
    out += '/';
    appendNumber(out, denominator);
}

}  // namespace

std::vector<std::unique_ptr<Level>> SimplifyFractionsLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(std::make_unique<Level>(
        1, "Find fractions in their simplest form (unit fraction answers)", "unit fractions",
        LevelData({{"denom", denominators()}, {"unit", true}})));
    levels.push_back(std::make_unique<Level>(
        2, "Find fractions in their simplest form (inc. multipart fraction answers)", "multi-part",
        LevelData({{"denom", denominators()}, {"unit", false}})));
    return levels;
}

// The division rounds down and keeps the enlarged denominator at 51 or below: 8 gives 6, so up to
// 48. The fixed cases go further, to 10 × 10 = 100, 20 × 5 = 100 and 100 × 10 = 1000; by the
// division 100 would get 0 and so no question. A zero or negative denominator returns 0 without
// dividing.
int32_t SimplifyFractionsLogic::multiplierLimit(int32_t denominator) {
    if (denominator == 100 || denominator == 10) {
        return 10;
    }
    if (denominator == 20) {
        return 5;
    }
    return denominator > 0 ? 51 / denominator : 0;
}

bool SimplifyFractionsLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.v1 == value.v1 && question.v2 == value.v2;
}

void SimplifyFractionsLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();
    value.reset();
    const std::size_t count = data.size("denom");
    // A negative index would turn huge in the cast to size_t, so it is raised to 0 first.
    const auto denominator = static_cast<int32_t>(
        data.entry("denom", static_cast<std::size_t>(std::max(0, randomIndex(count)))));
    int32_t numerator = 1;
    if (!data.flag("unit")) {
        // Numerators sharing no listed prime with the denominator: the fraction is in its
        // simplest form.
        _choices.clear();
        // For 10 this keeps 1, 3, 7 and 9. A new denominator with a prime factor above 23 needs
        // that prime added to PRIMES, or 29/58 would pass as simplest.
        for (int32_t k = 1; k < denominator; ++k) {
            bool coprime = true;
            for (int32_t prime : PRIMES) {
                if (denominator % prime == 0 && k % prime == 0) {
                    coprime = false;
                    break;
                }
            }
            if (coprime) {
                _choices.push_back(k);
            }
        }
        numerator = randomElement(_choices).value_or(1);
    }
    value.v1 = numerator;
    value.v2 = denominator;
    appendFraction(value.display, value.v1, value.v2);
}

void SimplifyFractionsLogic::addCompatibleAnswers(const Level&, const ValueData& chosen) {
    const int32_t limit = multiplierLimit(static_cast<int32_t>(chosen.v2));
    // Starting at 2 leaves out the simplest form itself: 3/4 has the limit 12 and gives 6/8 up to
    // 36/48.
    for (int32_t k = 2; k <= limit; ++k) {
        ValueData& question = _compatibleAnswers.add();
        question.v1 = chosen.v1;
        question.v2 = chosen.v2;
        question.v3 = chosen.v1 * k;
        question.v4 = chosen.v2 * k;
        question.display += "shoot ";
        appendFraction(question.display, question.v3, question.v4);
        question.display += " in its simplest form";
    }
}

std::string SimplifyFractionsLogic::getCorrectAnswerText(const ValueData& question) const {
    std::string text;
    appendFraction(text, question.v3, question.v4);
    text += " = ";
    appendFraction(text, question.v1, question.v2);
    return text;
}
