// A class server's address as a device keeps it, and what a device does with one a link names.
#include "classroom/ClassServerAddress.h"

#include <gtest/gtest.h>

namespace {

using classroom::LinkedServer;

TEST(ClassServerAddress, KeepsOnlyAnOriginInLowerCase) {
    const struct {
        const char* typed;
        const char* origin;  // nullptr: refused
    } cases[] = {
        {"https://school.example", "https://school.example"},
        {"HTTPS://Classes.School.Example/", "https://classes.school.example"},
        {"http://127.0.0.1:8080//", "http://127.0.0.1:8080"},
        {"https://[::1]:8443", "https://[::1]:8443"},
        {"https://school.example/shardmine/", nullptr},  // a path: the API lives at the root
        {"https://school.example?x=1", nullptr},
        {"https://school.example#class=", nullptr},
        {"https://user:pass@school.example", nullptr},
        {"https://school.example:0", nullptr},
        {"https://school.example:65536", nullptr},
        {"https://school..example", nullptr},
        {"https://.school.example", nullptr},
        {"https://", nullptr},
        {"ftp://school.example", nullptr},
        {"javascript:alert(1)", nullptr},
        {"school.example", nullptr},
        {"https://school.example\n.evil", nullptr},
        {"https://sch ool.example", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> origin = classroom::classServerOrigin(c.typed);
        if (c.origin) {
            ASSERT_TRUE(origin) << c.typed;
            EXPECT_EQ(*origin, c.origin) << c.typed;
        } else {
            EXPECT_FALSE(origin) << c.typed << " gave " << origin.value_or("");
        }
    }
}

TEST(ClassServerAddress, ALinkedServerIsUsedOnlyWhenItIsThePagesOwn) {
    const struct {
        const char* server;
        const char* page;
        LinkedServer verdict;
    } cases[] = {
        // The page came from that server: nothing goes anywhere new.
        {"https://school.example", "https://school.example", LinkedServer::USE},
        {"http://192.168.1.20:8080", "http://192.168.1.20:8080", LinkedServer::USE},
        {"HTTPS://School.Example/", "https://school.example", LinkedServer::USE},
        // Elsewhere: https or this machine waits for the teacher; plain http never.
        {"https://other.example", "https://school.example", LinkedServer::CONFIRM},
        {"https://school.example:8443", "https://school.example", LinkedServer::CONFIRM},
        {"https://school.example", "", LinkedServer::CONFIRM},  // the desktop
        {"http://127.0.0.1:8080", "", LinkedServer::CONFIRM},
        {"http://localhost:8080", "https://school.example", LinkedServer::CONFIRM},
        {"http://school.example", "https://school.example", LinkedServer::REFUSE},
        {"http://192.168.1.20:8080", "", LinkedServer::REFUSE},
        {"http://127.0.0.2", "", LinkedServer::REFUSE},
        {"http://127.0.0.1.evil.example", "", LinkedServer::REFUSE},
        {"not an address", "", LinkedServer::REFUSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classroom::judgeLinkedServer(c.server, c.page), c.verdict)
            << c.server << " from a page of " << c.page;
    }
}

}  // namespace
