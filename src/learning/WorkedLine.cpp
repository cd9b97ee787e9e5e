/*
 * Builds the line of working that leads from a question to its answer, such as "7 + 3 + 6 = 10 + 6
 * = 16". workedLine checks the numbers of the question and of the value hit, then linesOf picks
 * the method for the topic id. That method chooses a strategy by the size and shape of the numbers
 * and returns the full line with its key step, or nothing when the record does not fit. The text
 * comes from small joining helpers, nested into chains of equal sides. No state is kept between
 * calls, so the result depends on the arguments alone.
 */
#include "learning/WorkedLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "func/NumberWords.h"
#include "general/SubGameIds.h"
#include "learning/CheckedWhole.h"
#include "util/NumberHelpers.h"
#include "util/NumberText.h"

namespace learning {

namespace {

// A topic's line in full, and its key step alone (the same text where a method has no
// shorter form).
struct Lines {
    std::string full;
    std::string key;
};

Lines both(const std::string& line) {
    return {line, line};
}

// The factor sets how fine the text is: at 100 a value of 0.375 is shown as 0.38, so a caller that
// needs thousandths passes 1000 or more.
std::string num(double value, int32_t factor = 100) {
    return roundedText(value, factor);
}

std::string whole(int64_t value) {
    return std::to_string(value);
}

// The records hold doubles; as integers their places can be split off exactly with / and %.
int64_t asInt(double value) {
    return checked::nearest(value);
}

// This and the helpers after it join text and calculate nothing, so the caller must pass sides
// that really agree. Nesting makes a chain: is(is(a, b), c) gives "a = b = c". The single spaces
// round each sign matter, since wordsAndSigns measures a line by them and inverse finds the answer
// after the last one.
std::string plus(const std::string& a, const std::string& b) {
    return a + " + " + b;
}

std::string minus(const std::string& a, const std::string& b) {
    return a + " " + MINUS + " " + b;
}

std::string times(const std::string& a, const std::string& b) {
    return a + " " + TIMES + " " + b;
}

std::string divide(const std::string& a, const std::string& b) {
    return a + " " + DIVIDE + " " + b;
}

std::string is(const std::string& a, const std::string& b) {
    return a + " = " + b;
}

std::string about(const std::string& a, const std::string& b) {
    return a + " " + ABOUT + " " + b;
}

// "=" when the shown value is exact, "≈" when it is rounded.
std::string isOrAbout(const std::string& a, double exact, const std::string& shown) {
    // strtod stops at the first character that is not part of a number, so "37.5%" is compared as
    // 37.5 and a percentage can be passed as shown. The tolerance takes up the binary error of
    // values such as 0.1.
    return std::fabs(std::strtod(shown.c_str(), nullptr) - exact) < 1e-9 ? is(a, shown)
                                                                         : about(a, shown);
}

// The numbers of a text in reading order (digits with an optional decimal part).
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    size_t i = 0;
    while (i < text.size()) {
        // The cast matters: the bytes of signs such as × can be negative as char, and isdigit is
        // undefined for those.
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        size_t end = i;
        // A point belongs to the number only when a digit follows it, so a full stop after a
        // number is left out. A sign in front is not read, so the numbers are 0 or more.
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

// "count on 3 from 7: 8, 9, 10" and "count back 3 from 9: 8, 7, 6".
std::string count(bool on, int64_t steps, int64_t from) {
    std::string line =
        std::string(on ? "count on " : "count back ") + whole(steps) + " from " + whole(from) + ":";
    for (int64_t i = 1; i <= steps; ++i) {
        // Each step is written out, so the callers keep the count small (4 at most in this code).
        line += (i == 1 ? " " : ", ") + whole(on ? from + i : from - i);
    }
    return line;
}

// ---- sums and differences, in the stored units of a scale f (1, 0.1 or 0.01) -----------------

// The scales of the game's numbers: whole, tenths and hundredths (a damaged record may hold
// any other; no line is made from one).
bool knownScale(double f) {
    // The comparison is exact, so a scale that is off in its last bit counts as unknown. The
    // callers replace a stored 0 by 1 before they ask.
    return f == 1 || f == 0.1 || f == 0.01;
}

// Numbers are kept as whole counts of a unit worth f, so adding and splitting them has no binary
// rounding. With f 0.1, a stored 46 is shown as 4.6 and one() is 10; with f 0.01, a stored 460 is
// the same number and one() is 100.
struct Scale {
    double f = 1;
    std::string text(int64_t stored) const {
        return f == 1 ? whole(stored) : num(double(stored) * f);
    }
    // Stored units in one whole (1, 10 or 100).
    int64_t one() const { return f == 1 ? 1 : asInt(1 / f); }
    bool wholeNumbers() const { return f == 1; }
};

// "1 ten", "3 tens", "1 hundred", "7 hundreds".
std::string lots(int64_t count, int64_t place) {
    // A place other than 10 and 100 is named thousand, which takes no plural s. The count may go
    // past 9: 1200 in hundreds is "12 hundreds".
    const std::string unit = place == 10 ? "ten" : place == 100 ? "hundred" : "thousand";
    return whole(count) + " " + unit + (count == 1 || place == 1000 ? "" : "s");
}

// "1 tenth", "7 tenths", "1 hundredth", "3 ones": a count of a unit named in the plural.
std::string partsOf(int64_t count, const std::string& plural) {
    // The singular is the plural without its last letter, so the name passed must end in a plain
    // s.
    return whole(count) + " " + (count == 1 ? plural.substr(0, plural.size() - 1) : plural);
}

// The place below a number's leading one worth splitting off: 38 → 30, 378 → 300.
int64_t leadingPart(int64_t n) {
    int64_t place = 1;
    // Comparing with n / 10 instead of place * 10 keeps place from overflowing. For 378 it goes 1,
    // 10, 100 and stops, as 100 is more than 37. A number below 10 is its own leading part.
    while (place <= n / 10) {
        place *= 10;
    }
    return n / place * place;
}

// a + b with whole numbers, in the order the question shows them.
Lines wholeSum(int64_t a, int64_t b) {
    // The ways are tried from the easiest to the most general, and the later ones rely on the
    // earlier ones having returned: past the tests on big < 10, for instance, at least one number
    // has tens. Moving a branch changes which numbers reach those below it.
    const int64_t s = a + b;
    const int64_t small = std::min(a, b), big = std::max(a, b);
    const std::string head = plus(whole(a), whole(b));
    if (a == b && a <= 50) {
        return {is(is(head, "double " + whole(a)), whole(s)), is("double " + whole(a), whole(s))};
    }
    // 4 + 5 becomes "4 + 5 = double 4 + 1 = 9". The limit of 10 leaves pairs such as 24 + 25 to
    // the column methods.
    if (big - small == 1 && big <= 10) {
        const std::string nearDouble = plus("double " + whole(small), "1");
        return {is(is(head, nearDouble), whole(s)), is(nearDouble, whole(s))};
    }
    // The last condition keeps the count from passing a ten: 18 + 2 counts on to 20, while 9 + 3
    // goes to the bridging below.
    if (big <= 20 && small <= 3 && (big % 10) + small <= 10) {
        // Counting on a small number, from the larger.
        return both(count(true, small, big));
    }
    if (big < 10 && s > 10) {
        // Bridging ten from the first number: 7 + 9 = 7 + 3 + 6.
        const int64_t toTen = 10 - a;
        const std::string bridge = plus(plus(whole(a), whole(toTen)), whole(b - toTen));
        const std::string ten = plus("10", whole(b - toTen));
        return {is(is(bridge, ten), whole(s)), is(ten, whole(s))};
    }
    // Of the sums of two numbers from 0 up, 4 + 6 and 6 + 4 are the ones that get here: "count on
    // 4 from 6: 7, 8, 9, 10".
    if (big < 10) {
        return both(count(true, small, big));
    }
    // From here one number has tens. A number of ones is added to the other; else the round
    // one (a multiple of ten) is the one added.
    const bool aRound = a % 10 == 0, bRound = b % 10 == 0;
    // base is the number that stays whole and added the one worked on. In 40 + 27 the 40 is round
    // and 27 is not, so base is 27 and added is 40, whichever is shown first.
    int64_t base = (bRound || !aRound) ? a : b;
    if (small < 10) {
        base = big;
    }
    const int64_t added = base == a ? b : a;
    if (added == 10 && base < 10) {
        const std::string parts = "1 ten + " + whole(base) + " ones";
        return {is(is(head, parts), whole(s)), is(parts, whole(s))};
    }
    if (added < 10) {
        const int64_t ones = base % 10;
        // No ten is crossed: 43 + 5 gives "43 + 5: 3 + 5 = 8, so 48".
        if (ones + added < 10) {
            const std::string fact = is(plus(whole(ones), whole(added)), whole(ones + added));
            return {head + ": " + fact + ", so " + whole(s), fact + ", so " + whole(s)};
        }
        // To the next ten, then the rest: 47 + 3 = 50, 50 + 5 = 55.
        const int64_t toTen = 10 - ones;
        const std::string after = plus(whole(base + toTen), whole(added - toTen));
        return {
            is(plus(whole(base), whole(toTen)), whole(base + toTen)) + ", " + is(after, whole(s)),
            is(after, whole(s))};
    }
    // 40 is worked in tens and 300 in hundreds. The test below lets through an added number with
    // one digit that is not zero; 120 has two, so it falls to the two-part method at the end.
    const int64_t addedPlace = added % 100 == 0 ? 100 : 10;
    if (added % 10 == 0 && added < addedPlace * 10) {
        // Tens or hundreds: only that column changes (or carries).
        const int64_t place = addedPlace;
        // 345 + 90 becomes "345 + 100 − 10 = 435".
        if (place == 10 && added % 100 == 90 && base >= 100) {
            // Adding 90 as 100 and 10 back.
            const std::string way = minus(plus(whole(base), whole(added + 10)), "10");
            return {is(way, whole(s)), is(way, whole(s))};
        }
        // The value of the digit in the column that changes, with its place: for 345 and tens, 45
        // − 5 = 40. Adding 80 then reads "40 + 80 = 120, so 425", which shows the carry without a
        // further step.
        const int64_t column = base % (place * 10) - base % place;
        if (column == base && base % place == 0) {
            // Both round: count in tens or hundreds.
            const std::string way = plus(lots(base / place, place), lots(added / place, place));
            return {is(is(way, lots(s / place, place)), whole(s)), is(way, whole(s))};
        }
        // The base has nothing in that column, so the parts just stand side by side: 45 + 300 is
        // "3 hundreds + 45 = 345".
        if (column == 0) {
            const std::string way = plus(lots(added / place, place), whole(base));
            return both(is(way, whole(s)));
        }
        const std::string fact = is(plus(whole(column), whole(added)), whole(column + added));
        return {head + ": " + fact + ", so " + whole(s), fact + ", so " + whole(s)};
    }
    // Both with tens: add the smaller in two parts, its leading part first.
    const int64_t first = std::max(a, b), second = std::min(a, b);
    // 47 + 38 splits 38 into 30 and 8: "47 + 30 = 77, 77 + 8 = 85". When nothing is left after the
    // leading part, as in 2000 + 1000, the sum is told in one step.
    const int64_t lead = leadingPart(second);
    const std::string after = plus(whole(first + lead), whole(second - lead));
    if (second - lead == 0) {
        return both(is(plus(whole(first), whole(second)), whole(s)));
    }
    // Two short steps: the leading part, then the rest.
    const std::string steps =
        is(plus(whole(first), whole(lead)), whole(first + lead)) + ", " + is(after, whole(s));
    return {steps, is(after, whole(s))};
}

// a − b with whole numbers.
Lines wholeDifference(int64_t a, int64_t b) {
    // As in wholeSum, the order of the branches counts: small numbers first, then the round totals
    // 100 and 1000, then a single digit or a round number taken away, and last the two-part method
    // for the rest.
    const int64_t d = a - b;
    const std::string head = minus(whole(a), whole(b));
    if (a <= 20 && b <= 3 && b >= 1) {
        return both(count(false, b, a));
    }
    if (a <= 10 || (a <= 20 && b >= 10)) {
        // Think of the addition: 9 − 6 from 6 + 3 = 9.
        const std::string fact = is(plus(whole(b), whole(d)), whole(a));
        return {head + ": " + fact + ", so " + whole(d), fact + ", so " + whole(d)};
    }
    // 100 − 30 is told as "10 tens − 3 tens = 7 tens = 70"; for 1000 the place is the hundred.
    if ((a == 100 || a == 1000) && b % (a / 10) == 0) {
        const int64_t place = a / 10;
        const std::string way = minus(lots(10, place), lots(b / place, place));
        return {is(is(way, lots(10 - b / place, place)), whole(d)),
                is(lots(10 - b / place, place), whole(d))};
    }
    if (a == 100 || a == 1000) {
        // Counting up from the number taken to the hundred or thousand.
        const int64_t step = a / 10;
        // The way from b to the next multiple of step: for 100 − 37 it is 3, so the line ends "3 +
        // 60 = 63". The outer % turns a full step into 0.
        const int64_t up = (step - b % step) % step;
        const std::string way = is(plus(whole(up), whole(d - up)), whole(d));
        return {"from " + whole(b) + " to " + whole(a) + ": " + way, way};
    }
    if (b < 10) {
        const int64_t ones = a % 10;
        // The ones column of 60 is empty, so a ten is opened up: 60 − 4 reads "10 − 4 = 6, so 56".
        if (ones == 0) {
            const std::string fact = is(minus("10", whole(b)), whole(10 - b));
            return {head + ": " + fact + ", so " + whole(d), fact + ", so " + whole(d)};
        }
        if (ones >= b) {
            const std::string fact = is(minus(whole(ones), whole(b)), whole(ones - b));
            return {head + ": " + fact + ", so " + whole(d), fact + ", so " + whole(d)};
        }
        // Bridging back through the ten: 62 − 2 = 60, 60 − 6 = 54.
        const std::string after = minus(whole(a - ones), whole(b - ones));
        return {is(minus(whole(a), whole(ones)), whole(a - ones)) + ", " + is(after, whole(d)),
                is(after, whole(d))};
    }
    if (b % 10 == 0 && b < (b % 100 == 0 ? 1000 : 100)) {
        const int64_t place = b % 100 == 0 ? 100 : 10;
        int64_t column = a % (place * 10) - a % place;
        // For 325 − 60 the tens give 20, too little to take 60 from, so 100 is added: "120 − 60 =
        // 60, so 265".
        if (column < b) {
            column += place * 10;  // exchange one of the next place
        }
        // This runs after the exchange, so 120 − 50 also counts as round: "12 tens − 5 tens = 7
        // tens = 70".
        if (column == a && a % place == 0) {
            const std::string way = minus(lots(a / place, place), lots(b / place, place));
            return {is(is(way, lots(d / place, place)), whole(d)), is(way, whole(d))};
        }
        const std::string fact = is(minus(whole(column), whole(b)), whole(column - b));
        return {head + ": " + fact + ", so " + whole(d), fact + ", so " + whole(d)};
    }
    // Take the number away in two parts, its leading part first.
    const int64_t lead = leadingPart(b);
    const std::string after = minus(whole(a - lead), whole(b - lead));
    const std::string steps =
        is(minus(whole(a), whole(lead)), whole(a - lead)) + ", " + is(after, whole(d));
    return {steps, is(after, whole(d))};
}

// a + b with decimals: the wholes first, then the tenths or hundredths.
Lines decimalSum(int64_t a, int64_t b, const Scale& sc) {
    // a and b are stored units, so all the cases are told apart with integer / and % by one. The
    // second number is the one that is split, which makes the order of the arguments matter for
    // the line, though not for the sum.
    const int64_t s = a + b;
    const int64_t one = sc.one();
    const std::string unit = one == 10 ? "tenths" : "hundredths";
    const std::string head = plus(sc.text(a), sc.text(b));
    // 0.7 + 0.5 reads "7 tenths + 5 tenths = 1.2"; the count of parts may pass a whole.
    if (a < one && b < one) {
        const std::string parts = plus(partsOf(a, unit), partsOf(b, unit));
        return {is(parts, sc.text(s)), is(parts, sc.text(s))};
    }
    const int64_t bWhole = b / one * one;
    const int64_t bPart = b - bWhole;
    // Both are whole although the question is stored in parts, so the whole-number methods apply
    // once the scale is divided out.
    if (a % one == 0 && bPart == 0) {
        return wholeSum(a / one, b / one);
    }
    // The first number's part and all of b are counted together: 4.6 + 0.7 is "4 + 13 tenths =
    // 5.3".
    if (bWhole == 0) {
        const int64_t aWhole = a / one * one;
        const std::string after = plus(sc.text(aWhole), partsOf(a - aWhole + b, unit));
        return {is(is(head, after), sc.text(s)), is(after, sc.text(s))};
    }
    if (bPart == 0) {
        const std::string fact = is(plus(whole(a / one), whole(b / one)), whole(a / one + b / one));
        return {head + ": " + fact + ", so " + sc.text(s), fact + ", so " + sc.text(s)};
    }
    // Both have a part after the point: 4.6 + 2.3 is "6.6 + 0.3 = 6.9".
    const std::string after = plus(sc.text(a + bWhole), sc.text(bPart));
    return {is(is(head, after), sc.text(s)), is(after, sc.text(s))};
}

// "1 tenth", "7 tenths", of a number of stored units (tenth of them make a tenth).
std::string tenthsOf(int64_t stored, int64_t tenth) {
    return partsOf(stored / tenth, "tenths");
}

// Works in stored units like decimalSum. tenth is how many of them make 0.1: 1 when tenths are
// stored, 10 when hundredths are, so that a part such as 0.40 can still be told in tenths.
Lines decimalDifference(int64_t a, int64_t b, const Scale& sc) {
    const int64_t d = a - b;
    const int64_t one = sc.one();
    const int64_t tenth = std::max<int64_t>(1, one / 10);
    const std::string head = minus(sc.text(a), sc.text(b));
    if (a == one && b < one && b % tenth == 0) {
        // 1 − 0.3 in tenths: 10 tenths − 3 tenths (hundredths such as 1 − 0.47 are counted up).
        const std::string way = minus("10 tenths", tenthsOf(b, tenth));
        return {is(is(way, tenthsOf(d, tenth)), sc.text(d)), is(way, sc.text(d))};
    }
    if (a % one == 0 && (a / one == 1 || a / one == 10)) {
        // From 1 or 10: count up from the number taken.
        const int64_t step = b % one == 0 ? one : (a == one ? 10 : one);
        const int64_t up = (step - b % step) % step;
        if (up == 0) {
            const std::string fact = is(plus(sc.text(b), sc.text(d)), sc.text(a));
            return {head + ": " + fact + ", so " + sc.text(d), fact + ", so " + sc.text(d)};
        }
        const std::string way = is(plus(sc.text(up), sc.text(d - up)), sc.text(d));
        return {"from " + sc.text(b) + " to " + sc.text(a) + ": " + way, way};
    }
    const int64_t bWhole = b / one * one;
    const int64_t bPart = b - bWhole;
    const int64_t aPart = a % one;
    if (aPart == 0 && bPart == 0) {
        return wholeDifference(a / one, b / one);
    }
    if (bWhole == 0 && aPart < bPart && aPart > 0) {
        // Back to the whole number first: 5.2 − 0.2 = 5, 5 − 0.2 = 4.8.
        const std::string after = minus(sc.text(a - aPart), sc.text(bPart - aPart));
        return {is(minus(sc.text(a), sc.text(aPart)), sc.text(a - aPart)) + ", " +
                    is(after, sc.text(d)),
                is(after, sc.text(d))};
    }
    if (bWhole == 0) {
        // The parts after the point: in tenths ("8 tenths − 4 tenths"), or as decimals where
        // hundredths would make the line too long to read ("0.32 − 0.15 = 0.17").
        std::string fact;
        if (aPart % tenth == 0 && bPart % tenth == 0) {
            fact = is(minus(tenthsOf(aPart, tenth), tenthsOf(bPart, tenth)),
                      tenthsOf(aPart - bPart, tenth));
        } else {
            fact = is(minus(sc.text(aPart), sc.text(bPart)), sc.text(aPart - bPart));
        }
        return {fact + ", so " + sc.text(d), fact + ", so " + sc.text(d)};
    }
    // Taking away a whole number leaves the part alone: 7.6 − 3 reads "7 − 3 = 4, so 4.6".
    if (bPart == 0) {
        const std::string fact =
            is(minus(whole(a / one), whole(b / one)), whole(a / one - b / one));
        return {head + ": " + fact + ", so " + sc.text(d), fact + ", so " + sc.text(d)};
    }
    // The wholes go first, then the part: 7.6 − 2.3 is "5.6 − 0.3 = 5.3".
    const std::string after = minus(sc.text(a - bWhole), sc.text(bPart));
    return {is(is(head, after), sc.text(d)), is(after, sc.text(d))};
}

Lines sumOf(int64_t a, int64_t b, const Scale& sc) {
    return sc.wholeNumbers() ? wholeSum(a, b) : decimalSum(a, b, sc);
}

Lines differenceOf(int64_t a, int64_t b, const Scale& sc) {
    return sc.wholeNumbers() ? wholeDifference(a, b) : decimalDifference(a, b, sc);
}

// A missing number found with the inverse, worked: "? = 253 − 27 = 233 − 7 = 226".
Lines inverse(const Lines& worked, const std::string& inverseHead, bool otherSign = true) {
    // The key step of a missing number is the inverse itself ("? = 9 − 6 = 3"), unless it is
    // the question's own sign again (a − ? = d): then the working's key step.
    const std::string& key = worked.key;
    // The answer is read back as the last word of the key step, so a method whose result is passed
    // in here must end its key with the answer after a space.
    const std::string answer = key.substr(key.rfind(' ') + 1);
    const std::string inverseKey = otherSign ? "? = " + is(inverseHead, answer) : key;
    // The worked line's own chain goes on after the inverse.
    const bool chain = key.find(": ") == std::string::npos && key.find(", ") == std::string::npos;
    const std::string chained = "? = " + is(inverseHead, key);
    if (chain && wordsAndSigns(chained) <= SHORT_LINE) {
        return {chained, inverseKey};
    }
    const std::string told = "? = " + inverseHead + ": " + key;
    if (wordsAndSigns(told) <= SHORT_LINE || !chain) {
        return {told, inverseKey};
    }
    // The working is itself a chain to the answer: the inverse is its first side.
    return {"? = " + key, inverseKey};
}

// Pairs that make 1, 10, 100 or 1000: from the number bond of ten, or counting up.
std::optional<Lines> complement(int64_t known, int64_t total, const Scale& sc) {
    // The total is compared as the pupil sees it, so 10 stored tenths and 100 stored hundredths
    // both count as 1.
    const double shown = double(total) * sc.f;
    if (shown != 1 && shown != 10 && shown != 100 && shown != 1000) {
        return std::nullopt;
    }
    // A total that does not split into ten equal stored parts has no bond of ten, and both
    // partners must be above zero. The caller then goes on to its general method.
    if (total % 10 != 0 || known <= 0 || known >= total) {
        return std::nullopt;
    }
    const int64_t tenth = total / 10;
    const int64_t hidden = total - known;
    // The way depends on the number known: 3 gives "count back 3 from 10: 9, 8, 7", and 7 gives
    // "from 7 to 10: 8, 9, 10, that is 3".
    if (known % tenth == 0 && double(tenth) * sc.f == 1) {
        // A pair that makes 10 itself: count back the number known, or on to 10.
        const int64_t k = known / tenth, h = hidden / tenth;
        if (k <= 4) {
            return both(count(false, k, 10));
        }
        if (k == 5) {
            return both("double 5 = 10, so 5");
        }
        if (h == 1) {
            return both("10 is one more than " + whole(k) + ", so 1");
        }
        std::string steps;
        for (int64_t i = k + 1; i <= 10; ++i) {
            steps += (steps.empty() ? "" : ", ") + whole(i);
        }
        return both("from " + whole(k) + " to 10: " + steps + ", that is " + whole(h));
    }
    // The bond is told in tenths of the total and then scaled: 30 of 100 is "3 + 7 = 10, so 70",
    // and 0.3 of 1 is "3 + 7 = 10, so 0.7".
    if (known % tenth == 0) {
        const std::string bond = is(plus(whole(known / tenth), whole(hidden / tenth)), "10");
        return Lines{bond + ", so " + sc.text(hidden), bond + ", so " + sc.text(hidden)};
    }
    // With a tenth of 100 stored units the step drops to 10, so 375 of 1000 counts up 5 first: "5
    // + 620 = 625". With a tenth of 10 the step is that tenth: 37 of 100 gives "3 + 60 = 63".
    const int64_t step = tenth >= 10 ? tenth / (tenth >= 100 ? 10 : 1) : tenth;
    const int64_t up = (step - known % step) % step;
    const std::string way = is(plus(sc.text(up), sc.text(hidden - up)), sc.text(hidden));
    return Lines{"from " + sc.text(known) + " to " + sc.text(total) + ": " + way, way};
}

std::optional<Lines> addition(const ValueData& q) {
    const Scale sc{q.v4 == 0 ? 1 : q.v4};
    if (!knownScale(sc.f)) {
        return std::nullopt;
    }
    // v1 to v3 are the numbers added, in units of v4; a v3 of 0 means there are two. v5 tells
    // which one is hidden: 1 the first, 2 the second, and other values ask for the sum.
    const int64_t a = asInt(q.v1), b = asInt(q.v2), c = asInt(q.v3);
    const int64_t sum = a + b + c;
    const int kind = int(q.v5);
    if (kind == 1 || kind == 2) {
        const int64_t known = kind == 1 ? b : a;
        if (auto pair = complement(known, sum, sc)) {
            return pair;
        }
        return inverse(differenceOf(sum, known, sc), minus(sc.text(sum), sc.text(known)));
    }
    if (c != 0) {
        // Three numbers: a pair that makes ten first, if there is one.
        const int64_t n[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                if (n[i] + n[j] == 10) {
                    // The indices 0, 1 and 2 add up to 3, so 3 - i - j is the one not in the pair:
                    // 3 + 8 + 7 gives "3 + 7 = 10, 10 + 8 = 18".
                    const int64_t rest = n[3 - i - j];
                    const std::string after = plus("10", whole(rest));
                    return Lines{
                        is(plus(whole(n[i]), whole(n[j])), "10") + ", " + is(after, whole(sum)),
                        is(after, whole(sum))};
                }
            }
        }
        // Else the pair whose sum is a new number, so the step shows something.
        for (int i = 0; i < 3; ++i) {
            for (int j = i + 1; j < 3; ++j) {
                const int64_t pair = n[i] + n[j], rest = n[3 - i - j];
                // In 2 + 3 + 5 the pair 2 + 3 makes another 5, which would be confusing beside the
                // 5 already there. 2 + 5 is taken: "2 + 5 = 7, 7 + 3 = 10".
                if (pair != a && pair != b && pair != c) {
                    const std::string after = plus(whole(pair), whole(rest));
                    return Lines{is(plus(whole(n[i]), whole(n[j])), whole(pair)) + ", " +
                                     is(after, whole(sum)),
                                 is(after, whole(sum))};
                }
            }
        }
        const std::string after = plus(whole(a + b), whole(c));
        return Lines{is(is(after, "double " + whole(c)), whole(sum)), is(after, whole(sum))};
    }
    // The two numbers in the order the question shows them.
    const std::vector<double> shown = numbersIn(q.display);
    int64_t first = a, second = b;
    // The record may hold the numbers the other way round than the display. Both must match before
    // they are swapped, with a tolerance because multiplying by 0.1 or 0.01 is not exact. The
    // order matters, since wholeSum bridges from the first number and decimalSum splits the
    // second.
    if (shown.size() >= 2 && std::fabs(shown[0] - double(b) * sc.f) < 1e-9 &&
        std::fabs(shown[1] - double(a) * sc.f) < 1e-9) {
        std::swap(first, second);
    }
    return sumOf(first, second, sc);
}

std::optional<Lines> subtraction(const ValueData& q) {
    const Scale sc{q.v4 == 0 ? 1 : q.v4};
    if (!knownScale(sc.f)) {
        return std::nullopt;
    }
    const int64_t a = asInt(q.v1), b = asInt(q.v2);
    const int64_t d = a - b;
    const int kind = int(q.v5);
    // Kind 1 hides the number taken from, which is found by adding back: ? − 27 = 53 gives "? = 53
    // + 27 = 73 + 7 = 80".
    if (kind == 1) {
        const Lines way = sumOf(d, b, sc);
        return inverse(way, plus(sc.text(d), sc.text(b)));
    }
    // Kind 2 hides the number taken away. It is the partner of d in a, so a round total can use
    // the bonds first: 10 − ? = 7 is solved as the pair 7 and 3.
    if (kind == 2) {
        if (auto pair = complement(d, a, sc)) {
            return pair;
        }
        return inverse(differenceOf(a, d, sc), minus(sc.text(a), sc.text(d)), false);
    }
    return differenceOf(a, b, sc);
}

// ---- times tables and halves ----------------------------------------------------------------

// n lots of the table t, worked from facts of that table a pupil builds on (no head: the
// caller puts the question in front where it fits).
Lines tableFact(int64_t n, int64_t t) {
    const std::string ns = whole(n);
    const int64_t p = n * t;
    const std::string ps = whole(p);
    // chain is for a way that equals the product from the start, so equals signs can run through
    // it. twoSteps is for a first step with another value: "double 7 = 14, double 14 = 28" needs
    // the comma, as double 7 is not 28.
    auto chain = [&](const std::string& way, const std::string& after) {
        return Lines{is(is(way, after), ps), is(after, ps)};
    };
    auto twoSteps = [&](const std::string& first, int64_t value, const std::string& then) {
        return Lines{is(first, whole(value)) + ", " + is(then, ps), is(then, ps)};
    };
    // Tens come before the switch, so 10 × 7 is "7 tens = 70" even when the table asked for is 7.
    if (n == 10 || t == 10) {
        return both(is(whole(n == 10 ? t : n) + " tens", ps));
    }
    switch (t) {
        // Here n is fixed and t picks the rule, each built on an easier table: 8 lots of 7 become
        // "8 × 5 + 8 × 2 = 40 + 16 = 56". A table of 1, or one without a rule, gives the bare
        // product.
        case 2:
            return both(is("double " + ns, ps));
        case 3:
            return chain(plus("double " + ns, ns), plus(whole(2 * n), ns));
        case 4:
            return twoSteps("double " + ns, 2 * n, "double " + whole(2 * n));
        case 5:
            return twoSteps(times(ns, "10"), 10 * n, "half of " + whole(10 * n));
        case 6:
            return twoSteps(times(ns, "3"), 3 * n, "double " + whole(3 * n));
        case 7:
            return chain(plus(times(ns, "5"), times(ns, "2")), plus(whole(5 * n), whole(2 * n)));
        case 8:
            return twoSteps(times(ns, "4"), 4 * n, "double " + whole(4 * n));
        case 9:
            return chain(minus(times(ns, "10"), ns), minus(whole(10 * n), ns));
        case 11:
            return chain(plus(times(ns, "10"), ns), plus(whole(10 * n), ns));
        case 12:
            return chain(plus(times(ns, "10"), times(ns, "2")), plus(whole(10 * n), whole(2 * n)));
        default:
            return both(ps);
    }
}

// The question in front of a one-clause way when the line stays short.
Lines headed(const std::string& head, const Lines& way) {
    // A way with clauses gets the question and a colon; a single chain goes on from it with an
    // equals sign. If that is too long, the question is dropped and the way stands alone.
    const bool clauses =
        way.full.find(", ") != std::string::npos || way.full.find(": ") != std::string::npos;
    const std::string full = clauses ? head + ": " + way.full : is(head, way.full);
    return {wordsAndSigns(full) <= SHORT_LINE ? full : way.full, way.key};
}

// The number a pupil doubles in parts: 36 as 30 and 6, 4.6 as 4 and 0.6.
Lines doubling(double n, double f) {
    const Scale sc{f};
    // n comes in as the pupil sees it and is put back into stored units: 4.6 with f 0.1 is 46,
    // split into 40 and 6, and reads "8 + 1.2 = 9.2".
    const int64_t stored = asInt(n / f);
    const int64_t one = f == 1 ? 10 : sc.one();  // whole numbers split off their ones
    const int64_t big = stored / one * one;
    const int64_t small = stored - big;
    const std::string ns = sc.text(stored);
    const std::string ps = sc.text(2 * stored);
    if (f == 1 && stored <= 5) {
        const std::string way = plus(ns, ns);
        return {is(is("double " + ns, way), ps), is(way, ps)};
    }
    // 6 to 10 are doubled from five: for 7 the full line is "double 7 = double 5 + double 2 = 14"
    // and the key "10 + 4 = 14".
    if (f == 1 && stored <= 10) {
        const std::string way = plus("double 5", "double " + whole(stored - 5));
        return {is(is("double " + ns, way), ps), is(plus("10", whole(2 * (stored - 5))), ps)};
    }
    if (big == 0 || small == 0) {
        if (f == 1 && stored % 10 == 0 && stored >= 20) {
            const std::string tens = "double " + whole(stored / 10) + " tens";
            return {is(is("double " + ns, tens), ps), is(tens, ps)};
        }
        const std::string unit = one == 10 ? "tenths" : "hundredths";
        // A number below 1 is doubled as a count of parts: 0.7 is "double 7 tenths = 14 tenths =
        // 1.4".
        if (f != 1 && big == 0) {
            const std::string parts = "double " + partsOf(small, unit);
            return {is(is(parts, partsOf(2 * small, unit)), ps), is(parts, ps)};
        }
        const std::string same = plus(ns, ns);
        return {is(is("double " + ns, same), ps), is(same, ps)};
    }
    // Double the tens (or wholes) and the ones (or tenths): double 36 = 60 + 12.
    const std::string after = plus(sc.text(2 * big), sc.text(2 * small));
    return {is(is("double " + ns, after), ps), is(after, ps)};
}

std::optional<Lines> multiplication(const ValueData& q, int32_t table) {
    const double f = q.v3 == 0 ? 1 : q.v3;
    // The product of two decimals can be finer than hundredths, so two more scales pass here.
    // Doubling splits its number with Scale and refuses them again below.
    if (!knownScale(f) && f != 0.001 && f != 0.0001) {
        return std::nullopt;
    }
    const double product = aproximate(q.v2 * f);
    const std::string& text = q.display;
    if (text.rfind("double ", 0) == 0) {
        if (!knownScale(f)) {
            return std::nullopt;
        }
        // v2 holds the product, so half of it is the number that was doubled.
        return doubling(aproximate(q.v2 / 2 * f), f);
    }
    const size_t square = text.find("\xC2\xB2");
    const size_t cube = text.find("\xC2\xB3");
    if (square != std::string::npos || cube != std::string::npos) {
        // The base as the number it is, not whatever a damaged record put before the sign.
        const std::vector<double> b = numbersIn(text.substr(0, std::min(square, cube)));
        if (b.size() != 1 || !checked::usable(b[0])) {
            return std::nullopt;
        }
        const int64_t n = asInt(b[0]);
        const std::string base = whole(n);
        if (cube != std::string::npos) {
            // The square is checked for overflow before it is used as a factor: 4³ then reads "4 ×
            // 4 = 16, 16 × 4 = 64".
            const auto sq = checked::times(n, n);
            if (!sq) {
                return std::nullopt;
            }
            const std::string after = times(whole(*sq), base);
            return Lines{is(times(base, base), whole(*sq)) + ", " + is(after, num(product)),
                         is(after, num(product))};
        }
        if (n > 10 && n < 20) {
            // 13 × 13 as 13 × 10 and 13 × 3.
            const std::string after = plus(whole(10 * n), whole(n * (n - 10)));
            return Lines{is(is(text, times(base, base)), is(after, num(product))),
                         is(after, num(product))};
        }
        if (n >= 2 && n <= 10 && q.v3 == 1) {
            const Lines way = tableFact(n, n);
            return headed(text, way);
        }
        return both(is(is(text, times(base, base)), num(product)));
    }
    const std::vector<double> factors = numbersIn(text);
    if (factors.size() < 2 || !checked::usable(factors[0]) || !checked::usable(factors[1])) {
        return std::nullopt;
    }
    const int64_t a = asInt(factors[0]), b = asInt(factors[1]);
    const std::string head = times(whole(a), whole(b));
    // The table practised, else the factor with the easiest rule, else the larger.
    int64_t t = 0;
    if (table >= 2 && table <= 12 && (a == table || b == table)) {
        t = table;
    } else {
        // The table chosen shapes the line. 7 × 8 with no practised table takes 8, which comes
        // before 7 here: "7 × 4 = 28, double 28 = 56". While the 7 times table is practised it is
        // told as 8 × 5 + 8 × 2.
        for (int64_t easy : {10, 2, 5, 11, 4, 3, 9, 8, 6, 12, 7}) {
            if (a == easy || b == easy) {
                t = easy;
                break;
            }
        }
    }
    if (t == 0 || a < 1 || b < 1 || a > 12 || b > 12) {
        return both(is(head, whole(a * b)));
    }
    // n is the factor that is not the table; for a square, both are the same number.
    const int64_t n = a == t ? b : a;
    if (n == 1) {
        return both(is(head, whole(t)) + ": one lot of " + whole(t));
    }
    return headed(head, tableFact(n, t));
}

std::optional<Lines> division(const ValueData& q) {
    const double f = q.v3 == 0 ? 1 : q.v3;
    if (!knownScale(f)) {
        return std::nullopt;
    }
    // v1 is the number divided, v2 the divisor and endValue the result, all in units of v3.
    const double dividend = aproximate(q.v1 * f);
    const double quotient = aproximate(q.endValue * f);
    if (q.display.rfind("Half of ", 0) == 0) {
        const Scale sc{f};
        const int64_t stored = asInt(q.v1);
        const std::string ds = sc.text(stored), qs = num(quotient);
        if (f == 1 && stored <= 20) {
            const std::string fact = is("double " + qs, ds);
            return Lines{fact + ", so " + is("half of " + ds, qs), fact + ", so " + qs};
        }
        const int64_t one = f == 1 ? 10 : sc.one();
        const int64_t big = stored / one * one, small = stored - big;
        // Halving in two parts needs both parts present and even: 46 is "20 + 3 = 23", while 50
        // has no ones and 37 has odd ones, so these two are shown through the double of the
        // answer.
        if (big == 0 || small == 0 || big % 2 != 0 || small % 2 != 0) {
            const std::string unit = f == 1 ? "ones" : one == 10 ? "tenths" : "hundredths";
            if (f != 1) {
                const std::string way = "half of " + partsOf(stored, unit);
                return Lines{is(is(way, partsOf(stored / 2, unit)), qs), is(way, qs)};
            }
            const std::string fact = is("double " + qs, ds);
            return Lines{fact + ", so " + is("half of " + ds, qs), fact + ", so " + qs};
        }
        const std::string after = plus(sc.text(big / 2), sc.text(small / 2));
        return Lines{is(is("half of " + ds, after), qs), is(after, qs)};
    }
    if (q.v2 * f == 0) {
        return std::nullopt;
    }
    const std::string divisor = num(q.v2 * f);
    // A division is told as the multiplication that undoes it: "56 ÷ 7: 8 × 7 = 56, so 8". A
    // divisor of 0 has already returned above.
    const std::string fact = is(times(num(quotient), divisor), num(dividend));
    return Lines{divide(num(dividend), divisor) + ": " + fact + ", so " + num(quotient),
                 fact + ", so " + num(quotient)};
}

// ---- fractions ------------------------------------------------------------------------------

std::string fraction(double top, double bottom) {
    return num(top) + "/" + num(bottom);
}

std::optional<Lines> fractionOf(const ValueData& q) {
    // The question is n/d of m. A d below 1 is turned away before anything is divided by it.
    const double n = q.v1, d = q.v2, m = q.v3;
    if (d < 1 || n < 0 || m < 0) {
        return std::nullopt;
    }
    const double exact = m * n / d;
    const std::string answer = num(exact);
    const std::string head = fraction(n, d) + " of " + num(m);
    const double unit = m / d;
    // True when one part has four decimals at most, so it can be written down and multiplied
    // without a rounding error in the line.
    const bool unitExact = std::fabs(aproximate(unit, 10000) - unit) < 1e-9;
    if (n == 1) {
        if (unitExact) {
            const std::string way = divide(num(m), num(d));
            const std::string value = num(unit, 10000);
            if (value != answer) {
                // A short decimal shown rounded: 3 ÷ 8 = 0.375 ≈ 0.38.
                return Lines{is(head, is(way, value)) + " " + ABOUT + " " + answer,
                             is(way, value) + " " + ABOUT + " " + answer};
            }
            return Lines{is(head, is(way, answer)), is(way, answer)};
        }
        const std::string way = divide(num(m), num(d));
        return Lines{is(head, about(way, answer)), about(way, answer)};
    }
    // The hard step first: one part (m ÷ d), then n of them.
    if (unitExact) {
        // 3/4 of 20 reads "20 ÷ 4 = 5, 5 × 3 = 15".
        const std::string one = is(divide(num(m), num(d)), num(unit, 10000));
        const std::string lots = isOrAbout(times(num(unit, 10000), num(n)), exact, answer);
        return Lines{one + ", " + lots, one + ", " + lots};
    }
    // One part is not a short decimal: n lots first, then shared.
    const std::string lots = is(times(num(m), num(n)), num(m * n));
    const std::string share = isOrAbout(divide(num(m * n), num(d)), exact, answer);
    return Lines{lots + ", " + share, lots + ", " + share};
}

std::optional<Lines> simplify(const ValueData& q) {
    if (q.v1 < 1 || q.v2 < 1 || q.v3 < 1 || q.v4 < 1) {
        return std::nullopt;
    }
    // v1/v2 is the simplified fraction and v3/v4 the one shown, so their ratio is the common
    // divisor: 6/8 and 3/4 give 2, and "divide 6 and 8 by 2: 3/4".
    const double k = q.v3 / q.v1;
    const std::string answer = fraction(q.v1, q.v2);
    return Lines{"divide " + num(q.v3) + " and " + num(q.v4) + " by " + num(k) + ": " + answer,
                 "divide both by " + num(k) + ": " + answer};
}

std::optional<Lines> toDecimal(const ValueData& q) {
    // Here the bottom of the fraction is v1 and the top is v2, the other way round than in
    // fractionOf.
    const int64_t d = asInt(q.v1), n = asInt(q.v2);
    if (d < 1 || n < 0) {
        return std::nullopt;
    }
    const std::string head = fraction(double(n), double(d));
    const double exact = double(n) / double(d);
    const std::string answer = num(exact, 1000);
    if (d == 10 || d == 100) {
        const std::string parts = partsOf(n, d == 10 ? "tenths" : "hundredths");
        return Lines{is(is(head, parts), answer), is(parts, answer)};
    }
    // The smallest power of ten the bottom divides wins: 3/4 becomes 75/100, and 3/8 needs
    // 375/1000.
    for (int64_t over : {10, 100, 1000}) {
        if (over % d == 0) {
            const std::string same = fraction(double(n * (over / d)), double(over));
            return Lines{is(is(head, same), answer), is(same, answer)};
        }
    }
    // A bottom that divides none of them has a decimal that does not end within thousandths. A
    // fraction above 1 has its whole split off: "7/3 = 2 + 1/3 ≈ 2.333".
    if (n > d && n % d != 0) {
        const std::string split = plus(whole(n / d), fraction(double(n % d), double(d)));
        return Lines{is(head, isOrAbout(split, exact, answer)), isOrAbout(split, exact, answer)};
    }
    const std::string way = divide(whole(n), whole(d));
    return Lines{is(head, isOrAbout(way, exact, answer)), isOrAbout(way, exact, answer)};
}

std::optional<Lines> toPercent(const ValueData& q) {
    // Bottom first and top second, as in toDecimal.
    const int64_t d = asInt(q.v1), n = asInt(q.v2);
    if (d < 1 || n < 0) {
        return std::nullopt;
    }
    const std::string head = fraction(double(n), double(d));
    const double exact = double(n) / double(d) * 100;
    const std::string percent = num(exact, 10);
    const std::string answer = percent + "%";
    if (d == 100) {
        const std::string parts = partsOf(n, "hundredths");
        return Lines{is(is(head, parts), answer), is(parts, answer)};
    }
    if (100 % d == 0) {
        const std::string same = fraction(double(n * (100 / d)), 100);
        return Lines{is(is(head, same), answer), is(same, answer)};
    }
    // The two signs are chosen apart, each against the unrounded value: "3/8 of 100 = 37.5, so 3/8
    // = 37.5%", but ≈ in both places for 1/3 and 33.3.
    const std::string of = isOrAbout(head + " of 100", exact, percent);
    const std::string so = isOrAbout(head, exact, answer);
    return Lines{of + ", so " + so, of + ", so " + answer};
}

// ---- numerals, words, rounding and clocks ---------------------------------------------------

// Beyond this a numeral is a row of M's, no longer a thing to read.
constexpr int64_t MAX_ROMAN = 4999;

// One place's letters worked: a subtractive pair as the take-away it is ("50 − 10"), a five
// and ones as a sum ("5 + 3"), repeated letters as a count ("3 tens"); none for one letter.
std::string placeWorking(const std::string& letters, int64_t digit, int64_t place) {
    // Both pairs take one unit of the place from the next letter up: for 4 tens 50 − 10, for 9
    // tens 100 − 10.
    if (digit == 4 || digit == 9) {
        return minus(whole((digit + 1) * place), whole(place));
    }
    if (digit > 5) {
        return plus(whole(5 * place), whole((digit - 5) * place));
    }
    if (letters.size() > 1) {
        const char* unit = place == 1     ? " ones"
                           : place == 10  ? " tens"
                           : place == 100 ? " hundreds"
                                          : " thousand";
        return whole(digit) + unit;
    }
    return {};
}

std::optional<Lines> roman(const ValueData& q) {
    const int64_t n = asInt(q.v1);
    if (n < 1 || n > MAX_ROMAN) {
        return std::nullopt;
    }
    const std::string answer = whole(n);
    struct Place {
        std::string letters, working;
        int64_t value;
    };
    std::vector<Place> places;
    for (int64_t place : {1000, 100, 10, 1}) {
        // The number is cut into decimal places, each with its own letters; a place with a 0 has
        // none and is skipped.
        const int64_t digit = place == 1000 ? n / 1000 : n / place % 10;
        if (digit > 0) {
            const std::string letters = romanNumeral(int32_t(digit * place));
            places.push_back({letters, placeWorking(letters, digit, place), digit * place});
        }
    }
    if (places.size() == 1) {
        const Place& only = places.front();
        // The digits 1 and 5 are a single letter with nothing to work out, so the line just says
        // what it stands for.
        if (only.working.empty()) {
            return both(q.display + " stands for " + answer);
        }
        return both(is(is(q.display, only.working), answer));
    }
    std::string letters, worked;
    size_t explained = 0;
    for (const Place& place : places) {
        letters += (letters.empty() ? "" : " + ") + place.letters;
        // At most two pairs as take-aways, so a year stays short to read.
        const bool pair = place.working.find(MINUS) != std::string::npos && explained < 2;
        explained += pair ? 1 : 0;
        worked += (worked.empty() ? "" : " + ") + (pair ? place.working : whole(place.value));
    }
    // The letters split into places, then each subtractive pair as a take-away.
    for (const std::string& line : {is(is(is(q.display, letters), worked), answer),
                                    is(is(q.display, worked), answer), is(worked, answer)}) {
        // The three versions run from the longest to the shortest, and the first that is short
        // enough is taken.
        if (wordsAndSigns(line) <= SHORT_LINE) {
            return Lines{line, is(worked, answer)};
        }
    }
    return both(is(worked, answer));
}

std::optional<Lines> readingNumber(const ValueData& q) {
    const int64_t n = asInt(q.v1);
    if (n < 1) {
        return std::nullopt;
    }
    const std::string answer = formatNumber(n);
    const std::string& words = q.display;
    if (n == 1) {
        return both(words + " stands for 1");
    }
    if (n <= 5) {
        // One more than the number before.
        return both(is(is(words, plus(whole(n - 1), "1")), answer));
    }
    // 6 to 9 are built on five: 7 is "5 + 2". Up to 99 the words of the question lead the line;
    // for larger numbers most lines start with the parts, as the words would make them too long.
    if (n < 10) {
        return both(is(is(words, plus("5", whole(n - 5))), answer));
    }
    if (n == 10) {
        return both(is(is(words, "1 ten"), answer));
    }
    if (n < 100) {
        const int64_t ones = n % 10, tens = n - ones;
        if (ones == 0) {
            return both(is(is(words, whole(n / 10) + " tens"), answer));
        }
        return both(is(is(words, plus(whole(tens), whole(ones))), answer));
    }
    std::vector<std::string> parts;
    if (n < 1000) {
        const int64_t hundreds = n / 100, rest = n % 100;
        if (rest == 0) {
            return both(is(words, is(whole(hundreds) + " hundreds", answer)));
        }
        parts.push_back(whole(hundreds * 100));
        // 342 has three parts, 300 + 40 + 2. With 340 or 305 the rest is a single part already, so
        // no zero is written.
        if (rest % 10 != 0 && rest >= 10) {
            parts.push_back(whole(rest - rest % 10));
            parts.push_back(whole(rest % 10));
        } else {
            parts.push_back(whole(rest));
        }
    } else {
        if (n >= 1000000) {
            parts.push_back(whole(n / 1000000) + " million");
        }
        // From 1000 on the number is told in groups of three digits, and an empty group is left
        // out: 2000006 is "2 million + 6".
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
    if (parts.size() == 1) {
        return both(is(line, answer));
    }
    return both(is(line, answer));
}

// The name of the place worth value (1 the ones, 0.1 the tenths).
std::string placeName(double value) {
    // Rounded before the comparisons, so that a product a hair below 0.1 is not named one place
    // too low.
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

std::optional<Lines> rounding(const ValueData& q) {
    const double f = q.v4 == 0 ? 1 : q.v4;
    const int64_t unit = asInt(q.v1);
    const int64_t n = asInt(q.v3);
    // The deciding digit lies one place below the unit, so there must be such a place in the
    // stored number.
    if (unit < 10) {
        return std::nullopt;
    }
    // For 3476 to the nearest hundred, 3476 / 10 % 10 is 7: "3476: tens digit 7, so up to 3500".
    // With a scale of 0.01 and a unit of 10, a stored 347 reads "3.47: hundredths digit 7, so up
    // to 3.5".
    const int64_t digit = std::abs(n / (unit / 10) % 10);
    const double shown = aproximate(double(n) * f, 10000);
    const std::string rounded = num(q.endValue * f);
    // The direction is taken from the stored answer, not from the digit, so the line agrees with
    // the value the game accepts.
    const std::string way = q.endValue > double(n) ? "up" : "down";
    const std::string place = placeName(double(unit) / 10 * f);
    return Lines{num(shown, 10000) + ": " + place + " digit " + whole(digit) + ", so " + way +
                     " to " + rounded,
                 place + " digit " + whole(digit) + ", so " + rounded};
}

std::string clock(int64_t hour, int64_t minutes) {
    return whole(hour) + (minutes < 10 ? ":0" : ":") + whole(minutes);
}

std::optional<Lines> timeLine(const ValueData& q) {
    const int64_t hour = asInt(q.v1), minutes = asInt(q.v2);
    if (minutes < 0 || minutes > 59) {
        return std::nullopt;
    }
    const std::string answer = clock(hour, minutes);
    if (minutes == 0) {
        return both("o'clock means 0 minutes: " + answer);
    }
    // Up to half past, the minutes are counted from the hour named; after that, back from the next
    // one, where 12 is followed by 1. 12:50 is "10 minutes before 1:00 is 12:50".
    const bool after = minutes <= 30;
    const int64_t count = after ? minutes : 60 - minutes;
    const int64_t from = after ? hour : (hour == 12 ? 1 : hour + 1);
    const std::string way = whole(count) + (count == 1 ? " minute " : " minutes ") +
                            (after ? "after " : "before ") + clock(from, 0) + " is " + answer;
    if (count == 15 || count == 30) {
        const std::string name = count == 30 ? "half past" : after ? "quarter past" : "quarter to";
        return Lines{name + ": " + way, way};
    }
    return both(way);
}

// ---- multiples, factors, primes, squares and cubes ------------------------------------------

std::string power(int64_t base, int exponent) {
    // An empty text means that the power does not fit, and the callers check for it where the
    // number can be too large. An exponent other than 2 is written with the sign for a cube.
    const std::optional<int64_t> value = checked::power(base, exponent);
    if (!value) {
        return {};
    }
    return is(whole(base) + (exponent == 2 ? "\xC2\xB2" : "\xC2\xB3"), whole(*value));
}

std::optional<Lines> multiples(const ValueData& q, const ValueData* hit) {
    const int kind = int(q.v1);
    const int64_t named = asInt(q.v2);
    const int64_t answer = asInt(q.endValue);
    // A hit below 1 is treated like no hit, and the line then explains a right answer instead. So
    // h is at least 1 wherever it is divided by below. A hit should be a wrong value, since the
    // lines made from it end in "so not a ...".
    const bool missed = hit != nullptr && hit->endValue >= 1;
    const int64_t h = missed ? asInt(hit->endValue) : 0;
    const std::string hs = whole(h);
    switch (kind) {
        case 1: {
            if (named <= 0) {
                return std::nullopt;
            }
            if (!missed) {
                return both(whole(answer) + " is a multiple of " + whole(named) + ": " +
                            is(times(whole(named), whole(answer / named)), whole(answer)));
            }
            // The line outlives its question on the screen, so it names both numbers.
            const int64_t k = h / named;
            if (k == 0) {
                return both(hs + " is less than " + whole(named) + ", so not a multiple");
            }
            return both(is(times(whole(named), whole(k)), whole(named * k)) + ", " +
                        is(times(whole(named), whole(k + 1)), whole(named * (k + 1))) +
                        ", so not a multiple");
        }
        case 2: {
            if (!missed) {
                if (answer <= 0) {
                    return std::nullopt;
                }
                return both(whole(answer) + " is a factor of " + whole(named) + ": " +
                            is(times(whole(answer), whole(named / answer)), whole(named)));
            }
            if (h > named) {
                return both(hs + " is more than " + whole(named) + ", so not a factor");
            }
            // What is left over, with the number it does not go into named.
            const int64_t k = named / h;
            return both(is(whole(named), plus(times(hs, whole(k)), whole(named - h * k))) +
                        ", so not a factor");
        }
        case 3: {
            if (!missed) {
                return both(whole(answer) + " is a prime number: only " +
                            is(times("1", whole(answer)), whole(answer)));
            }
            if (h == 1) {
                return both("1 has only one factor, so not a prime");
            }
            // Trying divisors up to the square root is enough, and the first one found is the
            // smallest: 51 is "3 × 17". If none is found, h is a prime and there is no mistake to
            // explain.
            for (int64_t p = 2; p * p <= h; ++p) {
                if (h % p == 0) {
                    return both(is(hs, times(whole(p), whole(h / p))) + ", so not a prime");
                }
            }
            return std::nullopt;
        }
        case 4:
        case 5: {
            const int exponent = kind == 4 ? 2 : 3;
            const std::string name = kind == 4 ? "square" : "cube";
            if (!missed) {
                const std::string p = power(checked::wholeRoot(answer, exponent), exponent);
                if (p.empty()) {
                    return std::nullopt;
                }
                return both(whole(answer) + " is a " + name + " number: " + p);
            }
            // The line shows the powers on both sides of the hit: 50 gives "7² = 49, 8² = 64, so
            // not a square".
            const int64_t k = checked::wholeRoot(h, exponent);
            const std::string above = power(k + 1, exponent);
            if (above.empty()) {
                return std::nullopt;
            }
            std::string line;
            if (k >= 1) {
                line += power(k, exponent) + ", ";
            }
            return both(line + above + ", so not a " + name);
        }
        default:
            return std::nullopt;
    }
}

// The numbers v1 to v5 mean something different for each topic, so a question must go to the
// method of its own topic. The value hit is passed on for multiples, factors and the like, and the
// practised table for multiplication; the other topics use neither.
std::optional<Lines> linesOf(int32_t topicId, const ValueData& question, const ValueData* hit,
                             int32_t table) {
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
            return multiplication(question, table);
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
            return std::nullopt;
    }
}

}  // namespace

size_t wordsAndSigns(const std::string& line) {
    size_t count = 0;
    bool inWord = false;
    for (char c : line) {
        // A run of characters between spaces counts once, whatever its length in bytes, so "7 × 8
        // = 56" is 5 and a sign of several bytes is still one.
        if (c == ' ') {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

// An empty result means that there is no line to show: the numbers cannot be used, the topic has
// no method, or its method found nothing to say.
std::string workedLine(int32_t topicId, const ValueData& question, const ValueData* hit,
                       WorkedFor how) {
    // A record read back from disk can hold any number: a line only from numbers it can use.
    if (question.display.empty() || !checked::usable(question) ||
        (hit != nullptr && !checked::usable(hit->endValue))) {
        return {};
    }
    const std::optional<Lines> lines = linesOf(topicId, question, hit, how.table);
    if (!lines) {
        return {};
    }
    // The key step is not measured again, so a method should keep its key short by itself.
    const std::string& line = how.working == Working::KeyStep ? lines->key : lines->full;
    // The key step of a line too long to read is the line.
    return wordsAndSigns(line) <= LONGEST_LINE ? line : lines->key;
}

}  // namespace learning
