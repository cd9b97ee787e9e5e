// The class server's sync on the headless host: requests are answered by hand on the virtual
// clock, so every fault a network can make is one line of a table.
#include "model/ClassSync.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/platform/FrameLoop.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"

namespace {

using eng::HeadlessHost;
using eng::HttpResponse;
using nlohmann::json;

// Pupils' documents as flat objects whose entries are written once each: their union is a
// merge that loses nothing (the game's own merge is tested with the records).
class UnionDocuments : public SyncDocuments {
  public:
    // The map keeps pupils sorted by name, so the order in which syncAll sends them is
    // predictable: Ann before Bea.
    std::vector<std::string> pupils() const override {
        std::vector<std::string> out;
        for (const auto& [pupil, doc] : docs) {
            out.push_back(pupil);
        }
        return out;
    }
    // An unknown pupil gives an empty object, not an error. The sync takes that as nothing to send
    // and fetches instead of writing.
    json document(const std::string& pupil) const override {
        auto it = docs.find(pupil);
        return it == docs.end() ? json::object() : it->second;
    }
    bool mergeIn(const std::string& pupil, const json& server) override {
        // Refused merges are counted too. The refusal returns before docs is touched, so the local
        // document stays as it was.
        ++merges;
        if (server.contains("unreadable")) {
            return false;
        }
        // For a pupil not seen before, the new entry starts as null and update turns it into an
        // object, so a fetched document is stored whole.
        docs[pupil].update(server);
        return true;
    }
    std::map<std::string, json> docs;
    int merges = 0;
};

// Holds a sync that is already joined, on a host whose requests wait until a test answers them.
// The sync's stored state lands in persisted, where tests can read it or restore from it.
class ClassSyncTest : public ::testing::Test {
  protected:
    ClassSyncTest() : sync(host, documents, [this](const json& s) { persisted = s; }) {
        sync.restore({{"server", "http://127.0.0.1:8080"}, {"token", "device-token-123"}});
    }

    // Needs at least one request to have been made, which is why tests assert the number of
    // requests first.
    const HeadlessHost::HttpRequest& last() const { return host.httpRequests().back(); }
    json lastBody() const { return json::parse(last().body); }
    // Answers the newest request, then runs the host one step so that the reply is handled. A
    // follow-up request, such as a write sent again after a merge, is already in the list when
    // this returns.
    void answer(HttpResponse r) {
        host.answerHttp(host.httpRequests().size() - 1, std::move(r));
        host.step();
    }
    // The division is cut down to whole frames and could stop just short of a timer; the two extra
    // frames carry the clock past it.
    void stepMs(double ms) { host.step(static_cast<int>(ms / eng::FrameLoop::FRAME_MS) + 2); }

    HeadlessHost host{HeadlessHost::Config{.stage = Settings::stageSize}};
    UnionDocuments documents;
    json persisted;
    // Declared last because it uses the host and the documents and its callback writes persisted:
    // they are built before it and destroyed after it.
    ClassSync sync;
};

TEST_F(ClassSyncTest, AChangeIsQueuedSentAndTheRevisionKept) {
    documents.docs["Zoë K"] = {{"m1", 3}};
    EXPECT_EQ(sync.state(), ClassSync::State::SYNCED);
    sync.pupilChanged("Zoë K");
    EXPECT_EQ(sync.state(), ClassSync::State::WAITING);
    EXPECT_EQ(persisted["queue"], json::array({"Zoë K"})) << "the queue is stored before sending";
    sync.syncNow();
    ASSERT_EQ(host.httpRequests().size(), 1u);
    EXPECT_EQ(last().method, "PUT");
    // The name goes into the path as percent-encoded UTF-8: ë is the two bytes C3 AB and the space
    // is 20.
    EXPECT_EQ(last().url, "http://127.0.0.1:8080/api/v1/pupils/Zo%C3%AB%20K/records/progress");
    auto auth =
        std::find(last().headers.begin(), last().headers.end(),
                  std::pair<std::string, std::string>{"Authorization", "Bearer device-token-123"});
    EXPECT_NE(auth, last().headers.end());
    // Revision 0 stands for a pupil for whom no server revision is known yet.
    EXPECT_EQ(lastBody(), json({{"revision", 0}, {"document", {{"m1", 3}}}}));
    sync.syncNow();
    EXPECT_EQ(host.httpRequests().size(), 1u) << "one request at a time";
    answer({true, 200, R"({"revision":1})", ""});
    EXPECT_EQ(sync.state(), ClassSync::State::SYNCED);
    EXPECT_EQ(sync.queued(), 0u);
    EXPECT_EQ(persisted["revisions"]["Zoë K"], 1);

    // The next write names the revision it knows.
    documents.docs["Zoë K"]["m2"] = 1;
    sync.pupilChanged("Zoë K");
    sync.syncNow();
    EXPECT_EQ(lastBody()["revision"], 1);
}

TEST_F(ClassSyncTest, AStaleWriteIsMergedAndSentAgainOnTheServersRevision) {
    documents.docs["Ann"] = {{"here", 1}};
    sync.pupilChanged("Ann");
    sync.syncNow();
    // The 409 reply carries the server's revision and document. They are merged into the local
    // copy, and the union goes out again on revision 4 without another syncNow.
    answer({false, 409, R"({"error":"stale","revision":4,"document":{"there":2}})", "HTTP 409"});
    EXPECT_EQ(documents.merges, 1);
    EXPECT_EQ(documents.docs["Ann"], json({{"here", 1}, {"there", 2}}));
    ASSERT_EQ(host.httpRequests().size(), 2u);
    EXPECT_EQ(lastBody(), json({{"revision", 4}, {"document", {{"here", 1}, {"there", 2}}}}));
    answer({true, 200, R"({"revision":5})", ""});
    EXPECT_EQ(sync.state(), ClassSync::State::SYNCED);
}

TEST_F(ClassSyncTest, APupilNewToTheDeviceIsFetchedNotOverwritten) {
    // Picked on this device for the first time: nothing of theirs here to send.
    sync.pupilChanged("Cem");
    sync.syncNow();
    ASSERT_EQ(host.httpRequests().size(), 1u);
    // With an empty local document a write could replace a record made on another device, so the
    // sync reads first.
    EXPECT_EQ(last().method, "GET");
    EXPECT_TRUE(last().body.empty());
    answer({true, 200, R"({"revision":6,"document":{"from-elsewhere":1}})", ""});
    EXPECT_EQ(documents.docs["Cem"], json({{"from-elsewhere", 1}}));
    EXPECT_EQ(persisted["revisions"]["Cem"], 6);
    EXPECT_EQ(sync.state(), ClassSync::State::SYNCED);
    // Unknown to the server too: nothing to do, nothing written.
    sync.pupilChanged("Dan");
    sync.syncNow();
    answer({false, 404, R"({"error":"no-record"})", "HTTP 404"});
    EXPECT_EQ(sync.queued(), 0u);
    // One fetch for Cem and one for Dan: the 404 settles Dan's entry without a write.
    EXPECT_EQ(host.httpRequests().size(), 2u);
}

TEST_F(ClassSyncTest, AChangeWhileTheWriteIsOnTheWayStaysQueued) {
    documents.docs["Ann"] = {{"a", 1}};
    sync.pupilChanged("Ann");
    sync.syncNow();
    // The write on its way holds only "a". Its reply must not clear the queue, or "b" would stay
    // on this device until the next change.
    documents.docs["Ann"]["b"] = 2;
    sync.pupilChanged("Ann");
    answer({true, 200, R"({"revision":1})", ""});
    ASSERT_EQ(host.httpRequests().size(), 2u) << "sent again at once";
    EXPECT_EQ(lastBody()["document"]["b"], 2);
    answer({true, 200, R"({"revision":2})", ""});
    EXPECT_EQ(sync.queued(), 0u);
}

// Every way a reply can fail: the game goes on, says once it is offline, keeps the change and
// sends it when the server answers again.
TEST_F(ClassSyncTest, AFailedReplyKeepsTheQueueSaysOfflineOnceAndRetries) {
    // The fields are success flag, status, body and error text. Four rows arrive as successful 200
    // replies, so the body has to be checked as well as the status. The deep one opens 200000
    // arrays and closes none, and must end as an ordinary failed reply.
    const std::pair<const char*, HttpResponse> faults[] = {
        {"no connection", {false, 0, "", "Couldn't connect to server"}},
        {"timeout", {false, 0, "", "timeout"}},
        {"database down", {false, 503, R"({"error":"unavailable"})", "HTTP 503"}},
        {"garbage", {true, 200, "<html>proxy error</html>", ""}},
        {"cut half-way", {true, 200, R"({"revis)", ""}},
        {"deep garbage", {true, 200, std::string(200000, '['), ""}},
        {"wrong shape", {true, 200, R"({"revision":"7"})", ""}},
        {"server error", {false, 500, "", "HTTP 500"}},
    };
    documents.docs["Ann"] = {{"a", 1}};
    // The rows share one sync, so each also relies on the recovery before it: the offline notice
    // must be due again and the retry wait back at its first length.
    for (const auto& [name, fault] : faults) {
        SCOPED_TRACE(name);
        sync.pupilChanged("Ann");
        sync.syncNow();
        // Counts the request just made, so the retries below are asked + 1 and asked + 2.
        size_t asked = host.httpRequests().size();
        answer(fault);
        EXPECT_EQ(sync.state(), ClassSync::State::OFFLINE);
        EXPECT_EQ(sync.message(), ClassSync::OFFLINE_MESSAGE);
        EXPECT_TRUE(sync.takeOfflineNotice());
        EXPECT_EQ(sync.queued(), 1u);
        // It tries again by itself; a second failure is not told again.
        stepMs(ClassSync::FIRST_RETRY_MS);
        ASSERT_EQ(host.httpRequests().size(), asked + 1);
        answer(fault);
        // The notice was taken after the first failure, and a failure while already offline does
        // not raise it again.
        EXPECT_FALSE(sync.takeOfflineNotice());
        EXPECT_EQ(sync.state(), ClassSync::State::OFFLINE);
        // Waits longer the second time, then the server is back.
        stepMs(ClassSync::FIRST_RETRY_MS);
        // One first wait after the second failure there is still no request; after another the
        // retry has gone out. The second delay is therefore longer than the first, but no more
        // than about twice as long.
        EXPECT_EQ(host.httpRequests().size(), asked + 1);
        stepMs(ClassSync::FIRST_RETRY_MS);
        ASSERT_EQ(host.httpRequests().size(), asked + 2);
        EXPECT_EQ(lastBody()["document"], documents.docs["Ann"]);
        answer({true, 200, R"({"revision":1})", ""});
        EXPECT_EQ(sync.state(), ClassSync::State::SYNCED);
        EXPECT_TRUE(sync.message().empty());
        EXPECT_EQ(sync.queued(), 0u);
        EXPECT_TRUE(persisted["queue"].empty());
        // The revision the server gave back is the one to build on.
        sync.restore(persisted);
    }
}

TEST_F(ClassSyncTest, ARevokedDeviceSaysSoAndStopsSending) {
    documents.docs["Ann"] = {{"a", 1}};
    sync.pupilChanged("Ann");
    sync.syncNow();
    // A 401 differs from the faults above: it ends the membership instead of starting retries. The
    // message shown is the one in the server's reply.
    answer({false, 401,
            R"({"error":"not-joined","message":"This device is not joined to a class."})",
            "HTTP 401"});
    EXPECT_EQ(sync.state(), ClassSync::State::NOT_JOINED);
    EXPECT_EQ(sync.message(), "This device is not joined to a class.");
    EXPECT_FALSE(sync.joined());
    EXPECT_EQ(persisted["token"], "") << "the dead token is not kept";
    EXPECT_EQ(sync.queued(), 1u) << "the change waits for the next join";
    // A full period passes without a request, since without a token there is nothing to send with.
    stepMs(ClassSync::PERIOD_MS);
    EXPECT_EQ(host.httpRequests().size(), 1u);
}

TEST_F(ClassSyncTest, ACopyTheGameCannotReadIsLeftOnTheServer) {
    documents.docs["Ann"] = {{"a", 1}};
    documents.docs["Bea"] = {{"b", 1}};
    sync.syncAll();
    // The document double refuses anything with "unreadable", so this merge fails. Sending Ann's
    // copy on revision 2 anyway would destroy what the server holds, so the sync moves on to the
    // next pupil.
    answer({false, 409, R"({"revision":2,"document":{"unreadable":true}})", "HTTP 409"});
    // Ann's copy on the server is not overwritten; Bea goes on.
    ASSERT_EQ(host.httpRequests().size(), 2u);
    EXPECT_NE(last().url.find("/Bea/"), std::string::npos);
    EXPECT_FALSE(sync.message().empty());
}

TEST_F(ClassSyncTest, JoiningKeepsTheTokenNotTheCodeAndSendsEveryPupil) {
    UnionDocuments docs;
    docs.docs["Ann"] = {{"a", 1}};
    json kept;
    // A second sync on the same host, starting with no server and no token. The fixture's own sync
    // has nothing queued, so the requests counted below all come from this one.
    ClassSync fresh(host, docs, [&](const json& s) { kept = s; });
    // The slash at the end must not be doubled when the API path is added; the join address below
    // shows a single one.
    fresh.setServer("http://127.0.0.1:8080/");
    EXPECT_EQ(fresh.state(), ClassSync::State::NOT_JOINED);
    // An empty string means success, so the starting value has to be something else to show that
    // the callback ran.
    std::string problem = "unset";
    fresh.join("abcde-fghjk", [&](const std::string& p) { problem = p; });
    ASSERT_EQ(host.httpRequests().size(), 1u);
    EXPECT_EQ(last().method, "POST");
    EXPECT_EQ(last().url, "http://127.0.0.1:8080/api/v1/join");
    answer({false, 403, R"({"error":"unknown-code","message":"This class code is not right."})",
            "HTTP 403"});
    EXPECT_EQ(problem, "This class code is not right.");
    fresh.join("ABCDE-FGHJK", [&](const std::string& p) { problem = p; });
    // The reply to the join brings the token and class name, and the same step starts sending: two
    // joins and Ann's write make three requests.
    answer({true, 201, R"({"token":"tok-0123456789abcdef","class":{"id":3,"name":"4B"}})", ""});
    EXPECT_EQ(problem, "");
    EXPECT_EQ(fresh.className(), "4B");
    EXPECT_EQ(kept["token"], "tok-0123456789abcdef");
    // Searches the whole stored text, so the code would be found under whatever key it was kept.
    EXPECT_EQ(kept.dump().find("FGHJK"), std::string::npos) << "the code is never kept";
    ASSERT_EQ(host.httpRequests().size(), 3u);
    EXPECT_EQ(last().method, "PUT");
    EXPECT_NE(last().url.find("/Ann/"), std::string::npos);
}

TEST_F(ClassSyncTest, ANewServerForgetsTheOldTokenAndABadAddressIsIgnored) {
    // An address that is not accepted changes nothing: both the old server and its token stay.
    sync.setServer("javascript:alert(1)");
    EXPECT_EQ(sync.server(), "http://127.0.0.1:8080");
    EXPECT_TRUE(sync.joined());
    // The token was issued by the old server, so it is dropped with it and the device has to join
    // again.
    sync.setServer("https://classes.school.example");
    EXPECT_FALSE(sync.joined());
    EXPECT_EQ(persisted["server"], "https://classes.school.example");
    ClassSync other(host, documents, [](const json&) {});
    // Stored state is checked like typed input. Without an accepted server the state is OFF, even
    // though a token is present.
    other.restore({{"server", "file:///etc/passwd"}, {"token", "x"}});
    EXPECT_EQ(other.state(), ClassSync::State::OFF);
}

}  // namespace
