/*
 * Turns the text shown in the game into words for a voice. spokenText scans it once from left to
 * right, collects phrases for the numbers, signs and words it meets, and joins them with blanks at
 * the end. numberLength measures each number, which then goes to spokenFraction, spokenClock,
 * nearestUnit or spokenNumber; whole values end up in spokenWholeNumber and its three-digit
 * groups. Nothing is kept between calls, but within one the collected phrases are looked back at:
 * a pause alters the last one, and "the nearest" changes how the next number is named.
 */
#include "func/SpokenText.h"

#include <array>
#include <cstddef>
#include <vector>

#include "func/NumberWords.h"

namespace {

// Up to 99 in words, with zero spelled out.
std::string underHundred(int64_t n) {
    // convertNumberToWords gives an empty text for 0, so zero is caught here; digitByDigit needs
    // that to read the decimals of "3.05" as "zero five".
    return n == 0 ? std::string("zero") : convertNumberToWords(static_cast<int32_t>(n));
}

// 1 to 999: "four hundred and fifty-six".
std::string underThousand(int64_t n) {
    std::string text;
    if (n >= 100) {
        text = underHundred(n / 100) + " hundred";
        // Without this test 400 would end in a dangling "and". An n of 0 gives an empty text,
        // which is why spokenWholeNumber leaves out groups of zero.
        if (n % 100 != 0) {
            text += " and ";
        }
    }
    if (n % 100 != 0) {
        text += underHundred(n % 100);
    }
    return text;
}

// ASCII only, so the bytes of a multi-byte UTF-8 character never pass as digits.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isUpperRoman(char c) {
    return c == 'I' || c == 'V' || c == 'X' || c == 'L' || c == 'C' || c == 'D' || c == 'M';
}
bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The topicId for which spokenText spells out words made only of the capitals I, V, X, L, C, D and
// M; under other ids such words are read as they stand.
constexpr int32_t kRomanTopic = 4;

// The ordinal of a cardinal's last word: "three" -> "third", "twenty" -> "twentieth".
std::string ordinalOf(std::string words) {
    struct Irregular {
        const char* cardinal;
        const char* ordinal;
    };
    static constexpr std::array<Irregular, 6> kIrregular = {{{"one", "first"},
                                                             {"two", "second"},
                                                             {"three", "third"},
                                                             {"five", "fifth"},
                                                             {"eight", "eighth"},
                                                             {"nine", "ninth"}}};
    // Only the part after the last blank or hyphen changes: "twenty-one" keeps "twenty-" and
    // becomes "twenty-first". That part is compared whole, so "eighteen" does not match "eight"
    // and simply gets "th".
    const std::size_t cut = words.find_last_of(" -");
    const std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    const std::string last = words.substr(start);
    for (const Irregular& irregular : kIrregular) {
        if (last == irregular.cardinal) {
            return words.substr(0, start) + irregular.ordinal;
        }
    }
    if (last == "twelve") {
        return words.substr(0, start) + "twelfth";
    }
    if (!last.empty() && last.back() == 'y') {
        return words.substr(0, words.size() - 1) + "ieth";
    }
    return words + "th";
}

// Digits read one by one: "three seven five".
std::string digitByDigit(std::string_view digits) {
    std::string text;
    for (char c : digits) {
        if (!isDigit(c)) {
            continue;
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += underHundred(c - '0');
    }
    return text;
}

// Reads a number starting at `at`: digits, comma groups of exactly three digits, and one
// decimal part. Returns its length (0 when no digit starts there).
std::size_t numberLength(std::string_view text, std::size_t at) {
    std::size_t i = at;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i == at) {
        return 0;
    }
    // Each pass takes a comma with its three digits, and a fourth digit rules the group out.
    // "45,678" has length 6, but in "1,2345" the number stops after the 1 and the comma is left to
    // be read as a pause.
    while (i + 3 < text.size() + 0 && text[i] == ',' && isDigit(text[i + 1]) &&
           isDigit(text[i + 2]) && isDigit(text[i + 3]) &&
           (i + 4 >= text.size() || !isDigit(text[i + 4]))) {
        i += 4;
    }
    // A point belongs to the number only with a digit after it, so the full stop of "It is 7."
    // stays behind as punctuation.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
    }
    return i - at;
}

// A whole number of plain digits that fits comfortably (longer ones are read digit by digit).
bool wholeValue(std::string_view digits, int64_t& value) {
    // Fifteen digits stay below 10^15, well inside int64_t, so the sum below cannot overflow.
    // value may be half filled when a later character fails, so it counts only after a true
    // result.
    if (digits.empty() || digits.size() > 15) {
        return false;
    }
    value = 0;
    for (char c : digits) {
        if (!isDigit(c)) {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

// The unit named after "to the nearest": ten, hundred, tenth rather than "one hundred".
std::string nearestUnit(std::string_view number) {
    static constexpr std::array<std::array<const char*, 2>, 6> kUnits = {{{"1", "whole"},
                                                                          {"10", "ten"},
                                                                          {"100", "hundred"},
                                                                          {"1000", "thousand"},
                                                                          {"0.1", "tenth"},
                                                                          {"0.01", "hundredth"}}};
    // Matched by spelling, not by value: "100" gives "hundred", while "1,000" has no entry and
    // goes on to spokenNumber as "one thousand".
    for (const auto& unit : kUnits) {
        if (number == unit[0]) {
            return unit[1];
        }
    }
    return spokenNumber(number);
}

// The words so far end with this phrase.
bool endsWith(const std::vector<std::string>& words, std::string_view a, std::string_view b) {
    // Entries are compared whole and with their case, so a "nearest," that already carries a pause
    // does not match.
    return words.size() >= 2 && words[words.size() - 2] == a && words.back() == b;
}

// UTF-8 signs the game writes, and how they are read.
struct Sign {
    // The sign's UTF-8 sequence, two or three bytes long. spokenText compares all of it and steps
    // over all of it, so it never stops inside a character.
    std::string_view bytes;
    const char* words;
};
constexpr std::array<Sign, 13> kSigns = {{{"\u00D7", "times"},
                                          {"\u00F7", "divided by"},
                                          {"\u2212", "minus"},
                                          {"\u2013", "minus"},
                                          {"\u2248", "is about"},
                                          {"\u00B2", "squared"},
                                          {"\u00B3", "cubed"},
                                          {"\u00BD", "one half"},
                                          {"\u2264", "is at most"},
                                          {"\u2265", "is at least"},
                                          {"\u2260", "is not"},
                                          {"\u2192", "gives"},
                                          {"\u00B7", "times"}}};

}  // namespace

std::string spokenWholeNumber(int64_t n) {
    if (n == 0) {
        return "zero";
    }
    if (n < 0) {
        // The most negative value has no positive twin; its digits are read instead.
        if (n == INT64_MIN) {
            return "minus " + digitByDigit("9223372036854775808");
        }
        return "minus " + spokenWholeNumber(-n);
    }
    static constexpr std::array<const char*, 7> kScales = {
        "", " thousand", " million", " billion", " trillion", " quadrillion", " quintillion"};
    std::vector<std::string> groups;
    int64_t rest = n;
    // Groups come off the right end and go in at the front, so the largest is read first. Groups
    // of zero are dropped: 1,000,005 leaves "one million" and "five", joined as "one million and
    // five". The seven scales cover the 19 digits an int64_t can have.
    for (std::size_t scale = 0; rest > 0; ++scale) {
        const int64_t group = rest % 1000;
        rest /= 1000;
        if (group != 0) {
            groups.insert(groups.begin(), underThousand(group) + kScales[scale]);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i > 0) {
            // British "three thousand and fifty": the last part below a hundred takes "and".
            const bool last = i + 1 == groups.size();
            text += last && n % 1000 < 100 ? " and " : " ";
        }
        text += groups[i];
    }
    return text;
}

std::string spokenNumber(std::string_view digits) {
    std::string whole;
    std::string_view fraction;
    const std::size_t point = digits.find('.');
    // Without a point, substr(0, npos) takes the whole text. Commas are dropped here, so
    // "9,723,998" reaches wholeValue as 9723998.
    for (char c : digits.substr(0, point)) {
        if (isDigit(c)) {
            whole += c;
        }
    }
    if (point != std::string_view::npos) {
        fraction = digits.substr(point + 1);
    }
    int64_t value = 0;
    std::string text = wholeValue(whole, value) ? spokenWholeNumber(value) : digitByDigit(whole);
    if (!fraction.empty()) {
        text += " point " + digitByDigit(fraction);
    }
    return text;
}

std::string spokenFraction(int64_t numerator, int64_t denominator) {
    const std::string top = spokenWholeNumber(numerator);
    // Only a numerator of exactly 1 is singular; 0/3 gives "zero thirds".
    const bool plural = numerator != 1;
    if (denominator == 2) {
        return top + (plural ? " halves" : " half");
    }
    if (denominator == 4) {
        return top + (plural ? " quarters" : " quarter");
    }
    // Beyond the usual names, "two hundredths" would be heard as 2 and 1/100, and "ten
    // thousandths" as 1/10,000: "over" is clear.
    if (denominator == 100) {
        return top + (plural ? " hundredths" : " hundredth");
    }
    // This leaves 3 and 5 to 20 for ordinals: 5/12 turns "twelve" into "twelfth", adds the "s" and
    // reads "five twelfths". Denominators of 1 or less also take "over".
    if (denominator <= 1 || denominator > 20) {
        return top + " over " + spokenWholeNumber(denominator);
    }
    return top + " " + ordinalOf(spokenWholeNumber(denominator)) + (plural ? "s" : "");
}

std::string spokenClock(int32_t hour, int32_t minutes) {
    const std::string hourWords = spokenWholeNumber(hour);
    if (minutes == 0) {
        return hourWords + " o'clock";
    }
    // The "oh" stands for the leading zero: 10:05 is "ten oh five", not "ten five".
    if (minutes < 10) {
        return hourWords + " oh " + spokenWholeNumber(minutes);
    }
    return hourWords + " " + spokenWholeNumber(minutes);
}

std::string spokenText(std::string_view shown, int32_t topicId) {
    std::vector<std::string> words;
    bool romanNamed = false;
    // A comma or a colon between words is a pause: it sticks to the word before it.
    const auto pause = [&words]() {
        // The test for an empty list keeps leading punctuation silent, and the look at the last
        // character turns "..." into a single comma. back() on the entry needs at least one
        // character, so no branch may add an empty phrase.
        if (!words.empty() && words.back().back() != ',') {
            words.back() += ',';
        }
    };
    std::size_t i = 0;
    // Branches are tried in order: separators, numbers, signs and words, then single characters.
    // Each must move i forward, or the loop would not end.
    while (i < shown.size()) {
        const char c = shown[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '(' || c == ')' || c == '"') {
            ++i;
            continue;
        }
        if (const std::size_t length = numberLength(shown, i); length > 0) {
            const std::string_view number = shown.substr(i, length);
            std::size_t end = i + length;
            int64_t a = 0;
            int64_t b = 0;
            const std::size_t next = end + 1;
            // Measured in advance so that a fraction or a clock time can be taken as one phrase;
            // it stays 0 when no number starts right after the character that follows this one.
            const std::size_t nextLength = next < shown.size() ? numberLength(shown, next) : 0;
            const bool whole = number.find_first_of(".,") == std::string_view::npos;
            // Both sides must be plain digits with no blank around the slash. "3/4" becomes "three
            // quarters", while "12 / 3" falls to the '/' case below and reads "twelve divided by
            // three".
            if (whole && end < shown.size() && shown[end] == '/' && nextLength > 0 &&
                wholeValue(number, a) && wholeValue(shown.substr(next, nextLength), b)) {
                words.push_back(spokenFraction(a, b));
                end = next + nextLength;
            } else if (whole && end < shown.size() && shown[end] == ':' && nextLength == 2 &&
                       wholeValue(number, a) && a <= 24 &&
                       wholeValue(shown.substr(next, nextLength), b) && b < 60) {
                // Two digits after the colon, an hour up to 24 and minutes below 60 make a clock
                // time. "2:3" fails this, so its colon becomes a pause: "two, three".
                words.push_back(spokenClock(static_cast<int32_t>(a), static_cast<int32_t>(b)));
                end = next + nextLength;
            } else if (endsWith(words, "the", "nearest")) {
                words.push_back(nearestUnit(number));
            } else {
                words.push_back(spokenNumber(number));
            }
            i = end;
            continue;
        }
        // A set high bit marks a byte of a multi-byte UTF-8 character: either one of kSigns, tried
        // first, or part of a word, such as an accented letter.
        if (isLetter(c) || (c & 0x80) != 0) {
            bool matched = false;
            for (const Sign& sign : kSigns) {
                if (shown.substr(i, sign.bytes.size()) == sign.bytes) {
                    words.emplace_back(sign.words);
                    i += sign.bytes.size();
                    matched = true;
                    break;
                }
            }
            if (matched) {
                continue;
            }
            std::size_t end = i;
            while (end < shown.size() && (isLetter(shown[end]) || shown[end] == '\'' ||
                                          shown[end] == '-' || (shown[end] & 0x80) != 0)) {
                // A sign in the middle of a word ends it (the x of "7x8" is one).
                bool sign = false;
                // Without this check "cm²" would be taken as one word. It stops at "cm", and the
                // next pass reads "squared". No sign starts at i itself, as the loop above has
                // shown, so end advances at least once.
                for (const Sign& s : kSigns) {
                    sign = sign || shown.substr(end, s.bytes.size()) == s.bytes;
                }
                if (sign) {
                    break;
                }
                ++end;
            }
            const std::string_view word = shown.substr(i, end - i);
            // Tested before the multiplication sign: in the Roman topic a capital X is a numeral,
            // while a small x still means "times".
            bool roman = topicId == kRomanTopic;
            for (char r : word) {
                roman = roman && isUpperRoman(r);
            }
            if (roman) {
                // Only the first numeral of a text is announced: "XIV + VI" becomes "the Roman
                // numeral X I V plus V I".
                std::string letters = romanNamed ? "" : "the Roman numeral ";
                romanNamed = true;
                for (std::size_t k = 0; k < word.size(); ++k) {
                    letters += k == 0 ? "" : " ";
                    letters += word[k];
                }
                words.push_back(letters);
            } else if (word == "x" || word == "X") {
                words.emplace_back("times");
            } else {
                words.emplace_back(word);
            }
            i = end;
            continue;
        }
        switch (c) {
            case '+':
                words.emplace_back("plus");
                break;
            case '-':
                words.emplace_back("minus");
                break;
            case '*':
                words.emplace_back("times");
                break;
            case '/':
                words.emplace_back("divided by");
                break;
            case '=':
                // "7 x 8 = ?" asks for what follows: the sign and the mark are not read.
                if (shown.substr(i).find_first_not_of("= ?") == std::string_view::npos &&
                    shown.substr(i).find('?') != std::string_view::npos) {
                    // Moving i to the end finishes the scan; continue acts on the while loop and
                    // skips the ++i below. In "? + 3 = 10" digits follow the sign, so it is read:
                    // "what number plus three equals ten".
                    i = shown.size();
                    continue;
                }
                words.emplace_back("equals");
                break;
            case '?':
                words.emplace_back("what number");
                break;
            case '%':
                words.emplace_back("percent");
                break;
            case '<':
                words.emplace_back("is less than");
                break;
            case '>':
                words.emplace_back("is more than");
                break;
            case ',':
            case ':':
            case ';':
                pause();
                break;
            case '.':
            case '!':
                pause();
                break;
            default:
                break;  // anything else the game never writes is not read
        }
        ++i;
    }
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) {
            text += ' ';
        }
        text += word;
    }
    return text;
}
