/*
 * Makes and checks the secrets of sign-in: bearer tokens, class codes and password hashes. Tokens
 * and codes are random and are reduced by an unkeyed digest, so the same secret always gives the
 * same text and can be looked up by equality; passwords go through a slow salted hash and can only
 * be verified. A typed code has to pass through canonicalClassCode before it is digested, because
 * a dash or a lower-case letter changes the digest.
 */
#include "classd/auth/Secrets.h"

#include <sodium.h>

#include <array>

namespace classd {

namespace {
// Crockford's base32: no I, L, O or U.
constexpr std::string_view kCodeAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr size_t kCodeLength = 10;
}  // namespace

bool initSecrets() {
    // sodium_init gives 1 when it has already run, so a repeated call also counts as success.
    return sodium_init() >= 0;
}

std::string newToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::string out(
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    // The encoded length counts the closing NUL: 32 bytes need 43 characters, so the 44-character
    // buffer is cut to 43.
    out.resize(out.find('\0'));
    sodium_memzero(bytes.data(), bytes.size());
    return out;
}

std::string newClassCode() {
    std::string code;
    for (size_t i = 0; i < kCodeLength; ++i) {
        if (i == kCodeLength / 2) {
            code += '-';
        }
        // The index is drawn evenly from 0 to 31, so each symbol is equally likely.
        code += kCodeAlphabet[randombytes_uniform(kCodeAlphabet.size())];
    }
    return code;
}

// The result has no dash, unlike what newClassCode returns: "abcde-fgh1o" becomes "ABCDEFGH10". A
// U, or a count other than ten after separators are dropped, gives "".
std::string canonicalClassCode(std::string_view typed) {
    if (typed.size() > 64) {
        return "";
    }
    std::string out;
    for (char ch : typed) {
        if (ch == '-' || ch == ' ') {
            continue;
        }
        char c = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        if (kCodeAlphabet.find(c) == std::string_view::npos) {
            return "";
        }
        out += c;
    }
    return out.size() == kCodeLength ? out : "";
}

std::string digestOf(std::string_view secret) {
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
    // One extra place for the NUL that sodium_bin2hex writes; dropping it leaves 64 digits.
    std::string hex(digest.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    hex.pop_back();
    return hex;
}

std::string hashPassword(std::string_view password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        return "";
    }
    return std::string(out.data());
}

bool verifyPassword(const std::string& hash, std::string_view password) {
    // An empty hash, which hashPassword returns on failure, matches no password.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) {
        return false;
    }
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

const std::string& dummyPasswordHash() {
    // Hashed once, on the first call, from a token that is then thrown away, so no known password
    // fits it.
    static const std::string hash = hashPassword(newToken());
    return hash;
}

}  // namespace classd
