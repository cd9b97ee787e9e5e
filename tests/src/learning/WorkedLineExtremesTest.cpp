// The worked lines and the review over numbers no question of the game makes but a facts
// record can hold: every topic, every field, every extreme. Run in the sanitizer build, a
// division by zero, a signed overflow or an out-of-range conversion fails it; an endless loop
// never ends it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "general/SubGameIds.h"
#include "learning/Fact.h"
#include "learning/WorkedLine.h"

namespace {

const std::vector<double>& extremes() {
    static const std::vector<double> values = {
        0,
        -0.0,
        1,
        -1,
        0.4,
        0.5,
        2,
        9,
        10,
        100,
        1e8,
        1e9,
        1e9 + 1,
        -1e9,
        9.22e18,
        -9.22e18,
        9223372036854775807.0,
        -9223372036854775808.0,
        4294967296.0,
        2147483648.0,
        1e300,
        -1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    return values;
}

// The question texts of each topic's forms, and a few that name extreme numbers themselves.
std::vector<std::string> textsOf(int32_t topic) {
    std::vector<std::string> texts = {"?", "x", "99999999999999999999 x 99999999999999999999 = ?"};
    switch (topic) {
        case SubGameIds::ADDITION:
            texts.insert(texts.end(), {"7 + 9 = ?", "? + 27 = 253", "27 + ? = 253", "2 + 3 + 4 = ?",
                                       "1e308 + 5 = ?"});
            break;
        case SubGameIds::SUBSTRACTION:
            texts.insert(texts.end(), {"62 - 8 = ?", "? - 8 = 54", "62 - ? = 54"});
            break;
        case SubGameIds::MULTIPLICATION:
            texts.insert(texts.end(), {"double 36 = ?", "7 x 8 = ?", "4\xC2\xB2", "4\xC2\xB3",
                                       "9223372036854775807 x 9223372036854775807 = ?",
                                       "double 9223372036854775807 = ?"});
            break;
        case SubGameIds::DIVISION:
            texts.insert(texts.end(), {"Half of 14 = ?", "56 \xC3\xB7 7 = ?", "Half of 1e300 = ?"});
            break;
        case SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE:
            texts.insert(texts.end(),
                         {"Shoot a multiple of 6", "Shoot a factor of 40", "Shoot a prime number",
                          "Shoot a square number", "Shoot a cube number"});
            break;
        default:
            texts.insert(
                texts.end(),
                {"3/4 of 20", "3/4 = ?", "XIV", "Round 3450 to the nearest 100", "quarter to five",
                 "shoot 6/8 in its simplest form", "four thousand and fifty-six"});
            break;
    }
    return texts;
}

void setField(ValueData& record, int field, double value) {
    double* fields[] = {&record.v1, &record.v2, &record.v3, &record.v4,
                        &record.v5, &record.v6, &record.v7, &record.endValue};
    *fields[field] = value;
}

// A usual record of the topic, so that one extreme field at a time reaches the deep branches.
ValueData usual(int32_t topic, const std::string& text) {
    ValueData q;
    q.display = text;
    q.v1 = 4, q.v2 = 3, q.v3 = 12, q.v4 = 1, q.v5 = 5, q.v6 = 1, q.v7 = 0, q.endValue = 9;
    if (topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE) {
        q.v1 = 4;  // the kind
    }
    if (topic == SubGameIds::ROUND_NUMBERS) {
        q.v1 = 100, q.v3 = 3450, q.endValue = 3500;
    }
    return q;
}

void checkLine(int32_t topic, const ValueData& q, const ValueData* hit) {
    const std::string line = learning::workedLine(topic, q, hit);
    // Some line or none, but never one that runs on (a row of M's, a number of 300 digits).
    EXPECT_LE(line.size(), q.display.size() + 240) << topic << " " << q.display << " -> " << line;
}

TEST(WorkedLineExtremes, EveryTopicEveryFieldEveryExtreme) {
    int lines = 0;
    for (int32_t topic = 0; topic <= SubGameIds::getGamesCount() + 1; ++topic) {
        for (const std::string& text : textsOf(topic)) {
            for (int field = 0; field < 8; ++field) {
                for (double value : extremes()) {
                    ValueData q = usual(topic, text);
                    setField(q, field, value);
                    checkLine(topic, q, nullptr);
                    ValueData hit;
                    hit.endValue = value;
                    checkLine(topic, usual(topic, text), &hit);
                    ValueData all;
                    all.display = text;
                    for (int f = 0; f < 8; ++f) {
                        setField(all, f, value);
                    }
                    checkLine(topic, all, &hit);
                    lines += 3;
                }
            }
        }
    }
    EXPECT_GT(lines, 10000);
}

// Random mixes of extremes in every field, many seeds.
TEST(WorkedLineExtremes, RandomMixes) {
    std::mt19937 random(34007);
    auto randomInt = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const auto& values = extremes();
    auto pick = [&] { return values[size_t(randomInt(0, int(values.size()) - 1))]; };
    for (int round = 0; round < 20000; ++round) {
        const int32_t topic = randomInt(1, SubGameIds::getGamesCount());
        const std::vector<std::string> texts = textsOf(topic);
        ValueData q;
        q.display = texts[size_t(randomInt(0, int32_t(texts.size()) - 1))];
        for (int f = 0; f < 8; ++f) {
            setField(q, f, randomInt(0, 2) == 0 ? double(randomInt(-3, 15)) : pick());
        }
        ValueData hit;
        hit.endValue = pick();
        checkLine(topic, q, randomInt(0, 1) == 0 ? &hit : nullptr);
    }
}

// The review's own sums over a fact: its counts at the ends of their range, its last wrong
// value any text.
TEST(WorkedLineExtremes, ReviewOfExtremeFacts) {
    const int64_t big = std::numeric_limits<int64_t>::max();
    std::vector<learning::Fact> facts;
    for (int32_t topic = 1; topic <= SubGameIds::getGamesCount(); ++topic) {
        for (const std::string& text : textsOf(topic)) {
            for (double value : extremes()) {
                for (const char* wrong : {"", "9.22e18", "nan", "-inf", "1e400", "0", "-7", "x"}) {
                    learning::Fact fact;
                    fact.topic = topic;
                    fact.question = text;
                    fact.numbers.fill(value);
                    fact.asked = big;
                    fact.right = big - 1;
                    fact.box = learning::Fact::MAX_BOX;
                    fact.lastWrong = wrong;
                    facts.push_back(fact);
                }
            }
        }
    }
    std::vector<const learning::Fact*> all;
    for (learning::Fact& fact : facts) {
        const std::string line = learning::workedLineOf(fact);
        EXPECT_LE(line.size(), fact.question.size() + 240) << line;
        (void)learning::timesTablePair(fact);
        (void)learning::surenessOf(fact);
        all.push_back(&fact);
    }
    EXPECT_EQ(learning::mostMissed(all, 8).size(), 8u);
    // One more answer at the largest count keeps the counts where they are.
    learning::Fact& top = facts.front();
    top.count(true, "", "2027-01-04T18:00:00Z");
    top.count(false, "5", "2027-01-04T18:00:01Z");
    EXPECT_EQ(top.asked, big);
    EXPECT_LE(top.right, top.asked);
}

}  // namespace
