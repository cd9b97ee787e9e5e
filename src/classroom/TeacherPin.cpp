/*
 * Turns a PIN into a text that can be stored and later checks a typed PIN against it, and limits
 * how fast tries can follow each other. Hashing writes prefix, iteration count, salt and key
 * separated by '$'; checking parses that text back, derives a key with the same count and salt,
 * and compares the two. The try counter stands apart: the caller asks for the wait left and
 * reports each outcome, passing the time in both.
 */
#include "classroom/TeacherPin.h"

#include <random>
#include <vector>

#include "classroom/Pbkdf2.h"

namespace classroom {

namespace {

constexpr const char* PREFIX = "pbkdf2-sha256$";

struct Parsed {
    uint32_t iterations = 0;
    Bytes salt;
    Bytes key;
};

std::optional<Parsed> parse(const std::string& stored) {
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test.
    if (stored.rfind(PREFIX, 0) != 0 || stored.size() > 300) {
        return std::nullopt;
    }
    const size_t first = std::string(PREFIX).size();
    const size_t second = stored.find('$', first);
    if (second == std::string::npos) {
        return std::nullopt;
    }
    const size_t third = stored.find('$', second + 1);
    if (third == std::string::npos) {
        return std::nullopt;
    }
    const std::string count = stored.substr(first, second - first);
    // Digits only and at most 8 of them, so stoul cannot throw and the largest value, 99999999,
    // fits in 32 bits.
    if (count.empty() || count.size() > 8 ||
        count.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    Parsed parsed;
    parsed.iterations = static_cast<uint32_t>(std::stoul(count));
    // The range is tested first, so a count out of bounds ends here before any decoding.
    if (parsed.iterations < TeacherPin::MIN_ITERATIONS ||
        parsed.iterations > TeacherPin::MAX_ITERATIONS ||
        !fromBase64(stored.substr(second + 1, third - second - 1), parsed.salt) ||
        !fromBase64(stored.substr(third + 1), parsed.key) || parsed.salt.size() < 8 ||
        parsed.salt.size() > 64 || parsed.key.size() != TeacherPin::KEY_BYTES) {
        return std::nullopt;
    }
    return parsed;
}

}  // namespace

bool TeacherPin::possible(const std::string& pin) {
    return pin.size() >= MIN_DIGITS && pin.size() <= MAX_DIGITS &&
           pin.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<std::string> TeacherPin::hash(const std::string& pin, uint32_t iterations) {
    if (!possible(pin)) {
        return std::nullopt;
    }
    // The system's own random source (never the game's seeded one).
    std::random_device device;
    std::string salt;
    for (size_t i = 0; i < SALT_BYTES; ++i) {
        salt.push_back(static_cast<char>(device() & 0xFF));
    }
    return hashWithSalt(pin, salt, iterations);
}

std::string TeacherPin::hashWithSalt(const std::string& pin, const std::string& salt,
                                     uint32_t iterations) {
    const Bytes saltBytes(salt.begin(), salt.end());
    return std::string(PREFIX) + std::to_string(iterations) + "$" + base64(saltBytes) + "$" +
           base64(pbkdf2Sha256(pin, saltBytes, iterations, KEY_BYTES));
}

bool TeacherPin::wellFormed(const std::string& stored) {
    return parse(stored).has_value();
}

bool TeacherPin::matches(const std::string& pin, const std::string& stored) {
    const std::optional<Parsed> parsed = parse(stored);
    if (!parsed || !possible(pin)) {
        return false;
    }
    // The count and salt come from the stored text, not the defaults, so a hash made with 10000
    // iterations still matches.
    return sameBytes(pbkdf2Sha256(pin, parsed->salt, parsed->iterations, KEY_BYTES), parsed->key);
}

int64_t PinAttempts::waitLeft(int64_t nowMs) const {
    return nowMs < _lockedUntil ? _lockedUntil - nowMs : 0;
}

void PinAttempts::record(bool right, int64_t nowMs) {
    if (right) {
        _wrong = 0;
        return;
    }
    // The fifth wrong try at 1000 sets the end to 61000, so waitLeft(31000) gives 30000; the count
    // restarts at 0.
    if (++_wrong >= MAX_TRIES) {
        _wrong = 0;
        _lockedUntil = nowMs + WAIT_MS;
    }
}

}  // namespace classroom
