#include "engine/platform/WebAddress.h"

#include <cctype>
#include <string>

namespace eng {

namespace {

constexpr size_t MAX_LENGTH = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool allowedCharacter(char c) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
        return true;
    }
    // RFC 3986 unreserved and reserved characters and '%', less those a shell or a .desktop
    // launcher expands: $ ` ' " ; | < > \ space and control characters never pass.
    static constexpr std::string_view allowed = "-._~:/?#[]@!&()*+,=%";
    return allowed.find(c) != std::string_view::npos;
}

}  // namespace

bool isOpenableWebAddress(std::string_view url) {
    if (url.empty() || url.size() > MAX_LENGTH) {
        return false;
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (startsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    for (char c : url) {
        if (!allowedCharacter(c)) {
            return false;
        }
    }
    // The authority (user info, host, port) runs to the first '/', '?' or '#'.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (host.empty() || host.front() == ':' || host.front() == '-' || host.front() == '.') {
        return false;
    }
    return true;
}

}  // namespace eng
