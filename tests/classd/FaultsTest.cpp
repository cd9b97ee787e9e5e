// The server under faults: its database restarted, itself killed in the middle of writes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "classd/support/ClassdFixture.h"

namespace {

using namespace classd_test;
using nlohmann::json;

struct ClassSetup {
    std::string login = unique("teacher");
    NewClass klass;
};

ClassSetup makeClass() {
    ClassSetup s;
    EXPECT_TRUE(addTeacher(s.login, "a long teacher password"));
    s.klass = addClass(s.login, "Faults");
    return s;
}

TEST(FaultsTest, ADatabaseRestartAnswers503ThenWorksAgain) {
    ClassdProcess server;
    auto client = server.client();
    ClassSetup s = makeClass();
    std::string device = join(*client, s.klass.code);
    ASSERT_FALSE(device.empty());
    auto put = [&](long long revision, int stars) {
        return client->Put("/api/v1/pupils/Ann/records/progress", bearer(device),
                           json{{"revision", revision}, {"document", {{"stars", stars}}}}.dump(),
                           "application/json");
    };
    ASSERT_EQ(put(0, 1)->status, 200);

    ASSERT_TRUE(cluster().stopNow());
    auto down = put(1, 2);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->status, 503);
    EXPECT_NE(jsonOf(down)["message"].get<std::string>().find("kept on this device"),
              std::string::npos);
    EXPECT_EQ(client->Get("/api/v1/class", bearer(device))->status, 503);

    ASSERT_TRUE(cluster().start());  // crash recovery
    auto again = put(1, 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200) << again->body;
    auto got = jsonOf(client->Get("/api/v1/pupils/Ann/records/progress", bearer(device)));
    EXPECT_EQ(got["revision"], 2);
    EXPECT_EQ(got["document"]["stars"], 2);
}

// Devices write in a loop; the server dies under them and comes back. A device that got no
// answer sends again from what it last knew, merging when told it is stale: every write any
// device made ends on the server, none twice.
TEST(FaultsTest, KilledInTheMiddleOfWritesLosesNothingAnsweredOrRetried) {
    ClassdProcess server;
    ClassSetup s = makeClass();
    constexpr int kDevices = 4;
    constexpr int kWrites = 40;
    std::vector<std::string> tokens;
    {
        auto c = server.client();
        for (int d = 0; d < kDevices; ++d) {
            tokens.push_back(join(*c, s.klass.code));
            ASSERT_FALSE(tokens.back().empty());
        }
    }
    std::atomic<bool> killed{false};
    std::atomic<int> noReply{0};
    std::vector<std::thread> devices;
    for (int d = 0; d < kDevices; ++d) {
        devices.emplace_back([&, d] {
            auto c = server.client();
            c->set_read_timeout(2, 0);
            long long revision = 0;
            json known = json::object();  // what this device believes the record holds
            for (int i = 0; i < kWrites; ++i) {
                known["d" + std::to_string(d) + "-" + std::to_string(i)] = i;
                for (int attempt = 0; attempt < 400; ++attempt) {
                    auto r = c->Put("/api/v1/pupils/Ann/records/progress", bearer(tokens[d]),
                                    json{{"revision", revision}, {"document", known}}.dump(),
                                    "application/json");
                    if (!r) {
                        ++noReply;
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        continue;
                    }
                    if (r->status == 200) {
                        revision = jsonOf(r)["revision"];
                        break;
                    }
                    if (r->status == 409) {
                        auto current = jsonOf(r);
                        revision = current["revision"];
                        // Entries are written once each: their union is the merge.
                        if (current["document"].is_object()) {
                            known.update(current["document"]);
                        }
                        continue;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (d == 0 && i == kWrites / 2 && !killed.exchange(true)) {
                    server.kill9();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    server.start();
                }
            }
        });
    }
    for (auto& t : devices) {
        t.join();
    }
    EXPECT_TRUE(killed);
    RecordProperty("writes_without_reply", noReply.load());
    auto rows =
        sql("SELECT body::text, revision FROM records r JOIN classes c ON c.id = r.class_id"
            " WHERE c.id = $1 AND pupil = 'Ann'",
            {std::to_string(s.klass.id)});
    ASSERT_EQ(rows.size(), 1u);
    json stored = json::parse(rows[0][0]);
    for (int d = 0; d < kDevices; ++d) {
        for (int i = 0; i < kWrites; ++i) {
            std::string key = "d" + std::to_string(d) + "-" + std::to_string(i);
            EXPECT_EQ(stored.value(key, -1), i) << key;
        }
    }
    EXPECT_EQ(stored.size(), static_cast<size_t>(kDevices * kWrites));
}

}  // namespace
