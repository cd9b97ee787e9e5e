/*
 * Derives keys from passwords with PBKDF2 over HMAC-SHA-256, and converts bytes to and from base64
 * text. The work is layered: pbkdf2Sha256 prepares one Hmac per password and calls it once a
 * round, Hmac copies two prepared Sha256 states for each message, and Sha256 gathers input into
 * 64-byte blocks and compresses them. The results must match the published algorithms bit for bit,
 * so the constants, shifts and byte orders are fixed.
 */
#include "classroom/Pbkdf2.h"

#include <algorithm>
#include <cstring>

namespace classroom {

namespace {

constexpr std::array<uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr std::array<uint32_t, 8> INITIAL = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                             0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined. The calls here use
// 2 to 25.
uint32_t rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// The running state of one hash: the chaining value, a partial block, the length so far.
class Sha256 {
  public:
    // Between calls _used stays below 64, because a full block is compressed at once. From a fresh
    // state, 100 bytes compress one block and leave 36 waiting.
    void update(const uint8_t* data, size_t size) {
        _length += size;
        while (size > 0) {
            const size_t take = std::min(size, _block.size() - _used);
            std::memcpy(_block.data() + _used, data, take);
            _used += take;
            data += take;
            size -= take;
            if (_used == _block.size()) {
                compress(_block.data());
                _used = 0;
            }
        }
    }

    // Pads in place through update(), so the object is spent afterwards; whoever needs the state
    // again must finish a copy, as Hmac does.
    Digest finish() {
        // Taken before the padding, since update() counts the padding bytes into _length too.
        const uint64_t bits = _length * 8;
        const uint8_t pad = 0x80;
        update(&pad, 1);
        const uint8_t zero = 0;
        // Stops at 56 to leave eight bytes for the length. A 3-byte message gets the marker, 52
        // zeros and the length: 64 in all. With 60 bytes the marker makes 61, so three zeros
        // complete that block and 56 more start the next.
        while (_used != 56) {
            update(&zero, 1);
        }
        uint8_t length[8];
        for (int i = 0; i < 8; ++i) {
            length[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        }
        // These eight bytes complete the block, so the last compress() has run before _h is read.
        update(length, 8);
        Digest out{};
        for (size_t i = 0; i < 8; ++i) {
            for (size_t k = 0; k < 4; ++k) {
                out[i * 4 + k] = static_cast<uint8_t>(_h[i] >> (24 - 8 * k));
            }
        }
        return out;
    }

  private:
    void compress(const uint8_t* block) {
        std::array<uint32_t, 64> w{};
        for (size_t i = 0; i < 16; ++i) {
            // Words are read high byte first whatever the machine's own byte order.
            w[i] = (uint32_t(block[i * 4]) << 24) | (uint32_t(block[i * 4 + 1]) << 16) |
                   (uint32_t(block[i * 4 + 2]) << 8) | uint32_t(block[i * 4 + 3]);
        }
        for (size_t i = 16; i < 64; ++i) {
            const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            // The sums wrap modulo 2^32, as the algorithm requires; the unsigned type makes that
            // well defined.
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = _h[0], b = _h[1], c = _h[2], d = _h[3], e = _h[4], f = _h[5], g = _h[6],
                 h = _h[7];
        for (size_t i = 0; i < 64; ++i) {
            const uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
            const uint32_t ch = (e & f) ^ (~e & g);
            const uint32_t t1 = h + s1 + ch + K[i] + w[i];
            const uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
            const uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const uint32_t t2 = s0 + maj;
            // Shifted from h down to a, so each variable takes its neighbour's old value; t1 and
            // t2 are computed before any of them changes.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        _h[0] += a, _h[1] += b, _h[2] += c, _h[3] += d;
        _h[4] += e, _h[5] += f, _h[6] += g, _h[7] += h;
    }

    std::array<uint32_t, 8> _h = INITIAL;
    std::array<uint8_t, 64> _block{};
    size_t _used = 0;
    uint64_t _length = 0;
};

// HMAC with its two padded keys hashed once: each further message costs two blocks only,
// which is what makes 200000 rounds of PBKDF2 affordable.
class Hmac {
  public:
    explicit Hmac(const Bytes& key) {
        std::array<uint8_t, 64> block{};
        // A key longer than a block is replaced by its 32-byte digest; a shorter one keeps the
        // zeros behind it. The test for an empty key avoids a memcpy from a pointer that may be
        // null.
        if (key.size() > block.size()) {
            const Digest hashed = sha256(key.data(), key.size());
            std::memcpy(block.data(), hashed.data(), hashed.size());
        } else if (!key.empty()) {
            std::memcpy(block.data(), key.data(), key.size());
        }
        std::array<uint8_t, 64> inner{}, outer{};
        for (size_t i = 0; i < block.size(); ++i) {
            inner[i] = block[i] ^ 0x36;
            outer[i] = block[i] ^ 0x5c;
        }
        _inner.update(inner.data(), inner.size());
        _outer.update(outer.data(), outer.size());
    }

    // Works on copies, so the prepared states stay as they are and one Hmac serves any number of
    // messages.
    Digest of(const uint8_t* data, size_t size) const {
        Sha256 inner = _inner;
        inner.update(data, size);
        const Digest first = inner.finish();
        Sha256 outer = _outer;
        outer.update(first.data(), first.size());
        return outer.finish();
    }

  private:
    Sha256 _inner, _outer;
};

constexpr const char* BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

Digest sha256(const uint8_t* data, size_t size) {
    Sha256 hash;
    hash.update(data, size);
    return hash.finish();
}

Digest hmacSha256(const Bytes& key, const Bytes& message) {
    return Hmac(key).of(message.data(), message.size());
}

// Each 32-byte block of output costs the full number of iterations. For a length of 40 the second
// block is computed whole and gives its first 8 bytes. A length of 0 gives no bytes, and 0
// iterations act like 1.
Bytes pbkdf2Sha256(const std::string& password, const Bytes& salt, uint32_t iterations,
                   size_t length) {
    const Hmac prf(Bytes(password.begin(), password.end()));
    Bytes out;
    out.reserve(length);
    for (uint32_t blockIndex = 1; out.size() < length; ++blockIndex) {
        Bytes first = salt;
        // The block number follows the salt as four bytes, high byte first, counting from 1.
        for (int shift = 24; shift >= 0; shift -= 8) {
            first.push_back(static_cast<uint8_t>(blockIndex >> shift));
        }
        Digest u = prf.of(first.data(), first.size());
        Digest t = u;
        // Starts at 1 because the call above was the first iteration.
        for (uint32_t i = 1; i < iterations; ++i) {
            u = prf.of(u.data(), u.size());
            for (size_t k = 0; k < t.size(); ++k) {
                t[k] ^= u[k];
            }
        }
        for (size_t k = 0; k < t.size() && out.size() < length; ++k) {
            out.push_back(t[k]);
        }
    }
    return out;
}

bool sameBytes(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Collects the differences of all bytes and does not stop at the first, so the time taken does
    // not tell how many leading bytes agree. Only a different length returns early.
    uint8_t difference = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        difference = static_cast<uint8_t>(difference | (a[i] ^ b[i]));
    }
    return difference == 0;
}

std::string base64(const Bytes& bytes) {
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const uint32_t v =
            (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += BASE64[(v >> 18) & 63];
        out += BASE64[(v >> 12) & 63];
        out += BASE64[(v >> 6) & 63];
        out += BASE64[v & 63];
    }
    // One byte is left: 0x4D gives the indices 19 and 16, so "TQ==".
    if (i + 1 == bytes.size()) {
        const uint32_t v = uint32_t(bytes[i]) << 16;
        out += BASE64[(v >> 18) & 63];
        out += BASE64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        // Two bytes are left: 0x4D 0x61 gives 19, 22 and 4, so "TWE=".
        const uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
        out += BASE64[(v >> 18) & 63];
        out += BASE64[(v >> 12) & 63];
        out += BASE64[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

// On false, out may already hold the bytes decoded so far, so use it only after true. An empty
// text is valid and gives no bytes.
bool fromBase64(const std::string& text, Bytes& out) {
    out.clear();
    if (text.size() % 4 != 0) {
        return false;
    }
    uint32_t buffer = 0;
    int bits = 0;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=') {
            // Only at the end, at most two.
            if (i + 2 < text.size() || ++padding > 2) {
                return false;
            }
            continue;
        }
        // No digit may follow padding: "TQ=A" is refused here.
        if (padding > 0) {
            return false;
        }
        const char* at = std::strchr(BASE64, c);
        // strchr also finds the terminating zero of the alphabet, so a zero character in the text
        // needs its own test.
        if (at == nullptr || c == '\0') {
            return false;
        }
        // Bits already written out stay in the upper part and are cut off by the cast below. For
        // "TQ==" the buffer is 19 * 64 + 16 = 1232 with 12 bits; shifted right by 4 it gives 77,
        // the byte 0x4D.
        buffer = (buffer << 6) | static_cast<uint32_t>(at - BASE64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(buffer >> bits));
        }
    }
    return true;
}

}  // namespace classroom
