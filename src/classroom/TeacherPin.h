#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The teacher's PIN: 4 to 8 digits, kept only as a salted slow hash in the form the web page
// writes with Web Crypto, "pbkdf2-sha256$200000$<salt, base64>$<key, base64>" (16 random bytes
// of salt, 32 bytes of key).
namespace classroom {

struct TeacherPin {
    static constexpr uint32_t ITERATIONS = 200000;
    static constexpr size_t SALT_BYTES = 16;
    static constexpr size_t KEY_BYTES = 32;
    static constexpr size_t MIN_DIGITS = 4;
    static constexpr size_t MAX_DIGITS = 8;
    // Hashes made elsewhere are checked with their own count, within these bounds (a count far
    // above would make every try take minutes).
    static constexpr uint32_t MIN_ITERATIONS = 10000;
    static constexpr uint32_t MAX_ITERATIONS = 2000000;

    // Whether the text can be a PIN (4 to 8 digits).
    static bool possible(const std::string& pin);
    // The stored form of the PIN with a fresh random salt; none when it is no possible PIN.
    static std::optional<std::string> hash(const std::string& pin,
                                           uint32_t iterations = ITERATIONS);
    // The same with a given salt (tests, and the page's own hashes checked against ours).
    static std::string hashWithSalt(const std::string& pin, const std::string& salt,
                                    uint32_t iterations = ITERATIONS);
    // Whether the stored form is one this code can check.
    static bool wellFormed(const std::string& stored);
    // Whether the PIN matches the stored form; false for a damaged one.
    static bool matches(const std::string& pin, const std::string& stored);
};

// Five wrong tries in a row make the PIN screen wait a minute before the next, on the clock it
// is given (the host's, so tests need not wait).
class PinAttempts {
  public:
    static constexpr int MAX_TRIES = 5;
    static constexpr int64_t WAIT_MS = 60000;

    // The milliseconds left to wait at the time; 0 when a try may be made.
    int64_t waitLeft(int64_t nowMs) const;
    // Counts a try's outcome at the time.
    void record(bool right, int64_t nowMs);
    int wrongInARow() const { return _wrong; }

  private:
    int _wrong = 0;
    int64_t _lockedUntil = 0;
};

}  // namespace classroom
