/*
 * Holds the engine's own number formatting and parsing to what the standard library's to_chars and
 * from_chars do. For writing, portable() and library() turn the same double into text, and the two
 * must match over the large set from sampleValues(). For reading, parseFloatText() must accept and
 * refuse the same strings as from_chars and get the same values. The last test goes round the
 * circle from float to text and back.
 */
#include "engine/util/FloatChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string portable(double v) {
    char buffer[eng::DOUBLE_FIXED_MAX];
    return std::string(buffer, eng::toCharsFixedPortable(buffer, v));
}

std::string library(double v) {
    // Fixed notation without a precision gives the shortest digits that read back as the same
    // value, but writes out all the zeros: 5e-324 takes 326 characters, "0." and 324 decimals. The
    // buffer has to hold the longest of these, as the error code is not looked at.
    char buffer[eng::DOUBLE_FIXED_MAX];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
    return std::string(buffer, r.ptr);
}

// Values of the kinds the game writes (money-like decimals, fractions, rounded values) and
// doubles of every size, from a fixed seed.
std::vector<double> sampleValues() {
    // Edge cases first: both zeros, the smallest subnormal and normal values, the largest finite
    // ones, and 9007199254740993, which a double can't hold and which becomes 9007199254740992.
    std::vector<double> values{0.0,
                               -0.0,
                               0.1,
                               0.2,
                               0.3,
                               0.1 + 0.2,
                               1.0 / 3,
                               2.0 / 3,
                               45.67,
                               100,
                               1e15,
                               1e16,
                               1e21,
                               1e22,
                               1e23,
                               123456789012345678.0,
                               5e-324,
                               2.2250738585072014e-308,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(),
                               std::numeric_limits<double>::epsilon(),
                               9007199254740993.0,
                               0.000001,
                               1234.5e-10};
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> decimals(0, 6);
    // For example, a draw of 0.1234567 with 2 decimals gives 1234567 / 100 = 12345.67. Dividing by
    // 7 then adds a value that usually needs all its digits.
    for (int i = 0; i < 20000; ++i) {
        // Game-like: a value with a few decimals, sometimes negative.
        double v = std::round(unit(random) * 1e7) / std::pow(10, decimals(random));
        values.push_back(i % 3 == 0 ? -v : v);
        values.push_back(v / 7);
    }
    std::uniform_int_distribution<uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        // Any bit pattern: every exponent and mantissa.
        uint64_t b = bits(random);
        double v;
        std::memcpy(&v, &b, sizeof v);
        // Patterns with all exponent bits set are infinities or NaNs, about 1 in 2048; they have a
        // test of their own.
        if (std::isfinite(v)) {
            values.push_back(v);
        }
    }
    for (int e = -30; e <= 30; ++e) {
        values.push_back(std::pow(10.0, e));
        values.push_back(3 * std::pow(10.0, e));
    }
    return values;
}

TEST(FloatCharsTest, FixedTextIsTheLibrarysOverManyValues) {
    int differences = 0;
    for (double v : sampleValues()) {
        std::string want = library(v), got = portable(v);
        // The count goes up on each mismatch, but only the first ten are printed, so a broken
        // formatter doesn't flood the log.
        if (want != got && ++differences <= 10) {
            ADD_FAILURE() << "value " << want << ": portable text " << got;
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(FloatCharsTest, NotANumberAndInfinity) {
    EXPECT_EQ(portable(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(portable(-std::numeric_limits<double>::infinity()), "-inf");
    // Compared with the library's text and not a literal, since how a NaN is spelled is up to the
    // standard library.
    EXPECT_EQ(portable(std::numeric_limits<double>::quiet_NaN()),
              library(std::numeric_limits<double>::quiet_NaN()));
}

TEST(FloatCharsTest, ParsingAcceptsWhatFromCharsAccepts) {
    const char* cases[] = {"0",     "-0",    "1.5",  "-2.25",        ".5",    "5.",   "1e3",
                           "1E-3",  "1e+3",  "+1",   " 1",           "1 ",    "",     "-",
                           ".",     "e3",    "1e",   "0x10",         "inf",   "-inf", "nan",
                           "1e400", "12abc", "1..2", "3.4028236e38", "1e-50", "425",  "212.75"};
    for (const char* text : cases) {
        std::string_view s(text);
        for (int kind = 0; kind < 2; ++kind) {
            bool libOk, ours;
            double libValue = 0, ourValue = 0;
            if (kind == 0) {
                float a = 0, b = 0;
                auto r = std::from_chars(s.data(), s.data() + s.size(), a);
                // from_chars is content with a valid beginning, so the end pointer must be checked
                // as well: "12abc" parses as 12 and stops at the "a", which counts as refused
                // here. Range matters too: "1e-50" is too small for a float but fine as a double.
                libOk = r.ec == std::errc() && r.ptr == s.data() + s.size();
                ours = eng::parseFloatText(s, b);
                libValue = a, ourValue = b;
            } else {
                double a = 0, b = 0;
                auto r = std::from_chars(s.data(), s.data() + s.size(), a);
                libOk = r.ec == std::errc() && r.ptr == s.data() + s.size();
                ours = eng::parseFloatText(s, b);
                libValue = a, ourValue = b;
            }
            EXPECT_EQ(ours, libOk) << "'" << text << "' as " << (kind ? "double" : "float");
            // NaN is unequal even to itself, so for "nan" only the acceptance is compared.
            // Widening a float to double is exact and can't hide a difference.
            if (ours && libOk && !std::isnan(libValue)) {
                EXPECT_EQ(ourValue, libValue) << text;
            }
        }
    }
}

TEST(FloatCharsTest, ParsedTextReadsBackExactly) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    for (int i = 0; i < 20000; ++i) {
        float v = coordinate(random);
        char buffer[64];
        // Without a format, to_chars writes the shortest text that reads back as exactly this
        // float, so the check below can ask for equality instead of closeness.
        auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        float back = 0;
        ASSERT_TRUE(eng::parseFloatText(std::string_view(buffer, size_t(r.ptr - buffer)), back));
        EXPECT_EQ(back, v);
    }
}

}  // namespace
