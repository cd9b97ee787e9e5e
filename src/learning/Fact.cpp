/*
 * Keeps the learning record of one question and reads advice from it. count enters a single answer
 * and absorb joins two records of the same question; both hold the totals at the largest value
 * instead of letting them wrap. The box they maintain decides the sureness, which markOf and
 * wordsOf put into signs and words. The remaining functions pick out times-table pairs, rank
 * missed facts and build a worked line from the stored numbers. Times are compared as text, so
 * they must be written in a form that sorts in order of time.
 */
#include "learning/Fact.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "general/SubGameIds.h"
#include "learning/WorkedLine.h"
#include "records/RecordMerge.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/SubGame.h"

namespace learning {

// A right answer moves the box up one step and a wrong one sends it back to 1, so from there two
// right answers in a row reach box 3, which surenessOf calls Sure.
void Fact::count(bool wasRight, const std::string& valueHit, const std::string& now) {
    // A record can hold any count: at the largest one the counts stay there rather than wrap.
    if (asked == std::numeric_limits<int64_t>::max()) {
        lastSeen = now;
        return;
    }
    ++asked;
    if (wasRight) {
        ++right;
        box = std::min(MAX_BOX, box + 1);
    } else {
        lastWrong = valueHit;
        box = 1;
        const std::string day = now.substr(0, 10);
        // Several misses on one day leave one entry, since days are appended in turn and only the
        // last needs comparing.
        if (missedOn.empty() || missedOn.back() != day) {
            missedOn.push_back(day);
        }
        if (missedOn.size() > records::DeviceCount::MAX_MISSED_DAYS) {
            missedOn.erase(missedOn.begin());
        }
    }
    lastSeen = now;
    // The device's own date never goes back, even when its clock does.
    localAt = std::max(localAt, now);
}

// Both records must be of the same question, as topic and question are not compared or changed
// here.
void Fact::absorb(const Fact& other) {
    const int64_t most = std::numeric_limits<int64_t>::max();
    // Tested by subtraction, since the sum itself could overflow before it was compared.
    asked = other.asked > most - asked ? most : asked + other.asked;
    right = std::min(asked, other.right > most - right ? most : right + other.right);
    // What describes the present state comes from the record seen last and is not added up; on
    // equal times this one's stays. An empty lastWrong does not wipe out a known one.
    if (other.lastSeen > lastSeen) {
        objective = other.objective;
        numbers = other.numbers;
        lastSeen = other.lastSeen;
        box = other.box;
        if (!other.lastWrong.empty()) {
            lastWrong = other.lastWrong;
        }
    } else if (lastWrong.empty()) {
        lastWrong = other.lastWrong;
    }
    // The other devices' counts add up per device; this device's own days and time join.
    for (const auto& [device, count] : other.elsewhere) {
        // The index creates an empty count for a device not met before, so there is something to
        // join into.
        records::joinCount(elsewhere[device], count);
    }
    localAt = std::max(localAt, other.localAt);
    missedOn = records::joinedDays(missedOn, other.missedOn);
}

// The order is fixed: questionRecord reads it back by position, and timesTablePair takes v2, v3
// and endValue from places 1, 2 and 7.
std::array<double, 8> Fact::numbersOf(const ValueData& q) {
    return {q.v1, q.v2, q.v3, q.v4, q.v5, q.v6, q.v7, q.endValue};
}

ValueData Fact::questionRecord() const {
    ValueData q;
    q.display = question;
    q.v1 = numbers[0], q.v2 = numbers[1], q.v3 = numbers[2], q.v4 = numbers[3];
    q.v5 = numbers[4], q.v6 = numbers[5], q.v7 = numbers[6], q.endValue = numbers[7];
    return q;
}

Sureness surenessOf(const Fact& fact) {
    if (fact.asked <= 0) {
        return Sureness::NotAsked;
    }
    if (fact.box <= 1) {
        return Sureness::Missing;
    }
    return fact.box >= 3 ? Sureness::Sure : Sureness::GettingThere;
}

// The weaker of the two wins, so Sure with GettingThere gives GettingThere, while a side that was
// not asked has no say.
Sureness combine(Sureness a, Sureness b) {
    if (a == Sureness::NotAsked) {
        return b;
    }
    if (b == Sureness::NotAsked) {
        return a;
    }
    return std::min(a, b);  // Missing < GettingThere < Sure
}

const char* markOf(Sureness sureness) {
    switch (sureness) {
        case Sureness::Missing:
            return "!";
        case Sureness::GettingThere:
            return "?";
        case Sureness::Sure:
            return "+";
        default:
            return "\xC2\xB7";  // a middle dot
    }
}

const char* wordsOf(Sureness sureness) {
    switch (sureness) {
        case Sureness::Missing:
            return "keeps missing";
        case Sureness::GettingThere:
            return "getting there";
        case Sureness::Sure:
            return "sure";
        default:
            return "not asked yet";
    }
}

namespace {

// Signs are skipped, so "-3" gives 3. strtod starts on a digit and so moves past at least one
// character, which keeps the loop going forward.
std::vector<double> numbersIn(const std::string& text) {
    std::vector<double> numbers;
    for (size_t i = 0; i < text.size();) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            ++i;
            continue;
        }
        char* end = nullptr;
        numbers.push_back(std::strtod(text.c_str() + i, &end));
        i = size_t(end - text.c_str());
    }
    return numbers;
}

// The smaller number comes first, so 7 x 3 and 3 x 7 give the same pair. NaN fails the
// whole-number test and infinity the range test, both before the casts.
std::optional<std::pair<int32_t, int32_t>> pairOf(double a, double b) {
    if (a != std::floor(a) || b != std::floor(b) || a < 1 || b < 1 || a > 12 || b > 12) {
        return std::nullopt;
    }
    return std::make_pair(int32_t(std::min(a, b)), int32_t(std::max(a, b)));
}

}  // namespace

std::optional<std::pair<int32_t, int32_t>> timesTablePair(const Fact& fact) {
    const std::vector<double> n = numbersIn(fact.question);
    if (fact.topic == SubGameIds::MULTIPLICATION) {
        if (fact.question.rfind("double ", 0) == 0 && n.size() == 1) {
            return pairOf(2, n[0]);
        }
        // The two bytes are a superscript two, which numbersIn does not read as a digit: "7²"
        // holds the one number 7 and gives the pair 7, 7.
        if (fact.question.find("\xC2\xB2") != std::string::npos && n.size() == 1) {
            return pairOf(n[0], n[0]);
        }
        if (fact.question.find(" x ") != std::string::npos && n.size() == 2) {
            return pairOf(n[0], n[1]);
        }
        return std::nullopt;
    }
    if (fact.topic == SubGameIds::DIVISION && !n.empty()) {
        // v1 the dividend, v2 the divisor, endValue the quotient, v3 the scale.
        if (fact.numbers[2] != 1) {
            return std::nullopt;
        }
        // 56 divided by 7 is 8 and gives the pair 7, 8, the same as 7 x 8.
        return pairOf(fact.numbers[1], fact.numbers[7]);
    }
    return std::nullopt;
}

std::vector<const Fact*> mostMissed(const std::vector<const Fact*>& facts, size_t limit) {
    std::vector<const Fact*> missed;
    for (const Fact* fact : facts) {
        if (fact->missed() > 0) {
            missed.push_back(fact);
        }
    }
    // Equal misses put the fact seen last first; if that ties too, the given order stays.
    std::stable_sort(missed.begin(), missed.end(), [](const Fact* a, const Fact* b) {
        if (a->missed() != b->missed()) {
            return a->missed() > b->missed();
        }
        return a->lastSeen > b->lastSeen;
    });
    if (missed.size() > limit) {
        missed.resize(limit);
    }
    return missed;
}

bool knowsWell(const Fact& fact) {
    // The division rounds down: 11 right answers allow 3 misses, 12 allow 4.
    return fact.right >= KNOWN_RIGHT && fact.missed() <= fact.right / 3;
}

std::string workedLineOf(const Fact& fact, int32_t table) {
    const ValueData question = fact.questionRecord();
    const WorkedFor how{table, knowsWell(fact) ? Working::KeyStep : Working::Full};
    if (fact.topic == SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE && !fact.lastWrong.empty()) {
        ValueData hit;
        // Text without a leading number reads as 0 and falls through to the line without a hit.
        hit.endValue = std::strtod(fact.lastWrong.c_str(), nullptr);
        if (hit.endValue > 0) {
            return workedLine(fact.topic, question, &hit, how);
        }
    }
    return workedLine(fact.topic, question, nullptr, how);
}

int32_t practisedTable(SubGame* topic, int32_t objective) {
    const Level* level = topic != nullptr ? topic->getLevelById(objective) : nullptr;
    if (level == nullptr || !level->data().has("table")) {
        return 0;
    }
    const double table = level->data().number("table");
    // Tested before the cast, so NaN or a huge value gives 0, meaning no table.
    return table >= 2 && table <= 12 ? int32_t(table) : 0;
}

}  // namespace learning
