#include "learning/WorkedLine.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "func/NumberWords.h"
#include "general/SubGameIds.h"
#include "learning/CheckedWhole.h"
#include "util/NumberHelpers.h"
#include "util/NumberText.h"

namespace learning {

namespace {

std::string num(double value, int32_t factor = 100) {
    return roundedText(value, factor);
}

std::string whole(int64_t value) {
    return std::to_string(value);
}

int64_t asInt(double value) {
    return checked::nearest(value);
}

std::string times(const std::string& a, const std::string& b) {
    return a + " " + TIMES + " " + b;
}

std::string minus(const std::string& a, const std::string& b) {
    return a + " " + MINUS + " " + b;
}

std::string divide(const std::string& a, const std::string& b) {
    return a + " " + DIVIDE + " " + b;
}

// The question text with the signs a pupil reads: "-" becomes "−", "x" between numbers "×".
std::string pretty(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const bool spaced =
            i > 0 && i + 1 < text.size() && text[i - 1] == ' ' && text[i + 1] == ' ';
        if (spaced && text[i] == '-') {
            out += MINUS;
        } else if (spaced && text[i] == 'x') {
            out += TIMES;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The numbers of a text in reading order (digits with an optional decimal part).
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    size_t i = 0;
    while (i < text.size()) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[end])) != 0 ||
                (text[end] == '.' && end + 1 < text.size() &&
                 std::isdigit(static_cast<unsigned char>(text[end + 1])) != 0))) {
            ++end;
        }
        numbers.push_back(std::strtod(text.substr(i, end - i).c_str(), nullptr));
        i = end;
    }
    return numbers;
}

// ---- sums and differences -------------------------------------------------------------------

std::string countOn(const std::string& from, const std::string& to, const std::string& result) {
    return "count on from " + from + " to " + to + ", that is " + result;
}

std::string addition(const ValueData& q) {
    const double f = q.v4 == 0 ? 1 : q.v4;
    const double a = aproximate(q.v1 * f), b = aproximate(q.v2 * f), c = aproximate(q.v3 * f);
    const double sum = aproximate((q.v1 + q.v2 + q.v3) * f);
    const bool wholeNumbers = f == 1;
    const int kind = int(q.v5);
    if (kind == 1 || kind == 2) {
        const double hidden = kind == 1 ? a : b;
        const double known = kind == 1 ? b : a;
        const std::string head = pretty(q.display) + ": ";
        if (wholeNumbers && sum <= 20) {
            return head + countOn(num(known), num(sum), num(hidden));
        }
        return head + minus(num(sum), num(known)) + " = " + num(hidden);
    }
    if (q.v3 != 0) {
        return num(a) + " + " + num(b) + " + " + num(c) + " = " + num(a + b) + " + " + num(c) +
               " = " + num(sum);
    }
    // The two numbers in the order the question shows them.
    const std::vector<double> shown = numbersIn(q.display);
    const double first = shown.size() >= 2 ? shown[0] : a;
    const double second = shown.size() >= 2 ? shown[1] : b;
    const std::string start = num(first) + " + " + num(second) + " = ";
    if (wholeNumbers && first >= 10 && second >= 10) {
        const int64_t ones = asInt(second) % 10;
        const int64_t tens = asInt(second) - ones;
        if (ones != 0) {
            return start + num(first) + " + " + whole(tens) + " + " + whole(ones) + " = " +
                   num(first + double(tens)) + " + " + whole(ones) + " = " + num(sum);
        }
    }
    if (wholeNumbers && first >= 10 && second < 10) {
        // Make the next ten first: 47 + 8 = 47 + 3 + 5.
        const int64_t toTen = (10 - asInt(first) % 10) % 10;
        if (toTen != 0 && asInt(second) > toTen) {
            return start + num(first) + " + " + whole(toTen) + " + " +
                   whole(asInt(second) - toTen) + " = " + num(first + double(toTen)) + " + " +
                   whole(asInt(second) - toTen) + " = " + num(sum);
        }
    }
    return start + num(sum);
}

std::string subtraction(const ValueData& q) {
    const double f = q.v4 == 0 ? 1 : q.v4;
    const double a = aproximate(q.v1 * f), b = aproximate(q.v2 * f);
    const double d = aproximate(q.endValue * f);
    const bool wholeNumbers = f == 1;
    const int kind = int(q.v5);
    if (kind == 1) {
        return pretty(q.display) + ": " + num(d) + " + " + num(b) + " = " + num(a);
    }
    if (kind == 2) {
        return pretty(q.display) + ": " + minus(num(a), num(d)) + " = " + num(b);
    }
    if (wholeNumbers && a <= 20) {
        return minus(num(a), num(b)) + ": " + countOn(num(b), num(a), num(d));
    }
    if (wholeNumbers && b >= 10) {
        const int64_t ones = asInt(b) % 10;
        const int64_t tens = asInt(b) - ones;
        if (ones != 0) {
            return minus(num(a), num(b)) + " = " + minus(minus(num(a), whole(tens)), whole(ones)) +
                   " = " + minus(num(a - double(tens)), whole(ones)) + " = " + num(d);
        }
    }
    return minus(num(a), num(b)) + " = " + num(d);
}

// ---- times tables and halves ----------------------------------------------------------------

// c lots of g worked from facts a pupil knows (doubles, fives, tens).
std::string lotsOf(int64_t c, int64_t g) {
    const std::string gs = whole(g);
    const int64_t p = c * g;
    switch (c) {
        case 1:
        case 10:
            return whole(p);
        case 2:
            return gs + " + " + gs + " = " + whole(p);
        case 3:
            return gs + " + " + gs + " + " + gs + " = " + whole(p);
        case 4:
            return gs + " + " + gs + " + " + gs + " + " + gs + " = " + whole(p);
        case 5:
            return divide(times("10", gs), "2") + " = " + divide(whole(10 * g), "2") + " = " +
                   whole(p);
        case 6:
        case 7:
        case 8:
            return times("5", gs) + " + " + times(whole(c - 5), gs) + " = " + whole(5 * g) + " + " +
                   whole((c - 5) * g) + " = " + whole(p);
        case 9:
            return minus(times("10", gs), gs) + " = " + minus(whole(10 * g), gs) + " = " + whole(p);
        case 11:
            return times("10", gs) + " + " + gs + " = " + whole(10 * g) + " + " + gs + " = " +
                   whole(p);
        case 12:
            return times("10", gs) + " + " + times("2", gs) + " = " + whole(10 * g) + " + " +
                   whole(2 * g) + " = " + whole(p);
        default:
            return whole(p);
    }
}

std::string multiplication(const ValueData& q) {
    const double f = q.v3 == 0 ? 1 : q.v3;
    const double product = aproximate(q.v2 * f);
    const std::string& text = q.display;
    if (text.rfind("double ", 0) == 0) {
        const double n = aproximate(q.v2 / 2 * f);
        const std::string ns = num(n);
        if (f == 1 && n >= 20) {
            const int64_t ones = asInt(n) % 10;
            if (ones != 0) {
                const int64_t rest = asInt(n) - ones;
                return "double " + ns + " = double " + whole(rest) + " + double " + whole(ones) +
                       " = " + whole(2 * rest) + " + " + whole(2 * ones) + " = " + num(product);
            }
        }
        return "double " + ns + " = " + ns + " + " + ns + " = " + num(product);
    }
    const size_t square = text.find("\xC2\xB2");
    const size_t cube = text.find("\xC2\xB3");
    if (square != std::string::npos || cube != std::string::npos) {
        // The base as the number it is, not whatever text a damaged record put before the sign.
        const std::vector<double> bases = numbersIn(text.substr(0, std::min(square, cube)));
        if (bases.size() != 1 || !checked::usable(bases[0])) {
            return {};
        }
        const std::string base = num(bases[0]);
        std::string line = text + " = " + times(base, base);
        if (cube != std::string::npos) {
            line = text + " = " + times(times(base, base), base);
        }
        return line + " = " + num(product);
    }
    const std::vector<double> factors = numbersIn(text);
    if (factors.size() < 2 || !checked::usable(factors[0]) || !checked::usable(factors[1])) {
        return {};
    }
    const int64_t a = asInt(factors[0]), b = asInt(factors[1]);
    const std::string head = times(whole(a), whole(b)) + " = ";
    // One factor counts the lots: the one with the easiest rule (2, 10, 11, then 5), else the
    // smaller; 8 × 7 is 7 lots of 8, worked as 5 lots and 2 lots.
    int64_t c = std::min(a, b), g = std::max(a, b);
    for (int64_t easy : {2, 10, 11, 5}) {
        if (a == easy || b == easy) {
            c = easy;
            g = a == easy ? b : a;
            break;
        }
    }
    if (c == 1 || c > 12) {
        return head + whole(a * b);
    }
    if (c == 10) {
        return head + whole(g) + " tens = " + whole(a * b);
    }
    return head + lotsOf(c, g);
}

std::string division(const ValueData& q) {
    const double f = q.v3 == 0 ? 1 : q.v3;
    const double dividend = aproximate(q.v1 * f);
    const double quotient = aproximate(q.endValue * f);
    if (q.display.rfind("Half of ", 0) == 0) {
        const std::string ds = num(dividend);
        if (f == 1 && dividend >= 20) {
            const int64_t ones = asInt(dividend) % 10;
            const int64_t rest = asInt(dividend) - ones;
            if (ones != 0 && rest % 2 == 0) {
                return "half of " + ds + " = half of " + whole(rest) + " + half of " + whole(ones) +
                       " = " + whole(rest / 2) + " + " + whole(ones / 2) + " = " + num(quotient);
            }
        }
        return "half of " + ds + " = " + divide(ds, "2") + " = " + num(quotient);
    }
    if (q.v2 * f == 0) {
        return {};
    }
    const std::string divisor = num(q.v2 * f);
    const std::string fact = divide(num(dividend), divisor);
    return fact + ": " + times(divisor, num(quotient)) + " = " + num(dividend) + ", so " + fact +
           " = " + num(quotient);
}

// ---- fractions ------------------------------------------------------------------------------

std::string fraction(double top, double bottom) {
    return num(top) + "/" + num(bottom);
}

std::string fractionOf(const ValueData& q) {
    const double n = q.v1, d = q.v2, m = q.v3;
    if (d < 1) {
        return {};
    }
    const std::string head = fraction(n, d) + " of " + num(m) + " = ";
    const double result = aproximate(m * n / d);
    if (n == 1) {
        return head + divide(num(m), num(d)) + " = " + num(result);
    }
    std::string line = head + times(divide(num(m), num(d)), num(n));
    if (std::fmod(m, d) == 0) {
        line += " = " + times(num(m / d), num(n));
    }
    return line + " = " + num(result);
}

std::string simplify(const ValueData& q) {
    if (q.v1 < 1 || q.v2 < 1 || q.v3 < 1 || q.v4 < 1) {
        return {};
    }
    const double k = q.v1 != 0 ? q.v3 / q.v1 : 1;
    return fraction(q.v3, q.v4) + ": " + divide(num(q.v3), num(k)) + " = " + num(q.v1) + " and " +
           divide(num(q.v4), num(k)) + " = " + num(q.v2) + ", so " + fraction(q.v1, q.v2);
}

// The fraction over 10 or 100 when its denominator divides one of them; 0 when not.
int64_t tenthsOrHundredths(int64_t denominator) {
    if (denominator <= 0) {
        return 0;
    }
    if (10 % denominator == 0) {
        return 10;
    }
    if (100 % denominator == 0) {
        return 100;
    }
    return 0;
}

std::string toDecimal(const ValueData& q) {
    const int64_t d = asInt(q.v1), n = asInt(q.v2);
    if (d < 1) {
        return {};
    }
    const std::string head = fraction(double(n), double(d)) + " = ";
    const std::string answer = num(double(n) / double(d), 1000);
    const int64_t over = tenthsOrHundredths(d);
    if (over == d) {
        return head + answer;
    }
    if (over != 0) {
        return head + fraction(double(n * (over / d)), double(over)) + " = " + answer;
    }
    return head + divide(whole(n), whole(d)) + " = " + answer;
}

std::string toPercent(const ValueData& q) {
    const int64_t d = asInt(q.v1), n = asInt(q.v2);
    if (d < 1) {
        return {};
    }
    const std::string head = fraction(double(n), double(d)) + " = ";
    const std::string answer = num(double(n) / double(d) * 100, 10) + "%";
    if (d == 100) {
        return head + answer;
    }
    if (100 % d == 0) {
        return head + fraction(double(n * (100 / d)), 100) + " = " + answer;
    }
    return head + times(divide(whole(n), whole(d)), "100%") + " = " + answer;
}

// ---- numerals, words, rounding and clocks ---------------------------------------------------

// Beyond this a numeral is a row of M's, no longer a thing to read.
constexpr int64_t MAX_ROMAN = 4999;

std::string roman(const ValueData& q) {
    int64_t n = asInt(q.v1);
    if (n < 1 || n > MAX_ROMAN) {
        return {};
    }
    std::vector<std::pair<std::string, int64_t>> parts;
    for (int64_t place : {1000, 100, 10, 1}) {
        const int64_t part = n / place * place;
        if (part > 0) {
            parts.emplace_back(romanNumeral(int32_t(part)), part);
        }
        n -= part;
    }
    std::string letters, values;
    for (const auto& [numeral, value] : parts) {
        letters += (letters.empty() ? "" : " + ") + numeral;
        values += (values.empty() ? "" : " + ") + whole(value);
    }
    const std::string answer = whole(asInt(q.v1));
    if (parts.size() == 1) {
        return q.display + " = " + answer;
    }
    return q.display + " = " + letters + " = " + values + " = " + answer;
}

std::string readingNumber(const ValueData& q) {
    const int64_t n = asInt(q.v1);
    const std::string answer = formatNumber(n);
    if (n <= 12) {
        return q.display + " = " + answer;
    }
    if (n < 100) {
        const int64_t ones = n % 10;
        const int64_t tens = n - ones;
        if (ones == 0) {
            return q.display + " = " + answer;
        }
        return q.display + " = " + whole(tens) + " + " + whole(ones) + " = " + answer;
    }
    std::vector<std::string> parts;
    if (n < 1000) {
        for (int64_t place : {100, 10, 1}) {
            const int64_t part = n % (place * 10) / place * place;
            if (part > 0) {
                parts.push_back(whole(part));
            }
        }
    } else {
        if (n >= 1000000) {
            parts.push_back(whole(n / 1000000) + " million");
        }
        if (n / 1000 % 1000 > 0) {
            parts.push_back(whole(n / 1000 % 1000) + " thousand");
        }
        if (n % 1000 > 0) {
            parts.push_back(whole(n % 1000));
        }
    }
    std::string line;
    for (const std::string& part : parts) {
        line += (line.empty() ? "" : " + ") + part;
    }
    return line + " = " + answer;
}

// The name of the place worth value (1 the ones, 0.1 the tenths).
std::string placeName(double value) {
    const double v = aproximate(value, 10000);
    if (v >= 1000) {
        return "thousands";
    }
    if (v >= 100) {
        return "hundreds";
    }
    if (v >= 10) {
        return "tens";
    }
    if (v >= 1) {
        return "ones";
    }
    if (v >= 0.1) {
        return "tenths";
    }
    if (v >= 0.01) {
        return "hundredths";
    }
    return "thousandths";
}

std::string rounding(const ValueData& q) {
    const double f = q.v4 == 0 ? 1 : q.v4;
    const int64_t unit = asInt(q.v1);
    const int64_t n = asInt(q.v3);
    if (unit < 10) {
        return {};
    }
    const int64_t digit = n / (unit / 10) % 10;
    const double shown = aproximate(double(n) * f, 10000);
    const double rounded = aproximate(q.endValue * f);
    const std::string way = q.endValue > double(n) ? "up" : "down";
    return num(shown, 10000) + ": the " + placeName(double(unit) / 10 * f) + " digit is " +
           whole(digit) + ", so it rounds " + way + " to " + num(rounded);
}

std::string clock(int64_t hour, int64_t minutes) {
    return whole(hour) + (minutes < 10 ? ":0" : ":") + whole(minutes);
}

std::string timeLine(const ValueData& q) {
    const int64_t hour = asInt(q.v1), minutes = asInt(q.v2);
    const std::string answer = clock(hour, minutes);
    if (minutes == 0) {
        return q.display + " is " + answer;
    }
    if (minutes <= 30) {
        return q.display + ": " + whole(minutes) + (minutes == 1 ? " minute" : " minutes") +
               " after " + clock(hour, 0) + " is " + answer;
    }
    const int64_t next = hour == 12 ? 1 : hour + 1;
    const int64_t before = 60 - minutes;
    return q.display + ": " + whole(before) + (before == 1 ? " minute" : " minutes") + " before " +
           clock(next, 0) + " is " + answer;
}

// ---- multiples, factors, primes, squares and cubes ------------------------------------------

std::string power(int64_t base, int exponent) {
    std::string text = whole(base);
    for (int i = 1; i < exponent; ++i) {
        text = times(text, whole(base));
    }
    const std::optional<int64_t> value = checked::power(base, exponent);
    return value ? text + " = " + whole(*value) : std::string();
}

std::string multiples(const ValueData& q, const ValueData* hit) {
    const int kind = int(q.v1);
    const int64_t named = asInt(q.v2);
    const int64_t answer = asInt(q.endValue);
    const bool missed = hit != nullptr && hit->endValue >= 1;
    const int64_t h = missed ? asInt(hit->endValue) : 0;
    const std::string hs = whole(h);
    switch (kind) {
        case 1: {
            if (named <= 0) {
                return {};
            }
            if (!missed) {
                return whole(answer) + " is a multiple of " + whole(named) + ": " +
                       times(whole(named), whole(answer / named)) + " = " + whole(answer);
            }
            const int64_t k = h / named;
            std::string line = hs + " is not a multiple of " + whole(named) + ": ";
            if (k >= 1) {
                line += times(whole(named), whole(k)) + " = " + whole(named * k) + ", ";
            }
            return line + times(whole(named), whole(k + 1)) + " = " + whole(named * (k + 1));
        }
        case 2: {
            if (!missed) {
                return answer <= 0
                           ? std::string()
                           : whole(answer) + " is a factor of " + whole(named) + ": " +
                                 times(whole(answer), whole(named / answer)) + " = " + whole(named);
            }
            if (h > named) {
                return hs + " is not a factor of " + whole(named) + ": it is bigger than " +
                       whole(named);
            }
            const int64_t k = named / h;
            return hs + " is not a factor of " + whole(named) + ": " + times(hs, whole(k)) + " = " +
                   whole(h * k) + ", " + times(hs, whole(k + 1)) + " = " + whole(h * (k + 1));
        }
        case 3: {
            if (!missed) {
                return whole(answer) + " is a prime number: only " + times("1", whole(answer)) +
                       " = " + whole(answer);
            }
            if (h == 1) {
                return "1 is not a prime number: a prime has two factors, 1 and itself";
            }
            for (int64_t p = 2; p * p <= h; ++p) {
                if (h % p == 0) {
                    return hs + " is not a prime number: " + hs + " = " +
                           times(whole(p), whole(h / p));
                }
            }
            return {};
        }
        case 4:
        case 5: {
            const int exponent = kind == 4 ? 2 : 3;
            const std::string name = kind == 4 ? "square" : "cube";
            if (!missed) {
                return whole(answer) + " is a " + name +
                       " number: " + power(checked::wholeRoot(answer, exponent), exponent);
            }
            const int64_t k = checked::wholeRoot(h, exponent);
            std::string line = hs + " is not a " + name + " number: ";
            if (k >= 1) {
                line += power(k, exponent) + ", ";
            }
            return line + power(k + 1, exponent);
        }
        default:
            return {};
    }
}

}  // namespace

std::string workedLine(int32_t topicId, const ValueData& question, const ValueData* hit) {
    // A record read back from disk can hold any number: a line only from numbers it can use.
    if (question.display.empty() || !checked::usable(question) ||
        (hit != nullptr && !checked::usable(hit->endValue))) {
        return {};
    }
    switch (topicId) {
        case SubGameIds::FRACTIONS:
            return fractionOf(question);
        case SubGameIds::ADDITION:
            return addition(question);
        case SubGameIds::SUBSTRACTION:
            return subtraction(question);
        case SubGameIds::ROMAN_NUMERALS:
            return roman(question);
        case SubGameIds::ROUND_NUMBERS:
            return rounding(question);
        case SubGameIds::READ_NUMBERS:
            return readingNumber(question);
        case SubGameIds::MULTIPLICATION:
            return multiplication(question);
        case SubGameIds::DIVISION:
            return division(question);
        case SubGameIds::FRACTION_TO_DECIMAL:
            return toDecimal(question);
        case SubGameIds::FRACTION_TO_PERCENT:
            return toPercent(question);
        case SubGameIds::TIME_IN_WORDS:
            return timeLine(question);
        case SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE:
            return multiples(question, hit);
        case SubGameIds::SIMPLIFY_FRACTIONS:
            return simplify(question);
        default:
            return {};
    }
}

}  // namespace learning
