/*
 * Draws a fraction, has the derived topic write it through answerText, and asks for that same
 * fraction back. The denominator is in v1 and the numerator in v2, and matching uses these two
 * alone, never the displayed text, so a derived topic can change its format without affecting
 * which answers count. The correct answer goes through answerText too, so it reads just like the
 * crystal.
 */
#include "subgameslogic/FractionsToXBase.h"

#include <cmath>

#include "util/NumberHelpers.h"
#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle,
                             nlohmann::json data) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData(std::move(data)));
}

// The fraction rounded to two decimals, or NaN for an empty record (so it equals nothing).
double rounded(const ValueData& fraction) {
    if (fraction.v1 == 0) {
        return std::nan("");
    }
    return aproximate(fraction.v2 / fraction.v1);
}

}  // namespace

std::vector<std::unique_ptr<Level>> FractionsToXBase::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Unit fractions (e.g. 1/2, 1/4, 1/5, 1/10, 1/100)", "unit fractions",
                           {{"denom", {2, 4, 5, 10, 100}}}));
    levels.push_back(level(2, "Multi-part fractions (e.g. 3/4, 2/5, 7/10, 58/100)",
                           "multi-part fractions", {{"denom", {4, 5, 10, 100}}, {"multi", true}}));
    levels.push_back(level(3, "Harder unit fractions (as per level 1 plus 1/3, 1/6, 1/8)",
                           "harder unit fractions", {{"denom", {2, 3, 4, 5, 6, 8, 10, 100}}}));
    levels.push_back(level(4, "Harder multi-part fractions (e.g. 2/3, 5/6, 3/8)",
                           "harder multi-part fractions",
                           {{"denom", {3, 4, 5, 6, 8, 10, 100}}, {"multi", true}}));
    levels.push_back(level(5, "Improper fractions", "imporper fractions",
                           {{"denom", {2, 3, 4, 5, 6, 8, 10, 100}}, {"improper", true}}));
    return levels;
}

bool FractionsToXBase::testAnswer(const ValueData& question, const ValueData& value) const {
    // NaN differs even from itself, so two empty records do not match either. 2/3 and 67/100 both
    // round to 0.67 and therefore do match.
    return rounded(question) == rounded(value);
}

void FractionsToXBase::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();
    const int32_t index = randomIndex(data.size("denom"));
    // A negative index must not reach the cast, where it would become a huge unsigned value.
    const auto denominator =
        static_cast<int32_t>(data.entry("denom", static_cast<std::size_t>(index < 0 ? 0 : index)));
    int32_t numerator = 1;
    if (data.flag("improper")) {
        // The value lies strictly between 1 and 2: halves give only 3/2, eighths 9/8 to 15/8. The
        // range is empty for denominators below 2.
        numerator = randomInt(denominator + 1, 2 * denominator - 1);
    } else if (data.flag("multi")) {
        // This needs a denominator of at least 3, which the lists marked multi keep to. Fractions
        // are not reduced, so 2/4 can come up.
        numerator = randomInt(2, denominator - 1);
    }
    value.v1 = denominator;
    value.v2 = numerator;
    value.display = answerText(numerator, denominator);
}

// The objective is not consulted: the one question added names exactly the chosen fraction,
// unreduced.
void FractionsToXBase::addCompatibleAnswers(const Level&, const ValueData& chosen) {
    ValueData& question = _compatibleAnswers.add();
    question.v1 = chosen.v1;
    question.v2 = chosen.v2;
    appendNumber(question.display, question.v2);
    question.display += '/';
    appendNumber(question.display, question.v1);
    question.display += " = ?";
}

std::string FractionsToXBase::getCorrectAnswerText(const ValueData& question) const {
    return numberText(question.v2) + "/" + numberText(question.v1) + " = " +
           answerText(question.v2, question.v1);
}
