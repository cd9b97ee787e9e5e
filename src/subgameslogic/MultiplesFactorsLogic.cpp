/*
 * Poses questions about properties of a number: multiple, factor, prime, square or cube. v1 holds
 * the kind of question, v2 the number it names, if there is one, and endValue the number on the
 * crystal. generateAnswer makes a number that fits one objective; generateQuestion then gathers
 * what the selected objectives can ask about it through addCompatibleAnswers and picks one.
 * testAnswer checks the property itself, so a crystal made for another objective also counts if
 * its number fits.
 */
#include "subgameslogic/MultiplesFactorsLogic.h"

#include <algorithm>
#include <cmath>

#include "util/NumberText.h"
#include "util/RandomHelpers.h"

namespace {

std::unique_ptr<Level> level(int32_t id, const char* title, const char* shortTitle,
                             nlohmann::json data) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData(std::move(data)));
}

int64_t whole(double x) {
    return std::llround(x);
}

// 0 is a multiple of everything; nothing but 0 is a multiple of 0.
bool isMultiple(int64_t n, int64_t of) {
    // The zero case is split off because n % 0 is undefined.
    return of == 0 ? n == 0 : n % of == 0;
}

void collectDivisors(int32_t n, std::vector<int32_t>& out) {
    out.clear();
    // Starting at 3 and stopping before n leaves out 1, 2 and n itself: 12 gives 3, 4 and 6, while
    // 11 or 4 gives nothing.
    for (int32_t d = 3; d < n; ++d) {
        if (n % d == 0) {
            out.push_back(d);
        }
    }
}

}  // namespace

std::vector<std::unique_ptr<Level>> MultiplesFactorsLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(level(1, "Multiples of up to 12", "muliples up to 12",
                           {{"op", MULTIPLES}, {"min", 3}, {"max", 12}}));
    levels.push_back(level(2, "Factors of numbers up to 40", "factors up to 40",
                           {{"op", FACTORS}, {"min", 9}, {"max", 40}}));
    levels.push_back(level(3, "Prime Numbers", "primes", {{"op", PRIMES}}));
    levels.push_back(
        level(4, "Square Numbers", "squares", {{"op", SQUARES}, {"min", 2}, {"max", 10}}));
    levels.push_back(level(5, "Cube Numbers", "cubes", {{"op", CUBES}, {"min", 2}, {"max", 4}}));
    return levels;
}

bool MultiplesFactorsLogic::isListedPrime(int64_t n) {
    return std::find(PRIME_LIST.begin(), PRIME_LIST.end(), n) != PRIME_LIST.end();
}

bool MultiplesFactorsLogic::isSquare(int64_t n) {
    if (n < 0) {
        return false;
    }
    // The root is rounded and then checked in integers, so a slightly inexact sqrt does not
    // matter: 50 gives root 7, and 49 is not 50.
    const auto root = static_cast<int64_t>(std::llround(std::sqrt(static_cast<double>(n))));
    return root * root == n;
}

bool MultiplesFactorsLogic::isCube(int64_t n) {
    // Unlike a square, a cube may be negative, and cbrt handles that: -8 gives root -2 and passes.
    const auto root = static_cast<int64_t>(std::llround(std::cbrt(static_cast<double>(n))));
    return root * root * root == n;
}

int32_t MultiplesFactorsLogic::getPerLevelCount(int32_t levelCount) const {
    // Two levels at 3 and three levels at 2 both come to 6.
    return levelCount <= 2 ? 3 : 2;
}

bool MultiplesFactorsLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    const int64_t x = whole(value.endValue);
    switch (whole(question.v1)) {
        case MULTIPLES:
            return isMultiple(x, whole(question.v2));
        case FACTORS:
            // The arguments are swapped compared with MULTIPLES: here the crystal's number has to
            // divide the one named in the question.
            return isMultiple(whole(question.v2), x);
        case PRIMES:
            return isListedPrime(x);
        case SQUARES:
            return isSquare(x);
        case CUBES:
            return isCube(x);
        default:
            return false;
    }
}

void MultiplesFactorsLogic::generateAnswer(const Level& level, ValueData& value) {
    const LevelData& data = level.data();
    value.reset();
    const auto kind = static_cast<int32_t>(data.number("op"));
    value.v1 = kind;
    const auto min = static_cast<int32_t>(data.number("min"));
    const auto max = static_cast<int32_t>(data.number("max"));
    // The primes objective has no range; its v2 comes from the list further down.
    if (data.has("min")) {
        value.v2 = randomInt(min, max);
    }
    switch (kind) {
        case MULTIPLES: {
            // The product is kept to 100 at most and the multiplier to 12: table 7 allows 14 and
            // is cut to 12, table 9 allows 11, and table 12 allows 8, which ends at 96. A table
            // above 100 would leave no multiplier to draw.
            const double perTable = 100 / value.v2;
            const int32_t k = perTable > 12 ? 12 : static_cast<int32_t>(std::floor(perTable));
            value.v3 = randomInt(1, k);
            value.endValue = value.v2 * value.v3;
            break;
        }
        case FACTORS: {
            int32_t number = 0;
            _divisors.clear();
            // A number without a divisor to show, such as 11 or 13, is drawn again, up to a fixed
            // number of tries so that the loop ends.
            for (int32_t draw = 0; draw < MAX_FACTOR_DRAWS && _divisors.empty(); ++draw) {
                number = randomInt(min, max);
                collectDivisors(number, _divisors);
            }
            // Practically never needed: rather than leave a crystal without a number, take the
            // first number of the range that has a factor to show.
            for (int32_t n = min; _divisors.empty() && n <= max; ++n) {
                number = n;
                collectDivisors(number, _divisors);
            }
            // With nothing to show the record keeps an empty display and an endValue as reset left
            // it.
            if (_divisors.empty()) {
                return;
            }
            // This replaces the v2 drawn before the switch, so that v2 is the number whose divisor
            // v3 is.
            value.v2 = number;
            value.v3 = *randomElement(_divisors);
            value.endValue = value.v3;
            break;
        }
        case PRIMES:
            value.v2 = *randomElement(PRIME_LIST);
            value.endValue = value.v2;
            break;
        case SQUARES:
            value.v3 = value.v2 * value.v2;
            value.endValue = value.v3;
            break;
        case CUBES:
            value.v3 = value.v2 * value.v2 * value.v2;
            value.endValue = value.v3;
            break;
        default:
            return;
    }
    appendNumber(value.display, value.endValue);
}

void MultiplesFactorsLogic::addCompatibleAnswers(const Level& level, const ValueData& chosen) {
    const int64_t x = whole(chosen.endValue);
    // Adds a question with its fixed wording and returns the record, so that the caller can append
    // the named number at once. Kinds that name no number pass 0, which testAnswer does not read
    // for them.
    const auto add = [&](int32_t kind, int64_t named, const char* text) -> ValueData& {
        ValueData& question = _compatibleAnswers.add();
        question.v1 = kind;
        question.v2 = static_cast<double>(named);
        question.endValue = chosen.endValue;
        question.display += text;
        return question;
    };
    switch (static_cast<int32_t>(level.data().number("op"))) {
        case MULTIPLES:
            // The limits repeat the range of objective 1 and have to change along with it. For 24
            // the questions name 3, 4, 6, 8 and 12.
            for (int64_t d = 3; d <= 12 && d <= x; ++d) {
                if (x % d == 0) {
                    appendNumber(add(MULTIPLES, d, "Shoot a multiple of ").display,
                                 static_cast<double>(d));
                }
            }
            break;
        case FACTORS:
            // Starting above x keeps a number from being asked as a factor of itself: 12 gives 24
            // and 36. Numbers above 20 get no question, as their double passes 40, and x > 0 keeps
            // the remainder from dividing by zero.
            for (int64_t m = x + 1; x > 0 && m <= 40; ++m) {
                if (m % x == 0) {
                    appendNumber(add(FACTORS, m, "Shoot a factor of ").display,
                                 static_cast<double>(m));
                }
            }
            break;
        case PRIMES:
            if (isListedPrime(x)) {
                add(PRIMES, 0, "Shoot a prime number");
            }
            break;
        case SQUARES:
            if (isSquare(x)) {
                add(SQUARES, 0, "Shoot a square number");
            }
            break;
        case CUBES:
            if (isCube(x)) {
                add(CUBES, 0, "Shoot a cube number");
            }
            break;
        default:
            break;
    }
}

// Draws the kind first and then a question of that kind, so kinds with many questions do not crowd
// out the others. With multiples and squares selected, 36 has five multiple questions and one
// square question; an even draw over kinds gives the square one chance in two instead of one in
// six.
void MultiplesFactorsLogic::generateQuestion(const Levels& levels, const ValueData& chosen,
                                             ValueData& result) {
    _compatibleAnswers.clear();
    for (const Level* level : levels) {
        // The level has to be set before its questions are added, since levelOf later tells which
        // objective a question came from.
        _compatibleAnswers.setLevel(level->id());
        addCompatibleAnswers(*level, chosen);
    }
    _kinds.clear();
    for (const ValueData& question : _compatibleAnswers) {
        const auto kind = static_cast<int32_t>(question.v1);
        if (std::find(_kinds.begin(), _kinds.end(), kind) == _kinds.end()) {
            _kinds.push_back(kind);
        }
    }
    const std::optional<int32_t> kind = randomElement(_kinds);
    // No selected objective can ask about this number, so the question is emptied and its level id
    // set to 0.
    if (!kind) {
        result.reset();
        _questionLevelId = 0;
        return;
    }
    _ofKind.clear();
    // Positions are collected instead of records because levelOf needs the index. The drawn kind
    // came from this same list, so at least one position is found and the draw below has a value.
    for (std::size_t i = 0; i < _compatibleAnswers.size(); ++i) {
        if (static_cast<int32_t>(_compatibleAnswers[i].v1) == *kind) {
            _ofKind.push_back(i);
        }
    }
    const std::size_t index = *randomElement(_ofKind);
    result.setData(_compatibleAnswers[index]);
    _questionLevelId = _compatibleAnswers.levelOf(index);
}
