/*
 * Drives a headless host by hand: a test makes a host, gives it work such as timers, loads,
 * requests or scripted input, moves virtual time with step() and checks what the host recorded or
 * called back. Sixty steps make one second, so a delay in milliseconds turns into a step count.
 * Replies to loads and requests come out of a later step(), not out of the call that asked, so the
 * callbacks write to locals that must outlive the stepping. Juggler::main() is reached without a
 * host and outlasts one test, so a test that adds an object takes it out again before that object
 * dies.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "engine/render/ImageCodec.h"
#include "engine/support/LocalHttpServer.h"

namespace eng {
namespace {

// The stage these tests make their hosts with.
constexpr StageSize STAGE{425, 320};

namespace fs = std::filesystem;

// A folder on disk for the running test, emptied when made and deleted with its contents at scope
// exit. The path depends on the seed and the test's name alone, so two of these alive in one test
// would share a folder, and the second would wipe the first.
class TempFolder {
  public:
    TempFolder() {
        // current_test_info() is null outside a running test, so this must be constructed inside a
        // test body, not as a global.
        _path =
            fs::temp_directory_path() /
            ("shardmine-host-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early can leave a folder of the same name, and its files would
        // otherwise show up in this test.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempFolder() { fs::remove_all(_path); }
    const fs::path& path() const { return _path; }
    // Takes a path relative to the folder and makes the parent folders it needs. The path is not
    // confined: "../x" lands beside the folder, where the destructor does not reach.
    void write(const std::string& rel, const std::string& text) const {
        fs::create_directories((_path / rel).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the host can read the file straight away.
        std::ofstream(_path / rel, std::ios::binary) << text;
    }

  private:
    fs::path _path;
};

TEST(HeadlessHost, StepAdvancesTheVirtualClockAndFiresTimersInOrder) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    std::vector<std::pair<std::string, double>> log;
    host.setTimeout(3000, [&] { log.push_back({"banner", host.nowMs()}); });
    TimerId cancelled = host.setTimeout(1000, [&] { log.push_back({"cancelled", 0}); });
    host.setTimeout(70, [&] { log.push_back({"prepare", host.nowMs()}); });
    host.clearTimeout(cancelled);
    // 179 steps reach 179 / 60 s, about 2983 ms: past the timers at 70 and 1000 ms but short of
    // the one at 3000. One entry in the log therefore also proves that the cancelled timer stayed
    // silent.
    host.step(179);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "prepare");
    // Step 180 is exactly 3000 ms, so a timer fires on the step that reaches its time, not on the
    // one after.
    host.step(1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].first, "banner");
    EXPECT_NEAR(log[1].second, 3000, 1e-6);
    EXPECT_NEAR(host.nowMs(), 3000, 1e-6);
}

TEST(HeadlessHost, StoppedFrameLoopRunsNoFrameCallbacksAndResumesOnStart) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    int frames = 0;
    host.addFrameCallback([&] { ++frames; });
    // The host does not stop the loop by itself here; the callbacks tie activation to the frame
    // loop, as a game would.
    host.setDeactivateCallback([&] { host.stopFrameLoop(); });
    host.setActivateCallback([&] { host.startFrameLoop(); });
    host.step(10);
    EXPECT_EQ(frames, 10);
    host.deactivate();
    host.step(10);
    EXPECT_EQ(frames, 10);
    EXPECT_FALSE(host.frameLoopRunning());
    host.activate();
    host.step(10);
    // 10 frames from before the stop plus 9 of the 10 steps after the restart.
    EXPECT_EQ(frames, 19);  // the first period after a restart only resynchronises
}

TEST(HeadlessHost, AdvancesTheMainJugglerOncePerLogicFrame) {
    struct Counter : Animatable {
        double total = 0;
        void advanceTime(float s) override { total += s; }
    } counter;
    // Added before the host exists, so making a host must leave the main juggler's contents alone.
    Juggler::main().add(&counter);
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    host.step(60);
    Juggler::main().remove(&counter);
    // The juggler is handed seconds, not milliseconds: 60 slices of about 1/60 add up to 1. The
    // tolerance absorbs the rounding of the float slices.
    EXPECT_NEAR(counter.total, 1.0, 1e-4);
}

TEST(HeadlessHost, LoadFileDeliversOnALaterTickAndRefusesPathsOutsideTheFolder) {
    TempFolder data;
    data.write("json/lang.json", "{\"a\":1}");
    // Written beside the data folder on purpose: the file really exists, so a failed load of it
    // shows a refusal and not just a missing file.
    data.write("../outside.txt", "secret");
    HeadlessHost::Config config;
    config.stage = STAGE;
    config.dataFolder = data.path();
    HeadlessHost host(std::move(config));

    struct Result {
        std::string path;
        bool ok;
        std::string text;
    };
    std::vector<Result> results;
    // The first path is the one that must load. The doubled slash and the leading "./" name the
    // same existing file, yet are refused because of how they are spelled; the empty path and the
    // folder "json" fail as well.
    for (std::string path : {"json/lang.json", "json/missing.json", "../outside.txt", "/etc/passwd",
                             "json//lang.json", "./json/lang.json", "", "json"}) {
        // The path is captured by value, since the loop variable is gone by the time step()
        // delivers the result.
        host.loadFile(path, [&results, path](bool ok, std::vector<uint8_t> bytes) {
            results.push_back({path, ok, std::string(bytes.begin(), bytes.end())});
        });
    }
    EXPECT_TRUE(results.empty());  // never inside loadFile
    host.step();
    ASSERT_EQ(results.size(), 8u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].text, "{\"a\":1}");
    // Results arrive in the order of the requests, so index 0 is the good path. A failed load must
    // also hand over no bytes.
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_FALSE(results[i].ok) << results[i].path;
        EXPECT_TRUE(results[i].text.empty()) << results[i].path;
    }
    // The temporary folder's destructor removes only its own tree, so this sibling is deleted by
    // hand.
    fs::remove(data.path().parent_path() / "outside.txt");
}

TEST(HeadlessHost, LoadsChainedOneAfterAnotherWithinFewTicks) {
    TempFolder data;
    for (int i = 0; i < 6; ++i) {
        data.write("f" + std::to_string(i), std::to_string(i));
    }
    HeadlessHost::Config config;
    config.stage = STAGE;
    config.dataFolder = data.path();
    HeadlessHost host(std::move(config));
    std::string order;
    // A std::function so that the lambda can call itself by name. It is captured by reference and
    // must stay alive until the last load has been delivered.
    std::function<void(int)> next = [&](int i) {
        if (i == 6) {
            return;
        }
        // The index is captured by value because the call that made the request has returned
        // before its result comes.
        host.loadFile("f" + std::to_string(i), [&, i](bool ok, std::vector<uint8_t> b) {
            order += ok ? std::string(b.begin(), b.end()) : "?";
            next(i + 1);
        });
    };
    next(0);
    // One call is enough for six loads, each asked for in the callback of the one before. If loads
    // requested during delivery waited for a further step, the order would stop at "0".
    host.step();
    EXPECT_EQ(order, "012345");
}

TEST(HeadlessHost, HttpRequestsAreRecordedAndAnsweredOnTheNextTick) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    std::vector<HttpResponse> replies;
    host.httpGet("http://example.com/api/gamelinks", 5000,
                 [&](HttpResponse r) { replies.push_back(std::move(r)); });
    ASSERT_EQ(host.httpRequests().size(), 1u);
    EXPECT_EQ(host.httpRequests()[0].url, "http://example.com/api/gamelinks");
    EXPECT_EQ(host.httpRequests()[0].timeoutMs, 5000);
    // Without an installed client nothing answers by itself; the request stays open until
    // answerHttp() names its index.
    host.step();
    EXPECT_TRUE(replies.empty());
    host.answerHttp(0, {true, 200, "<x/>", ""});
    host.answerHttp(0, {true, 200, "twice", ""});  // a request is answered once
    EXPECT_TRUE(replies.empty());
    // Answering only queues the reply, and this step hands it over. One reply with the first body
    // shows that the second answer was dropped and did not replace it.
    host.step();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].body, "<x/>");
    EXPECT_TRUE(host.httpRequests()[0].answered);
}

TEST(HeadlessHost, HttpThroughARealClientArrivesOnTheMainThread) {
    // Declared before the host, so it is destroyed after it and outlives the client that talks to
    // it.
    eng::testing::LocalHttpServer server({{"/api/gamelinks", {200, "links"}}});
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    host.setHttpClient(std::make_unique<CurlHttpClient>());
    std::vector<HttpResponse> replies;
    host.httpGet(server.url("/api/gamelinks"), 5000,
                 [&](HttpResponse r) { replies.push_back(std::move(r)); });
    host.httpGet(server.url("/nope"), 5000,
                 [&](HttpResponse r) { replies.push_back(std::move(r)); });
    // Both replies may land in the queue before the first step, so wait by count, not by turns.
    for (int turn = 0; turn < 10 && replies.size() < 2; ++turn) {
        // Blocks until there is something to deliver, since real network time does not follow the
        // virtual clock. The turns are bounded so that a lost reply fails the count check below
        // instead of looping forever.
        host.waitForWork(30'000);
        host.step();
    }
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_TRUE(replies[0].ok);
    EXPECT_EQ(replies[0].body, "links");
    // The transfer itself succeeded, but a 404 still counts as not ok, with the status kept for
    // the caller.
    EXPECT_FALSE(replies[1].ok);
    EXPECT_EQ(replies[1].status, 404);
}

TEST(HeadlessHost, OpensOnlyWebAddresses) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    EXPECT_TRUE(host.openURL("https://example.com/resources/ipad"));
    EXPECT_FALSE(host.openURL("file:///etc/passwd"));
    EXPECT_FALSE(host.openURL("javascript:alert(1)"));
    // A web scheme alone is not enough: characters a shell would act on make the address refused.
    EXPECT_FALSE(host.openURL("http://example.com/$(rm -rf ~)"));
    EXPECT_EQ(host.openedUrls(), (std::vector<std::string>{"https://example.com/resources/ipad"}));
    EXPECT_EQ(host.refusedUrls().size(), 3u);
}

TEST(HeadlessHost, SoundsAreRecordedNotPlayed) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    EXPECT_TRUE(host.loadSound("music", {1, 2, 3}));
    // Empty data is refused, while three arbitrary bytes were accepted above, so loading does not
    // require playable audio.
    EXPECT_FALSE(host.loadSound("empty", {}));
    ChannelId music = host.playSound("music", 0, 1000);
    // Channel id 0 means that nothing was started, so a real channel must have another id.
    EXPECT_NE(music, 0u);
    EXPECT_EQ(host.playSound("sfxHit", 0, 0), 0u);  // never loaded
    ChannelId again = host.playSound("music", 250, 0);
    EXPECT_NE(again, music);
    host.stopChannel(music);
    // Stopping a channel twice, or one that was never handed out, is harmless and leaves no entry:
    // the stopped list below holds the id once.
    host.stopChannel(music);
    host.stopChannel(999);
    ASSERT_EQ(host.soundsPlayed().size(), 2u);
    EXPECT_EQ(host.soundsPlayed()[0].loops, 1000);
    EXPECT_EQ(host.soundsPlayed()[1].startMs, 250);
    EXPECT_EQ(host.channelsStopped(), (std::vector<ChannelId>{music}));
    EXPECT_FALSE(host.channelPlaying(music));
    EXPECT_TRUE(host.channelPlaying(again));

    // A long run empties the log; the channels after it are new ones.
    host.forgetSoundLog();
    EXPECT_TRUE(host.soundsPlayed().empty());
    EXPECT_TRUE(host.channelsStopped().empty());
    EXPECT_FALSE(host.channelPlaying(again));
    ChannelId later = host.playSound("music", 0, 0);
    // Emptying the log does not restart the numbering, so an id kept from before cannot come to
    // mean a new channel.
    EXPECT_GT(later, again);
    EXPECT_TRUE(host.channelPlaying(later));
    EXPECT_EQ(host.soundsPlayed().size(), 1u);
}

TEST(HeadlessHost, ResizeFitsTheStageToCoverTheWindowAndTellsTheGame) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    std::vector<WindowSize> sizes;
    host.setResizeCallback([&](WindowSize s) { sizes.push_back(s); });
    host.resize({960, 640});
    EXPECT_EQ(host.windowSize(), (WindowSize{960, 640}));
    ASSERT_EQ(sizes.size(), 1u);
    // The width factor is 960 / 425, about 2.26, and the height factor 640 / 320 = 2. With the
    // larger one the stage is about 723 pixels high in a window of 640, so y is about -41 and the
    // overflow is split between top and bottom.
    Rect v = host.stage().viewport();
    float f = 960.0f / 425.0f;  // the wider factor wins
    EXPECT_FLOAT_EQ(v.width, 425 * f);
    EXPECT_FLOAT_EQ(v.height, 320 * f);
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, (640 - 320 * f) / 2, 1e-3);
}

TEST(HeadlessHost, F11AndAltEnterFillTheScreenAndComeBackToTheWindow) {
    HeadlessHost::Config config;
    config.stage = STAGE;
    config.window = {850, 640};
    config.screen = {1600, 900};
    HeadlessHost host(std::move(config));
    std::vector<WindowState> states;
    std::vector<std::string> keys;
    host.setWindowStateCallback([&](const WindowState& s) { states.push_back(s); });
    host.setKeyCallback(
        [&](Key k, KeyMods m) { keys.push_back(keyName(k) + (m.alt ? "+alt" : "")); });
    EXPECT_EQ(host.windowState(), (WindowState{{850, 640}, false, 0}));

    // The number in front is the logic frame at which the key is pressed. Frame 2 fills the
    // screen, 3 goes back and 4 fills it again; the two keys at frame 5 must not switch anything.
    auto script = InputScript::parse(
        "2 key F11\n"
        "3 key alt+Enter\n"
        "4 key alt+Enter\n"
        "5 key Enter\n"
        "5 key shift+F11\n");
    ASSERT_TRUE(script.ok());
    host.playScript(std::move(script));
    host.step(2);
    // Filling the screen refits the stage to it; the window's own size is kept to come back to.
    EXPECT_EQ(host.windowSize(), (WindowSize{1600, 900}));
    EXPECT_FLOAT_EQ(host.stage().viewport().width, 1600);
    EXPECT_EQ(host.windowState(), (WindowState{{850, 640}, true, 0}));
    host.step(1);
    EXPECT_EQ(host.windowSize(), (WindowSize{850, 640}));
    EXPECT_FALSE(host.windowState().fullscreen);
    host.step(3);
    EXPECT_TRUE(host.windowState().fullscreen);
    // Only plain Enter and F11 with another modifier reach the game; the switches do not.
    EXPECT_EQ(keys, (std::vector<std::string>{"Enter", "F11"}));
    // One report per switch, at frames 2, 3 and 4.
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0].fullscreen, true);
    EXPECT_EQ(states[1].fullscreen, false);

    // A resize while the screen is filled only changes the size to come back to.
    host.resize({700, 500});
    EXPECT_EQ(host.windowSize(), (WindowSize{1600, 900}));
    EXPECT_TRUE(host.setFullscreen(false));
    EXPECT_EQ(host.windowSize(), (WindowSize{700, 500}));
    EXPECT_EQ(host.windowState(), (WindowState{{700, 500}, false, 0}));
}

TEST(HeadlessHost, RendersOnlyWhenTheStageChanged) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    host.step();
    // Kept as the base for the counts below, which are all relative to this first picture.
    int frames = host.nullRenderer().frames();
    EXPECT_EQ(frames, 1);  // the first picture
    host.step(30);
    EXPECT_EQ(host.nullRenderer().frames(), frames);  // idle: nothing drawn
    host.stage().addChild(std::make_unique<ColorRect>(10, 10));
    host.step();
    EXPECT_EQ(host.nullRenderer().frames(), frames + 1);
    EXPECT_EQ(host.nullRenderer().quadsInFrame(), 1);
    // A running game loop that changes nothing draws nothing; one that moves something draws
    // each logic frame.
    CallbackId loop = host.addFrameCallback([] {});
    host.step(5);
    EXPECT_EQ(host.nullRenderer().frames(), frames + 1);
    host.removeFrameCallback(loop);
    // The last child is the rectangle added above, which the stage owns; the pointer is good as
    // long as it stays there.
    DisplayObject* moving = host.stage().getChildAt(host.stage().numChildren() - 1);
    loop = host.addFrameCallback([moving] { moving->setX(moving->x() + 1); });
    host.step(5);
    // One draw for adding the rectangle and one for each of the five moves: frames + 1 + 5.
    EXPECT_EQ(host.nullRenderer().frames(), frames + 6);
    host.removeFrameCallback(loop);
}

TEST(HeadlessHost, ReplaysAScriptOfTouchesKeysAndTextAtTheirFrames) {
    HeadlessHost host{HeadlessHost::Config{.stage = STAGE}};
    host.resize({850, 640});  // two pixels a unit
    auto* target = host.stage().addChild(std::make_unique<ColorRect>(100, 100));
    target->setPosition(100, 100);
    std::vector<std::string> log;
    target->addTouchListener([&](TouchEvent& e) {
        // Converts to the target's own coordinates, so its position of 100,100 is subtracted.
        Point p = e.getLocation(target);
        log.push_back(std::to_string(host.frameLoop().logicFrameCount()) + " touch " +
                      std::to_string(int(e.phase())) + " " + std::to_string(int(p.x)) + "," +
                      std::to_string(int(p.y)));
    });
    host.setKeyCallback([&](Key k, KeyMods m) {
        log.push_back(std::to_string(host.frameLoop().logicFrameCount()) + " key " + keyName(k) +
                      (m.ctrl ? "+ctrl" : ""));
    });
    host.setTextCallback([&](const std::string& t) { log.push_back("text " + t); });
    host.setPasteCallback([&](const std::string& t) { log.push_back("paste " + t); });
    // Without "px" the coordinates are stage units, with it window pixels. 150,120 becomes 50,20
    // in the target; 420,440 px is 210,220 units and so 110,120. That move lies outside the 100 by
    // 100 target and still reaches it, because a touch stays with the object it began on.
    auto script = InputScript::parse(
        "3 began 150 120\n"
        "4 moved 420 440 px\n"
        "5 ended 210 220 px\n"
        "6 key ctrl+V\n"
        "6 text Zoë\n"
        "7 paste 12\n");
    ASSERT_TRUE(script.ok());
    host.playScript(std::move(script));
    host.step(10);
    EXPECT_EQ(log,
              (std::vector<std::string>{"3 touch 0 50,20", "4 touch 1 110,120", "5 touch 2 5,10",
                                        "6 key V+ctrl", "text Zoë", "paste 12"}));
    EXPECT_TRUE(host.scriptFinished());
}

TEST(HeadlessHost, CapturesAFrameToPng) {
    TempFolder out;
    HeadlessHost::Config config;
    config.stage = STAGE;
    // The capture needs real pixels, so this host draws in software.
    config.softwareRenderer = true;
    config.window = {850, 640};
    HeadlessHost host(std::move(config));
    host.setClearColor({0, 0, 255, 255});
    auto* square =
        host.stage().addChild(std::make_unique<ColorRect>(10, 10, Color{255, 0, 0, 255}));
    // At two pixels a unit the square covers pixels 10 to 30. Were the scale lost it would cover 5
    // to 15, and both of the first two pixel checks would fail.
    square->setPosition(5, 5);
    host.step();
    std::string png = (out.path() / "frame.png").string();
    ASSERT_TRUE(host.captureFrame(png));
    std::ifstream in(png, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = decodeImage(bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 850);
    EXPECT_EQ(image->height(), 640);
    EXPECT_EQ(image->pixel(20, 20), (Color{255, 0, 0, 255}));  // inside the square (x2)
    EXPECT_EQ(image->pixel(5, 5), (Color{0, 0, 255, 255}));
    EXPECT_EQ(image->pixel(400, 300), (Color{0, 0, 255, 255}));
}

TEST(HeadlessHostDrawing, AnAnimationAtTwelveFramesASecondCostsTwelveDraws) {
    HeadlessHost host(HeadlessHost::Config{.stage = STAGE});
    // A looping clip of two pictures on the main clock, 12 frames a second: 12 draws a second.
    auto picture = std::make_shared<PixelImage>(2, 2);
    auto* clip = host.stage().addChild(std::make_unique<MovieClip>(
        std::vector<std::shared_ptr<Texture>>{Texture::fromImage(picture),
                                              Texture::fromImage(picture)},
        12.0f));
    clip->play();
    Juggler::main().add(clip);
    // Takes the first picture out of the way, so the count that follows holds only the clip's own
    // changes.
    host.step(1);
    const int64_t before = host.frameLoop().renderCount();
    host.step(60);
    EXPECT_EQ(host.frameLoop().renderCount() - before, 12);

    // The same clip hidden draws nothing, though it still plays.
    clip->setVisible(false);
    // Hiding the clip is itself a change to the stage, so one step goes by before counting starts.
    host.step(1);
    const int64_t hidden = host.frameLoop().renderCount();
    host.step(60);
    EXPECT_EQ(host.frameLoop().renderCount(), hidden);
    EXPECT_TRUE(Juggler::main().contains(clip));
    // The host's stage owns the clip and destroys it at the end of the test; the juggler must not
    // keep a pointer to it.
    Juggler::main().remove(clip);
}

}  // namespace
}  // namespace eng
