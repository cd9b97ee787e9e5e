// The one request the game makes to the internet, through the real HTTP client and the headless
// host while the real game runs: a server that refuses, hangs, drips, answers garbage or
// answers 10 MB must neither stall the game's frames nor crash it, and the reply must arrive,
// as a failure (garbage under a proper head as it came), on the game's own thread within the
// time limit. The top bar's promotion, which
// makes that request at start-up, stays hidden through every fault while the pupil plays on,
// and shows (and opens its link) after a proper reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "controller/UiScreensController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "game/Game.h"
#include "model/ScreensModel.h"
#include "model/Urls.h"
#include "support/FaultyHttpServer.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/ui/MobileAds.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"

namespace {

using e2e::FaultyHttpServer;

struct Fault {
    const char* name;
    const char* path;  // empty: a port where nothing listens
    int timeoutMs;
    bool ok;            // the reply counts as an answer (its body is the reader's to refuse)
    const char* error;  // the expected error, or empty for any
};

const Fault FAULTS[] = {
    {"Refuses", "", 2000, false, ""},
    {"ClosesWithoutAWord", "/close", 2000, false, ""},
    {"Hangs", "/hang", 300, false, "timeout"},
    {"DripsPastTheTimeout", "/drip", 300, false, "timeout"},
    {"AnswersGarbage", "/garbage", 2000, false, ""},
    {"AnswersGarbageWithAProperHead", "/garbage-body", 2000, true, ""},
    {"AnswersTenMegabytes", "/huge", 5000, false, "reply too large"},
    {"AnswersTenMegabytesUnannounced", "/huge-unannounced", 5000, false, "reply too large"},
    {"NotFound", "/nothing", 2000, false, "HTTP 404"},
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

TEST_P(LinksServerFaults, TheGameRunsOnAndTheReplyArrivesInTime) {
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

INSTANTIATE_TEST_SUITE_P(Server, LinksServerFaults, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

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

// The real client with the game's time limit cut to the table's, so that a hanging server is
// given up on in a fraction of a second instead of the game's ten.
class ShortLimitClient : public eng::HttpClient {
  public:
    explicit ShortLimitClient(int limitMs) : _limitMs(limitMs) {}
    void get(const std::string& url, int timeoutMs,
             std::function<void(eng::HttpResponse)> done) override {
        _client.get(url, std::min(timeoutMs, _limitMs), std::move(done));
    }

  private:
    int _limitMs;
    eng::CurlHttpClient _client;
};

#define TAP(what) ASSERT_TRUE(pupil->tap(what)) << pupil->lastError

class PromotionServerFaults : public ::testing::TestWithParam<Fault> {
  protected:
    // The game started with the maker's host on a server that answers every request as `path`
    // would be answered (none: a port where nothing listens).
    void startOn(const char* path, int limitMs) {
        server = std::make_unique<FaultyHttpServer>(path);
        host = *path ? server->host() : FaultyHttpServer::refusingHost();
        game = std::make_unique<e2e::GameSession>(e2e::GameSession::Options{
            .saveFolder = saves.path(), .makerHost = host, .httpClient = [limitMs] {
                return std::make_unique<ShortLimitClient>(limitMs);
            }});
        ASSERT_TRUE(game->start());
        ASSERT_TRUE(game->started());
        pupil = std::make_unique<e2e::Pupil>(*game);
        bar = pupil->top<UiButtons>();
        ASSERT_NE(bar, nullptr);
    }

    // Steps frames until the promotion has had its reply, waiting for the client in between.
    bool waitForReply() {
        for (int turn = 0; turn < 200 && !bar->promotion().replied(); ++turn) {
            game->step(1);
            if (!bar->promotion().replied()) {
                game->host().waitForWork(10'000);
            }
        }
        return bar->promotion().replied();
    }

    // A new player, a topic, an objective, a difficulty, the start form and mission 1, by
    // touches; then a throw in the running mission.
    void startAMission() {
        TAP("Add Player");
        pupil->type("Ann Lee");
        TAP("Add Player");
        TAP("Roman Numerals");
        auto& levels = *dynamic_cast<SelectLevel*>(
            UiScreensController::instance()->getView(ScreensModel::SELECT_LEVEL));
        ASSERT_FALSE(levels.levelButtons().empty());
        TAP(*levels.levelButtons().front());
        TAP("easy");
        TAP("Play");
        auto& missions = *dynamic_cast<SelectMission*>(
            UiScreensController::instance()->getView(ScreensModel::SELECT_MISSION));
        ASSERT_FALSE(missions.tiles().empty());
        TAP(missions.tiles()[0]->button());
        ASSERT_TRUE(pupil->waitForMissionStart());
        const int32_t loops = pupil->game()->loopCount();
        EXPECT_TRUE(pupil->throwRight()) << pupil->lastError;
        game->step(30);
        EXPECT_GT(pupil->game()->loopCount(), loops);
    }

    testsupport::TempFolder saves;
    std::unique_ptr<FaultyHttpServer> server;
    std::string host;
    std::unique_ptr<e2e::GameSession> game;
    std::unique_ptr<e2e::Pupil> pupil;
    UiButtons* bar = nullptr;
};

TEST_P(PromotionServerFaults, TheButtonStaysHiddenWhileThePupilPlaysOn) {
    const Fault& f = GetParam();
    ASSERT_NO_FATAL_FAILURE(startOn(f.path, f.timeoutMs));
    // One request at start-up, to the links address on the maker's host, with the game's limit.
    const auto& asked = game->host().httpRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].url, "http://" + host + Urls::ADS_PATH + "?android=1");
    EXPECT_EQ(asked[0].timeoutMs, MobileAds::REQUEST_TIMEOUT_MS);
    EXPECT_FALSE(bar->promotion().button().visible());

    // Answered or not yet, the screens take the pupil's touches and a mission runs.
    ASSERT_NO_FATAL_FAILURE(startAMission());
    ASSERT_TRUE(waitForReply());

    // Back on the first screen, where the promotion belongs, there is nothing to touch.
    TAP(bar->menuButton());
    TAP(bar->exitButton());
    ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_TRUE(bar->promotion().visible());
    EXPECT_FALSE(bar->promotion().button().visible());
    EXPECT_EQ(bar->promotion().link(), "");
    EXPECT_TRUE(game->host().openedUrls().empty());
    TAP("Load Player");
    EXPECT_EQ(ScreensModel::model().currentScreen(), ScreensModel::SELECT_USER);
    EXPECT_EQ(game->host().httpRequests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, PromotionServerFaults, ::testing::ValuesIn(FAULTS),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PromotionServerFaults, AProperReplyShowsTheButtonAndATouchOpensItsLink) {
    ASSERT_NO_FATAL_FAILURE(startOn("/links", 5000));
    ASSERT_TRUE(waitForReply());
    eng::Button& button = bar->promotion().button();
    EXPECT_TRUE(button.visible());
    EXPECT_EQ(button.label(), FaultyHttpServer::LINK_TEXT);
    TAP(button);
    EXPECT_EQ(game->host().openedUrls(), std::vector<std::string>{FaultyHttpServer::LINK_URL});
    EXPECT_EQ(ScreensModel::model().currentScreen(), ScreensModel::ENTRY_SCREEN);
}

}  // namespace
