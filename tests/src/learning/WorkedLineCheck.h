#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <regex>
#include <sstream>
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
    bool eat(const std::string& token) {
        skip();
        if (_s.compare(_i, token.size(), token) == 0) {
            _i += token.size();
            return true;
        }
        return false;
    }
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
        if (_i < _s.size() && _s[_i] == '%') {
            ++_i;
            *value /= 100;
        }
        if (eat("million")) {
            *value *= 1000000;
        } else if (eat("thousand")) {
            *value *= 1000;
        } else if (eat("hundredths") || eat("hundredth")) {
            *value /= 100;
        } else if (eat("hundreds") || eat("hundred")) {
            *value *= 100;
        } else if (eat("tenths") || eat("tenth")) {
            *value /= 10;
        } else if (eat("tens") || eat("ten")) {
            *value *= 10;
        } else if (eat("ones")) {
            // the ones are the number itself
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

inline const std::string ABOUT = "\xE2\x89\x88";

// Every chain of the line: each side that reads as arithmetic equals the next such side. After
// "=" the two are equal (to 1e-9); after "≈" the next is the first rounded, within half its last
// place, and not equal (a value that is exact takes "="). Returns the problems found; counts the
// sides checked into checked.
inline std::vector<std::string> chainProblems(const std::string& line, int& checked) {
    std::vector<std::string> problems;
    static const std::regex clause(R"(: |, so |, that is |, | and | is )");
    static const std::regex sign("( = | \xE2\x89\x88 )");
    for (const std::string& piece : split(line, clause)) {
        std::vector<std::string> sides;
        std::vector<bool> roughly;  // the sign before each side is "≈"
        std::sregex_token_iterator it(piece.begin(), piece.end(), sign, {-1, 0}), end;
        for (bool isSign = false; it != end; ++it, isSign = !isSign) {
            if (isSign) {
                roughly.push_back(it->str() != " = ");
            } else {
                sides.push_back(*it);
            }
        }
        if (sides.size() < 2) {
            continue;
        }
        std::optional<double> previous;
        std::string previousText;
        bool roughSinceLast = false;
        for (size_t i = 0; i < sides.size(); ++i) {
            if (i > 0 && roughly[i - 1]) {
                roughSinceLast = true;
            }
            const auto value = evaluate(sides[i]);
            if (!value) {
                continue;
            }
            ++checked;
            if (previous) {
                const double gap = std::fabs(*previous - *value);
                const bool exact = gap <= 1e-9 * std::max(1.0, std::fabs(*value));
                if (!roughSinceLast && !exact) {
                    problems.push_back("\"" + previousText + "\" is not \"" + sides[i] +
                                       "\" in: " + line);
                }
                if (roughSinceLast) {
                    const int places = decimalsOf(sides[i]);
                    double tolerance = 0.5 * std::pow(10.0, -places) + 1e-9;
                    if (sides[i].ends_with("%")) {
                        tolerance /= 100;
                    }
                    if (gap > tolerance) {
                        problems.push_back("\"" + previousText + "\" is not about \"" + sides[i] +
                                           "\" in: " + line);
                    }
                    if (exact) {
                        problems.push_back("\"" + sides[i] + "\" is exact, not about, in: " + line);
                    }
                }
            }
            previous = value;
            previousText = sides[i];
            roughSinceLast = false;
        }
    }
    return problems;
}

// Words and signs, as a pupil reads them: every run of characters between blanks.
inline size_t wordsAndSigns(const std::string& line) {
    std::istringstream in(line);
    size_t count = 0;
    for (std::string word; in >> word;) {
        ++count;
    }
    return count;
}

// The numbers of a text (digits with an optional decimal part), comma groups joined.
inline std::vector<std::string> numbersOf(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ',' && i > 0 && i + 3 < text.size() + 1 &&
            std::isdigit(static_cast<unsigned char>(text[i - 1])) != 0 &&
            std::isdigit(static_cast<unsigned char>(text[i + 1])) != 0) {
            continue;
        }
        plain += text[i];
    }
    static const std::regex number(R"(\d+(\.\d+)?)");
    std::vector<std::string> out;
    for (std::sregex_iterator it(plain.begin(), plain.end(), number), end; it != end; ++it) {
        out.push_back(it->str());
    }
    return out;
}

// What a line says beyond its question and answer: a number that is in neither, a word of a
// method, or a side of a chain that is neither the question nor the answer. Empty when it only
// restates them; also the tautologies ("400 = 400").
inline std::vector<std::string> stepProblems(const std::string& line, const std::string& question,
                                             const std::string& answer) {
    std::vector<std::string> problems;
    static const std::regex sign("( = | \xE2\x89\x88 )");
    static const std::regex clause(R"(: |, so |, that is |, | and | is )");
    for (const std::string& piece : split(line, clause)) {
        const std::vector<std::string> sides = split(piece, sign);
        for (size_t i = 1; i < sides.size(); ++i) {
            if (sides[i] == sides[i - 1]) {
                problems.push_back("tautology \"" + sides[i] + " = " + sides[i] + "\" in: " + line);
            }
        }
    }
    const std::vector<std::string> asked = numbersOf(question), shown = numbersOf(answer);
    for (const std::string& n : numbersOf(line)) {
        if (std::find(asked.begin(), asked.end(), n) == asked.end() &&
            std::find(shown.begin(), shown.end(), n) == shown.end()) {
            return problems;  // a number of the working
        }
    }
    for (const std::string& op :
         {std::string(" + "), " " + MINUS + " ", " " + TIMES + " ", " " + DIVIDE + " "}) {
        if (line.find(op) != std::string::npos && question.find(op) == std::string::npos &&
            question.find(op == " " + MINUS + " "   ? " - "
                          : op == " " + TIMES + " " ? " x "
                                                    : op) == std::string::npos) {
            return problems;  // an operation the question does not show
        }
    }
    static const std::regex method(
        R"(\b(count|double|half|tens?|ones|hundreds|tenths?|hundredths?|digit|minutes?|stands for|means|divide|only|not|more|less)\b)");
    std::smatch m;
    std::string rest = line;
    while (std::regex_search(rest, m, method)) {
        if (question.find(m.str()) == std::string::npos) {
            return problems;
        }
        rest = m.suffix();
    }
    problems.push_back("no step beyond the question and its answer: " + line);
    return problems;
}

}  // namespace workedcheck
