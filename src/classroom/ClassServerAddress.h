#pragma once

#include <optional>
#include <string>

// The address of a class server as a device keeps it: an origin, "http(s)://host[:port]", with
// no path, query, fragment or user part, scheme and host in lower case. A link that names a
// server is judged by it before the device sends anything there.
namespace classroom {

// The origin of a typed or linked address ("HTTPS://School.example/" gives
// "https://school.example"), or none when it is not one a device may use.
std::optional<std::string> classServerOrigin(const std::string& address);

// This machine (127.0.0.1, localhost, [::1]): nothing sent there leaves it.
bool isLoopback(const std::string& origin);

// What a device does with a class server that a link or a file names.
enum class LinkedServer {
    USE,      // the page's own server (the game came from it): nothing goes anywhere new
    CONFIRM,  // https (or this machine): held until the teacher confirms it on the device
    REFUSE,   // plain http elsewhere, or not an address: never used from a link
};
// pageOrigin: the origin of the page the game runs in, "" on the desktop.
LinkedServer judgeLinkedServer(const std::string& origin, const std::string& pageOrigin);

// A class code as typed or linked: 4 to 32 letters, digits, dashes or spaces.
bool isClassCodeText(const std::string& code);

}  // namespace classroom
