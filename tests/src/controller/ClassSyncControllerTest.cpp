// Where the class sync takes its server from at start: the desktop's command line is the
// machine's own; a page's address is a link anyone can make, so its server is used only when
// it is the page's own and otherwise waits for the teacher.
#include "controller/ClassSyncController.h"

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/ClassJoinModel.h"

namespace {

using nlohmann::json;

class OnePupil : public SyncDocuments {
  public:
    std::vector<std::string> pupils() const override { return {"Ann"}; }
    json document(const std::string&) const override { return {{"a", 1}}; }
    bool mergeIn(const std::string&, const json&) override { return true; }
};

TEST(ClassSyncControllerTest, AStartServerFromAPageIsUsedOnlyWhenItIsThePagesOwn) {
    const struct {
        bool web;
        const char* server;
        const char* joinedAt;  // nullptr: nothing sent anywhere
        bool offered;
    } cases[] = {
        {true, "https://games.school.example", "https://games.school.example/api/v1/join", false},
        {true, "https://evil.example", nullptr, true},
        {true, "http://evil.example", nullptr, false},
        {false, "http://192.168.1.20:8080", "http://192.168.1.20:8080/api/v1/join", false},
    };
    for (const auto& c : cases) {
        eng::MemoryRecordStore records;
        ProgramRun run(records);
        Settings::setPlatform(false, c.web);
        ClassJoinModel::model().setPageOrigin(c.web ? "https://games.school.example" : "");
        eng::HeadlessHost::Config config;
        config.stage = Settings::stageSize;
        config.parameters.set("classServer", c.server);
        config.parameters.set("classCode", "ABCDE-23456");
        eng::HeadlessHost host(std::move(config));
        eng::DisplayObjectContainer top;
        auto sync = ClassSyncController::startIfSet(host, top, std::make_unique<OnePupil>());
        EXPECT_EQ(sync != nullptr, c.joinedAt != nullptr) << c.server;
        if (c.joinedAt) {
            ASSERT_EQ(host.httpRequests().size(), 1u) << c.server;
            EXPECT_EQ(host.httpRequests()[0].url, c.joinedAt);
            EXPECT_TRUE(ClassJoinModel::model().joining());
            host.answerHttp(
                0, {true, 201, R"({"token":"device-token-0123456789","class":{"name":"4B"}})", ""});
            host.step();
            EXPECT_FALSE(ClassJoinModel::model().joining());
            EXPECT_EQ(ClassJoinModel::model().lastProblem(), "");
            EXPECT_TRUE(sync->sync().joined());
        } else {
            EXPECT_TRUE(host.httpRequests().empty()) << c.server;
        }
        ASSERT_EQ(ClassJoinModel::model().offered().has_value(), c.offered) << c.server;
        if (c.offered) {
            EXPECT_EQ(ClassJoinModel::model().offered()->server, c.server);
        }
    }
}

}  // namespace
