#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "engine/support/LocalHttpServer.h"

namespace eng {
namespace {

using eng::testing::LocalHttpServer;

class CurlHttpClientTest : public ::testing::Test {
  protected:
    // Runs one request and waits (generously) for the worker to hand the reply over.
    HttpResponse fetch(CurlHttpClient& client, const std::string& url, int timeoutMs) {
        std::optional<HttpResponse> result;
        client.get(url, timeoutMs, [this](HttpResponse r) {
            queue.post([this, r = std::move(r)] { delivered = r; });
        });
        EXPECT_TRUE(queue.waitForTask(30'000)) << "no reply from " << url;
        queue.drain(1);
        return delivered.value_or(HttpResponse{});
    }

    LocalHttpServer server{{{"/api/gamelinks", {200, "<r><linkobject/></r>"}},
                            {"/big", {200, std::string(3000, 'x')}},
                            {"/broken", {500, "oops"}}}};
    MainThreadQueue queue;
    std::optional<HttpResponse> delivered;
};

TEST_F(CurlHttpClientTest, SuccessDeliversStatusAndBody) {
    CurlHttpClient client;
    HttpResponse r = fetch(client, server.url("/api/gamelinks"), 5000);
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "<r><linkobject/></r>");
    EXPECT_TRUE(r.error.empty());
}

TEST_F(CurlHttpClientTest, ErrorStatusesAreNotOk) {
    CurlHttpClient client;
    struct Case {
        const char* path;
        int status;
    };
    for (const Case& c : {Case{"/nothing-here", 404}, Case{"/broken", 500}}) {
        HttpResponse r = fetch(client, server.url(c.path), 5000);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, "HTTP " + std::to_string(c.status));
    }
}

TEST_F(CurlHttpClientTest, ServerThatNeverAnswersTimesOut) {
    CurlHttpClient client;
    HttpResponse r = fetch(client, server.url("/hang"), 200);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "timeout");
    // The worker is free again afterwards.
    EXPECT_TRUE(fetch(client, server.url("/api/gamelinks"), 5000).ok);
}

TEST_F(CurlHttpClientTest, OversizedReplyAndOtherSchemesFail) {
    CurlHttpClient client(1000);
    HttpResponse big = fetch(client, server.url("/big"), 5000);
    EXPECT_FALSE(big.ok);
    EXPECT_EQ(big.error, "reply too large");
    EXPECT_TRUE(big.body.empty());

    HttpResponse file = fetch(client, "file:///etc/passwd", 5000);
    EXPECT_FALSE(file.ok);
    EXPECT_TRUE(file.body.empty());
}

TEST_F(CurlHttpClientTest, NothingListeningIsATransportError) {
    int port;
    {
        LocalHttpServer gone({});
        port = gone.port();
    }
    CurlHttpClient client;
    HttpResponse r = fetch(client, "http://127.0.0.1:" + std::to_string(port) + "/", 5000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

TEST_F(CurlHttpClientTest, DestroyingTheClientAbortsARequestInFlight) {
    auto client = std::make_unique<CurlHttpClient>();
    bool called = false;
    client->get(server.url("/hang"), 60'000, [&](HttpResponse) { called = true; });
    client.reset();  // must not wait for the minute-long timeout
    EXPECT_FALSE(called);
}

// Runs rounds of body on a thread of its own; false when they have not ended after timeoutMs.
// The thread is then left behind (blocked for good), so a hang at shutdown fails the test
// instead of blocking the suite.
bool endsInTime(std::function<void(int round)> body, int rounds, int timeoutMs) {
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    std::thread runner([state, body = std::move(body), rounds] {
        for (int i = 0; i < rounds; ++i) {
            body(i);
        }
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    });
    std::unique_lock lock(state->mutex);
    if (state->ended.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return state->done; })) {
        lock.unlock();
        runner.join();
        return true;
    }
    runner.detach();
    return false;
}

// A busy pause of 0 to maxMicros microseconds (a sleep would be far longer than asked).
void pause(std::mt19937& random, int maxMicros) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::microseconds(int(random() % unsigned(maxMicros + 1)));
    while (std::chrono::steady_clock::now() < until) {
    }
}

// Closing the client wakes its worker wherever the worker is: just started, about to wait,
// waiting, or inside a request. Many rounds with pauses of every length, because a lost
// wake-up needs the close to land between the worker's look at its queue and its wait.
TEST_F(CurlHttpClientTest, ClosingNeverHangsWhateverTheWorkerIsDoing) {
    struct Case {
        const char* name;
        int rounds;
        const char* path;  // a request in flight when closing, or none
    };
    for (const Case& c : {Case{"idle", 3000, nullptr}, Case{"request in flight", 200, "/hang"},
                          Case{"request just answered", 200, "/api/gamelinks"}}) {
        SCOPED_TRACE(c.name);
        const std::string url = c.path ? server.url(c.path) : "";
        auto random = std::make_shared<std::mt19937>(7);
        auto calls = std::make_shared<std::atomic<int>>(0);
        EXPECT_TRUE(endsInTime(
            [url, random, calls](int) {
                auto client = std::make_unique<CurlHttpClient>();
                if (!url.empty()) {
                    client->get(url, 60'000, [calls](HttpResponse) { ++*calls; });
                }
                pause(*random, 120);
                client.reset();
            },
            c.rounds, 30'000))
            << "the client did not close";
        if (std::string(c.name) == "request in flight") {
            EXPECT_EQ(*calls, 0) << "a closed client called back";
        }
    }
}

}  // namespace
}  // namespace eng
