// The one request the game makes to the internet, through the real HTTP client and the headless
// host while the real game runs: a server that refuses, hangs, drips, answers garbage or
// answers 10 MB must neither stall the game's frames nor crash it, and the reply must arrive,
// as a failure, on the game's own thread within the time limit.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "support/FaultyHttpServer.h"
#include "support/GameSession.h"

namespace {

using e2e::FaultyHttpServer;

struct Fault {
    const char* name;
    const char* path;  // empty: a port where nothing listens
    int timeoutMs;
    bool ok;            // the reply counts as an answer
    const char* error;  // the expected error, or empty for any
};

std::ostream& operator<<(std::ostream& out, const Fault& f) {
    return out << f.name;
}

class LinksServerFaults : public ::testing::TestWithParam<Fault> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
        game.host().setHttpClient(std::make_unique<eng::CurlHttpClient>());
    }

    // Asks, lets the game run on, then waits for the reply; counts the frames run meanwhile.
    std::optional<eng::HttpResponse> ask(const std::string& url, int timeoutMs) {
        std::optional<eng::HttpResponse> reply;
        const auto gameThread = std::this_thread::get_id();
        game.host().httpGet(url, timeoutMs, [&](eng::HttpResponse r) {
            EXPECT_EQ(std::this_thread::get_id(), gameThread);
            reply = std::move(r);
        });
        for (int turn = 0; turn < 200 && !reply; ++turn) {
            game.step(1);
            ++framesWhileWaiting;
            if (!reply) {
                game.host().waitForWork(timeoutMs + 10'000);
            }
        }
        return reply;
    }

    testsupport::TempFolder saves;
    e2e::GameSession game{{saves.path()}};
    FaultyHttpServer server;
    int framesWhileWaiting = 0;
};

TEST_P(LinksServerFaults, TheGameRunsOnAndGetsAFailureInTime) {
    const Fault& f = GetParam();
    const std::string url = *f.path ? server.url(f.path) : FaultyHttpServer::refusingUrl();
    const double clockBefore = game.host().nowMs();

    std::optional<eng::HttpResponse> reply = ask(url, f.timeoutMs);
    ASSERT_TRUE(reply) << "no reply";
    EXPECT_EQ(reply->ok, f.ok) << reply->error;
    if (*f.error) {
        EXPECT_EQ(reply->error, f.error);
    }
    if (!f.ok) {
        EXPECT_FALSE(reply->error.empty());
    }
    EXPECT_LE(reply->body.size(), eng::CurlHttpClient::DEFAULT_MAX_BODY);
    EXPECT_GE(framesWhileWaiting, 1);
    EXPECT_GT(game.host().nowMs(), clockBefore);
    EXPECT_TRUE(game.started());

    // The client is free again: a proper server gets a proper answer.
    std::optional<eng::HttpResponse> good = ask(server.url("/links"), 5000);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->ok) << good->error;
    EXPECT_EQ(good->body, FaultyHttpServer::LINKS_REPLY);
}

INSTANTIATE_TEST_SUITE_P(
    Server, LinksServerFaults,
    ::testing::Values(Fault{"Refuses", "", 2000, false, ""},
                      Fault{"ClosesWithoutAWord", "/close", 2000, false, ""},
                      Fault{"Hangs", "/hang", 300, false, "timeout"},
                      Fault{"DripsPastTheTimeout", "/drip", 300, false, "timeout"},
                      Fault{"AnswersGarbage", "/garbage", 2000, false, ""},
                      Fault{"AnswersTenMegabytes", "/huge", 5000, false, "reply too large"},
                      Fault{"AnswersTenMegabytesUnannounced", "/huge-unannounced", 5000, false,
                            "reply too large"},
                      Fault{"NotFound", "/nothing", 2000, false, "HTTP 404"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(LinksServerFaults, AHangingServerDoesNotHoldTheFramesBack) {
    bool answered = false;
    game.host().httpGet(server.url("/hang"), 60'000, [&](eng::HttpResponse) { answered = true; });
    // A minute's limit, and the game runs ten seconds of frames meanwhile.
    game.step(600);
    EXPECT_FALSE(answered);
    EXPECT_TRUE(game.started());
}

TEST_F(LinksServerFaults, AGarbageBodyWithAProperHeadIsHandedOverAsItCame) {
    // Making sense of it is the reader's job; the client neither chokes on it nor alters it.
    std::optional<eng::HttpResponse> reply = ask(server.url("/garbage-body"), 5000);
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->ok) << reply->error;
    EXPECT_EQ(reply->body, FaultyHttpServer::garbage());
}

TEST_F(LinksServerFaults, ClosingTheGameWhileTheServerHangsNeitherWaitsNorCallsBack) {
    bool answered = false;
    game.host().httpGet(server.url("/hang"), 60'000, [&](eng::HttpResponse) { answered = true; });
    game.step(10);
    game.stop();  // aborts the request instead of waiting out its minute
    EXPECT_FALSE(answered);
}

}  // namespace
