/*
 * Checks the arithmetic in a line of text without using the code that wrote it. chainProblems cuts
 * a line into clauses and each clause into sides at " = ", then passes every side to evaluate,
 * which runs a fresh Evaluator over it. A side that isn't pure arithmetic gives no value and is
 * passed over, and neighbouring readable sides are compared. Because skipped sides raise no
 * problem, the caller should also look at the count of sides checked.
 */
#pragma once

#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// An independent reader of worked lines for the tests: it evaluates every "a = b = c" chain of
// a line with its own little parser (numbers with comma groups, fractions, + − × ÷, "of",
// "double", "half of", squares and cubes, percents, "million", "thousand", Roman numerals), so a
// wrong sum in a line is caught whatever code wrote it.
namespace workedcheck {

// The operators are matched as UTF-8 byte sequences. An ASCII hyphen or the letter x is not an
// operator here, so a side using one gives no value.
inline const std::string MINUS = "\xE2\x88\x92";
inline const std::string TIMES = "\xC3\x97";
inline const std::string DIVIDE = "\xC3\xB7";

inline std::optional<long> romanValue(const std::string& text) {
    static const std::regex valid("^M{0,4}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$");
    // The pattern also matches an empty string, since all its parts are optional, so emptiness is
    // tested on its own. Badly formed numerals such as IIII are refused.
    if (text.empty() || !std::regex_match(text, valid)) {
        return std::nullopt;
    }
    auto value = [](char c) {
        switch (c) {
            case 'I':
                return 1;
            case 'V':
                return 5;
            case 'X':
                return 10;
            case 'L':
                return 50;
            case 'C':
                return 100;
            case 'D':
                return 500;
            default:
                return 1000;
        }
    };
    long total = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int v = value(text[i]);
        // A letter smaller than its right neighbour is subtracted: XIV gives 10 − 1 + 5 = 14.
        total += (i + 1 < text.size() && v < value(text[i + 1])) ? -v : v;
    }
    return total;
}

// A recursive-descent evaluator over one side of a chain; nothing when the side holds words.
class Evaluator {
  public:
    explicit Evaluator(std::string text) : _s(std::move(text)) {}

    // The whole text must be used up. A side such as "9 tens" reads 9, stops at the word and gives
    // nothing instead of 9. The position is never rewound, so an Evaluator serves for one run.
    std::optional<double> run() {
        skip();
        auto value = expr();
        skip();
        if (!value || _i != _s.size()) {
            return std::nullopt;
        }
        return value;
    }

  private:
    void skip() {
        while (_i < _s.size() && _s[_i] == ' ') {
            ++_i;
        }
    }
    // Skips spaces before matching, and they stay skipped even when the token doesn't match. The
    // position moves past the token only on a match, so callers can try one token after another.
    bool eat(const std::string& token) {
        skip();
        if (_s.compare(_i, token.size(), token) == 0) {
            _i += token.size();
            return true;
        }
        return false;
    }
    // Adds and subtracts from left to right: 83 − 20 − 7 is 63 − 7 = 56. A sign with no readable
    // term after it voids the whole side.
    std::optional<double> expr() {
        auto left = term();
        while (left) {
            if (eat("+")) {
                auto right = term();
                if (!right)
                    return std::nullopt;
                *left += *right;
            } else if (eat(MINUS)) {
                auto right = term();
                if (!right)
                    return std::nullopt;
                *left -= *right;
            } else {
                break;
            }
        }
        return left;
    }
    // Binds tighter than expr, with "of" as multiplication: 3/4 of 20 is 0.75 × 20 = 15. Division
    // by zero gives no value, so infinity never reaches a comparison.
    std::optional<double> term() {
        auto left = factor();
        while (left) {
            if (eat(TIMES) || eat("of ")) {
                auto right = factor();
                if (!right)
                    return std::nullopt;
                *left *= *right;
            } else if (eat(DIVIDE)) {
                auto right = factor();
                if (!right || *right == 0)
                    return std::nullopt;
                *left /= *right;
            } else {
                break;
            }
        }
        return left;
    }
    // The prefix words take just the next factor, so "double 30 + double 6" is 60 + 12 = 72 and
    // not double the whole sum.
    std::optional<double> factor() {
        if (eat("double ")) {
            auto v = factor();
            return v ? std::optional<double>(2 * *v) : std::nullopt;
        }
        if (eat("half of ")) {
            auto v = factor();
            return v ? std::optional<double>(*v / 2) : std::nullopt;
        }
        return primary();
    }
    // A comma is skipped if three digits follow it, so "2,345,678" reads as 2345678, while a comma
    // before a space ends the number.
    std::optional<double> number() {
        skip();
        const size_t start = _i;
        std::string digits;
        while (_i < _s.size()) {
            const char c = _s[_i];
            if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.') {
                digits += c;
                ++_i;
            } else if (c == ',' && _i + 3 < _s.size() + 1 && _i + 3 <= _s.size() &&
                       std::isdigit(static_cast<unsigned char>(_s[_i + 1])) != 0 &&
                       std::isdigit(static_cast<unsigned char>(_s[_i + 2])) != 0 &&
                       std::isdigit(static_cast<unsigned char>(_s[_i + 3])) != 0) {
                ++_i;  // a thousands group
            } else {
                break;
            }
        }
        if (digits.empty()) {
            _i = start;
            return std::nullopt;
        }
        return std::strtod(digits.c_str(), nullptr);
    }
    std::optional<double> primary() {
        skip();
        // A Roman numeral: a word of its letters only.
        size_t end = _i;
        while (end < _s.size() && std::string("IVXLCDM").find(_s[end]) != std::string::npos) {
            ++end;
        }
        // The letters must end at a space or at the end of the text to count as a numeral;
        // otherwise the text goes on to number(), which fails on a letter.
        if (end > _i && (end == _s.size() || _s[end] == ' ')) {
            auto value = romanValue(_s.substr(_i, end - _i));
            if (!value)
                return std::nullopt;
            _i = end;
            return double(*value);
        }
        auto value = number();
        if (!value)
            return std::nullopt;
        // The slash must touch the number, which makes 3/4 one value before any × or ÷ is applied.
        if (_i < _s.size() && _s[_i] == '/') {
            ++_i;
            auto below = number();
            if (!below || *below == 0)
                return std::nullopt;
            *value /= *below;
        }
        if (eat("\xC2\xB2")) {
            *value = *value * *value;
        } else if (eat("\xC2\xB3")) {
            *value = *value * *value * *value;
        }
        // Percents are kept as fractions of one: 37.5% is 0.375, and 3 ÷ 8 × 100% is 0.375 × 1, so
        // both forms compare equal.
        if (_i < _s.size() && _s[_i] == '%') {
            ++_i;
            *value /= 100;
        }
        if (eat("million")) {
            *value *= 1000000;
        } else if (eat("thousand")) {
            *value *= 1000;
        }
        return value;
    }

    std::string _s;
    // A byte offset into _s that never passes its size, as compare and substr require.
    size_t _i = 0;
};

inline std::optional<double> evaluate(const std::string& text) {
    return Evaluator(text).run();
}

// Decimal places of a number literal at the end of text (a shown, rounded result).
inline int decimalsOf(const std::string& text) {
    // Counts the digits after the final point, with or without a percent sign: "0.75" gives 2,
    // "33.3%" gives 1 and "85" gives 0.
    static const std::regex tail(R"(\.(\d+)%?$)");
    std::smatch m;
    return std::regex_search(text, m, tail) ? int(m[1].length()) : 0;
}

inline std::vector<std::string> split(const std::string& text, const std::regex& separator) {
    std::vector<std::string> parts;
    // The index -1 selects the text between matches. Text without a separator comes back as one
    // piece.
    std::sregex_token_iterator it(text.begin(), text.end(), separator, -1), end;
    for (; it != end; ++it) {
        parts.push_back(*it);
    }
    return parts;
}

// Every chain of the line: each side that reads as arithmetic equals the next such side (a
// side written with a rounded number within half its last place). Returns the problems found;
// counts the sides checked into checked.
inline std::vector<std::string> chainProblems(const std::string& line, int& checked) {
    std::vector<std::string> problems;
    // Longer separators stand before the bare comma because the first alternative that fits wins.
    // If ", " won in "7 × 8 = 56, so 56 ÷ 7 = 8", the side "so 56 ÷ 7" would not parse and its sum
    // would go unchecked.
    static const std::regex clause(R"(: |, so |, that is |, | and | is )");
    static const std::regex equals(R"( = )");
    for (const std::string& piece : split(line, clause)) {
        const std::vector<std::string> sides = split(piece, equals);
        if (sides.size() < 2) {
            continue;
        }
        std::optional<double> previous;
        std::string previousText;
        for (const std::string& side : sides) {
            const auto value = evaluate(side);
            // The previous value is kept across an unreadable side, so in "9 × 10 = 9 tens = 90"
            // the 90 is still compared with 9 × 10.
            if (!value) {
                continue;
            }
            ++checked;
            if (previous) {
                const int places = std::max(decimalsOf(side), decimalsOf(previousText));
                // Two places allow 0.005: 14 ÷ 3 shown as 4.67 is off by about 0.0033 and passes,
                // while 1 ÷ 3 shown as 0.34 is off by about 0.0067 and fails. The tiny extra
                // absorbs floating-point error.
                double tolerance = places > 0 ? 0.5 * std::pow(10.0, -places) + 1e-9 : 1e-9;
                if (side.ends_with("%") || previousText.ends_with("%")) {
                    // The values were divided by 100 when read, so the tolerance must shrink
                    // alike: 33.3% allows 0.0005, not 0.05.
                    tolerance /= 100;
                }
                if (std::fabs(*previous - *value) > tolerance) {
                    problems.push_back("\"" + previousText + "\" is not \"" + side +
                                       "\" in: " + line);
                }
            }
            previous = value;
            previousText = side;
        }
    }
    return problems;
}

}  // namespace workedcheck
