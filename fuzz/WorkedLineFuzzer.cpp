// The worked lines, as the review screen makes them from a facts record that may hold anything:
// the bytes are a topic (1 byte), the question's eight numbers v1..v7, endValue (8 bytes each,
// any bit pattern: NaN, infinities, 9.22e18), a flag and the number of a value hit, and the
// rest the question's text. A line is made or not, but never with a division by zero, a signed
// overflow or an endless loop (the sanitizers and libFuzzer's timeout catch those), and never
// one that runs on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "learning/CheckedWhole.h"
#include "learning/Fact.h"
#include "learning/WorkedLine.h"

namespace {

double readNumber(const uint8_t*& data, size_t& size) {
    double value = 0;
    if (size >= sizeof value) {
        std::memcpy(&value, data, sizeof value);
        data += sizeof value;
        size -= sizeof value;
    } else {
        size = 0;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    if (size < 1) {
        return 0;
    }
    const int32_t topic = data[0] % 16;
    ++data, --size;
    learning::Fact fact;
    fact.topic = topic;
    for (double& n : fact.numbers) {
        n = readNumber(data, size);
    }
    const bool withHit = size > 0 && (data[0] & 1) != 0;
    if (size > 0) {
        ++data, --size;
    }
    const double hitValue = readNumber(data, size);
    fact.question.assign(reinterpret_cast<const char*>(data), size);

    const ValueData question = fact.questionRecord();
    ValueData hit;
    hit.endValue = hitValue;
    const std::string line = learning::workedLine(topic, question, withHit ? &hit : nullptr);
    FUZZ_CHECK(line.size() <= fact.question.size() + 240);
    if (!learning::checked::usable(question)) {
        FUZZ_CHECK(line.empty());
    }

    // The review's way in: the last wrong value as text.
    fact.lastWrong = std::to_string(hitValue);
    fact.asked = 3;
    fact.right = 1;
    const std::string reviewed = learning::workedLineOf(fact);
    FUZZ_CHECK(reviewed.size() <= fact.question.size() + 240);
    (void)learning::timesTablePair(fact);
    return 0;
}
