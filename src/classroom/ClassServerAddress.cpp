/*
 * Reduces addresses to one normal form and decides from it how a linked class server is treated.
 * classServerOrigin does the parsing, and judgeLinkedServer runs both of its addresses through it
 * before comparing them as plain strings. The character tests are ASCII ranges and do not depend
 * on the locale.
 */
#include "classroom/ClassServerAddress.h"

#include <algorithm>

namespace classroom {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

}  // namespace

std::optional<std::string> classServerOrigin(const std::string& address) {
    if (address.size() > 300) {
        return std::nullopt;
    }
    std::string text;
    for (char c : address) {
        text += lower(c);
    }
    while (!text.empty() && text.back() == '/') {
        text.pop_back();
    }
    std::string scheme;
    for (const char* s : {"https://", "http://"}) {
        if (text.rfind(s, 0) == 0) {
            scheme = s;
        }
    }
    if (scheme.empty()) {
        return std::nullopt;
    }
    const std::string rest = text.substr(scheme.size());
    // The host: a name or an IPv4 address, or an IPv6 address in brackets; then an optional port.
    size_t hostEnd = 0;
    if (!rest.empty() && rest[0] == '[') {
        hostEnd = rest.find(']');
        // The closing bracket must be at index 3 or later, so at least two characters stand
        // inside: "[::]" just passes.
        if (hostEnd == std::string::npos || hostEnd < 3 ||
            !std::all_of(rest.begin() + 1, rest.begin() + static_cast<long>(hostEnd), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == ':' || c == '.';
            })) {
            return std::nullopt;
        }
        ++hostEnd;
    } else {
        while (hostEnd < rest.size() && isHostChar(rest[hostEnd])) {
            ++hostEnd;
        }
        // find() gives npos when there is no "..", which is never below hostEnd, so only a double
        // dot within the host refuses.
        if (hostEnd == 0 || rest[0] == '.' || rest[0] == '-' || rest[hostEnd - 1] == '.' ||
            rest.find("..") < hostEnd) {
            return std::nullopt;
        }
    }
    // Whatever ended the host scan must be a port. A path, a query or the "@" of a user part does
    // not start with ":" and is refused here.
    if (hostEnd < rest.size()) {
        const std::string port = rest.substr(hostEnd);
        // The order matters: at most five digits are certain before stoi runs, so it can neither
        // throw nor overflow.
        if (port.size() < 2 || port.size() > 6 || port[0] != ':' ||
            !std::all_of(port.begin() + 1, port.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(port.substr(1)) < 1 || std::stoi(port.substr(1)) > 65535) {
            return std::nullopt;
        }
    }
    return scheme + rest;
}

// Compares exactly, so it expects the lower-case form that classServerOrigin returns.
bool isLoopback(const std::string& origin) {
    const size_t start = origin.find("://");
    if (start == std::string::npos) {
        return false;
    }
    std::string host = origin.substr(start + 3);
    // Handled before the cut at the first ":", which would fall inside the brackets.
    if (host.rfind("[::1]", 0) == 0) {
        return host.size() == 5 || host[5] == ':';
    }
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host == "127.0.0.1";
}

LinkedServer judgeLinkedServer(const std::string& origin, const std::string& pageOrigin) {
    const std::optional<std::string> server = classServerOrigin(origin);
    if (!server) {
        return LinkedServer::REFUSE;
    }
    const std::optional<std::string> page = classServerOrigin(pageOrigin);
    // Tested first, so a page served over plain http may still use its own server. An empty
    // pageOrigin gives no page and can't match.
    if (page && *page == *server) {
        return LinkedServer::USE;
    }
    if (server->rfind("https://", 0) == 0 || isLoopback(*server)) {
        return LinkedServer::CONFIRM;
    }
    return LinkedServer::REFUSE;
}

bool isClassCodeText(const std::string& code) {
    return code.size() >= 4 && code.size() <= 32 &&
           std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                      c == '-' || c == ' ';
           });
}

}  // namespace classroom
