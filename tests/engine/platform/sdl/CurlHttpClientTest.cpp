#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace eng
