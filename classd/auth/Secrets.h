#pragma once

#include <string>
#include <string_view>

namespace classd {

// Starts libsodium; false when it cannot (then nothing here may be used).
bool initSecrets();

// A random bearer token: 32 bytes, URL-safe base64 without padding.
std::string newToken();

// A random class code a teacher can read out and a pupil type: ten characters of an alphabet
// without look-alikes (50 bits), shown as "XXXXX-XXXXX".
std::string newClassCode();

// The code as typed (any case, spaces, dashes, O for 0, I and L for 1) in its canonical form, or
// "" when it cannot be a code.
std::string canonicalClassCode(std::string_view typed);

// What the database keeps of a code or token: its BLAKE2b digest in hex. A copy of the
// database then opens no class and signs no device in.
std::string digestOf(std::string_view secret);

// argon2id (libsodium's crypto_pwhash_str); empty when out of memory.
std::string hashPassword(std::string_view password);
// Verifies against a stored hash; a wrong password and an unknown teacher take the same time
// (callers check unknown logins against dummyPasswordHash()).
bool verifyPassword(const std::string& hash, std::string_view password);
const std::string& dummyPasswordHash();

}  // namespace classd
