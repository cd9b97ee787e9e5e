#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// SHA-256 (FIPS 180-4), HMAC-SHA-256 (RFC 2104) and PBKDF2 (RFC 8018): the slow salted hash of
// the teacher's PIN, with the parameters the web page gives Web Crypto, so a PIN set in either
// is checked by both. Written here because the same code must run in the browser's wasm too;
// checked against the published test vectors.
namespace classroom {

using Bytes = std::vector<uint8_t>;
using Digest = std::array<uint8_t, 32>;

Digest sha256(const uint8_t* data, size_t size);
Digest hmacSha256(const Bytes& key, const Bytes& message);
// The derived key of length bytes.
Bytes pbkdf2Sha256(const std::string& password, const Bytes& salt, uint32_t iterations,
                   size_t length);

// Equal contents, compared in a time that does not depend on where they differ.
bool sameBytes(const Bytes& a, const Bytes& b);

std::string base64(const Bytes& bytes);
// The bytes of standard base64 (with padding); false for any other text.
bool fromBase64(const std::string& text, Bytes& out);

}  // namespace classroom
