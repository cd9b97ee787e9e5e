/*
 * Drives an SdlHost from outside, by queued SDL events, stage changes, sounds and tasks, and
 * checks what comes back: pixels, callbacks in order, window state and channel numbers. The
 * fixture makes a fresh host for its tests, while those that need another window, screen or data
 * folder build their own. Input goes onto SDL's queue first and has no effect until a later pump
 * takes it off, so a test pushes, pumps once and then compares its log.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/display/ColorRect.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace eng {
namespace {

// The stage these tests make their hosts with.
constexpr StageSize STAGE{425, 320};

// These run with SDL's dummy video and audio drivers (see TestEnvironment.cpp), so no display or
// sound card is needed.
class SdlHostTest : public ::testing::Test {
  protected:
    // The window is exactly twice the stage (850 x 640 for 425 x 320), so one stage unit is two
    // window pixels; the pixel and mouse positions in the tests count on this. A failed assertion
    // here keeps the test body from running without a working host.
    void SetUp() override {
        SdlHost::Config config;
        config.stage = STAGE;
        config.window = {850, 640};
        config.parameters = StartParameters({"--istest=1"});
        host = std::make_unique<SdlHost>(std::move(config));
        ASSERT_TRUE(host->valid()) << SDL_GetError();
    }
    void TearDown() override { host.reset(); }

    // SDL copies the event into its queue, so a caller may change and push the same one again. A
    // failed assertion leaves only this helper, not the test that called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    std::unique_ptr<SdlHost> host;
};

// A mono 16-bit WAV of `frames` samples.
std::vector<uint8_t> wav(int frames) {
    // WAV numbers are little-endian, so the low byte goes first: 22050 (0x5622) is written as 22
    // 56 00 00 in hex.
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int i = 0; i < 4; ++i) {
            v.push_back(uint8_t(x >> (8 * i)));
        }
    };
    auto u16 = [](std::vector<uint8_t>& v, uint16_t x) {
        v.push_back(uint8_t(x));
        v.push_back(uint8_t(x >> 8));
    };
    std::vector<uint8_t> v{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the 8 bytes up to and including itself: 100 frames make a file of
    // 244 bytes and a size of 236.
    u32(v, 36 + frames * 2);
    for (char c : std::string("WAVEfmt ")) {
        v.push_back(uint8_t(c));
    }
    // The format chunk has 16 bytes: PCM, one channel, the sample rate, bytes per second (22050 *
    // 2 = 44100), bytes per frame and bits per sample. These depend on each other, so a change to
    // one needs the others changed too.
    u32(v, 16);
    u16(v, 1);
    u16(v, 1);
    u32(v, 22050);
    u32(v, 44100);
    u16(v, 2);
    u16(v, 16);
    for (char c : std::string("data")) {
        v.push_back(uint8_t(c));
    }
    u32(v, frames * 2);
    for (int i = 0; i < frames; ++i) {
        // A sawtooth from 0 to 14700 that starts again every 50 samples, which is 441 Hz at this
        // rate.
        u16(v, uint16_t((i % 50) * 300));
    }
    return v;
}

TEST_F(SdlHostTest, OpensAWindowAndRendersTheStage) {
    // Set before the pump, because readPixels further down wants the frame that the pump draws.
    host->sdlRenderer()->setKeepFrames(true);
    host->setClearColor({0, 0, 255, 255});
    auto* square =
        host->stage().addChild(std::make_unique<ColorRect>(10, 10, Color{255, 0, 0, 255}));
    square->setPosition(5, 5);
    EXPECT_EQ(host->windowSize(), (WindowSize{850, 640}));
    ASSERT_TRUE(host->pump(false));

    PixelImage frame;
    ASSERT_TRUE(host->sdlRenderer()->readPixels(frame));
    EXPECT_EQ(frame.width(), 850);
    // The square covers 5 to 15 stage units, so pixels 10 to 30: the first point lies in its
    // middle, the second far outside on the clear colour.
    EXPECT_EQ(frame.pixel(20, 20), (Color{255, 0, 0, 255}));
    EXPECT_EQ(frame.pixel(400, 300), (Color{0, 0, 255, 255}));
    EXPECT_FALSE(host->stage().needsRender());
}

// Making the renderer (a GL context) takes long: it waits for the first frame to draw or the
// first picture to upload, so that what the program starts before (pictures decoding on the
// workers) runs meanwhile. Asking whether a frame is due does not make it.
TEST_F(SdlHostTest, TheRendererIsMadeForTheFirstFrameOrTheFirstUpload) {
    EXPECT_FALSE(host->rendererMade());
    EXPECT_TRUE(host->stage().needsRender());
    // No idle time is left while a frame is due.
    EXPECT_EQ(host->frameLoop().idleMs(), 0.0);
    EXPECT_FALSE(host->rendererMade());
    ASSERT_TRUE(host->pump(false));
    EXPECT_TRUE(host->rendererMade());
    EXPECT_FALSE(host->stage().needsRender());
    EXPECT_EQ(host->windowSize(), (WindowSize{850, 640}));

    // This second host is never pumped, so only the upload can have made its renderer.
    SdlHost::Config config;
    config.stage = STAGE;
    config.window = {200, 100};
    SdlHost uploading(std::move(config));
    ASSERT_TRUE(uploading.valid());
    EXPECT_FALSE(uploading.rendererMade());
    PixelImage picture(4, 4);
    EXPECT_TRUE(uploading.uploadPicture(picture));
    EXPECT_TRUE(uploading.rendererMade());
}

TEST_F(SdlHostTest, WindowEventsBecomeTouchesTextAndActivation) {
    auto* target = host->stage().addChild(std::make_unique<ColorRect>(100, 100));
    std::vector<std::string> log;
    // The phase is logged as its number: the expected log has 0 for the press and 2 for the
    // release.
    target->addTouchListener([&](TouchEvent& e) {
        Point p = e.getLocation(target);
        log.push_back("touch " + std::to_string(int(e.phase())) + " " + std::to_string(int(p.x)));
    });
    host->setTextCallback([&](const std::string& t) { log.push_back("text " + t); });
    host->setKeyCallback([&](Key k, KeyMods) { log.push_back("key " + keyName(k)); });
    host->setDeactivateCallback([&] { log.push_back("deactivate"); });
    host->setActivateCallback([&] { log.push_back("activate"); });

    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 60;  // 850 px for 425 units: 30 units
    down.button.y = 60;
    push(down);
    // The copy keeps the button and position, so the release lands on the same spot and logs 30 as
    // well.
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Zoë");
    push(text);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    push(key);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    // One pump must hand on everything queued, in the order it was pushed.
    host->pump(false);
    EXPECT_EQ(log, (std::vector<std::string>{"touch 0 30", "touch 2 30", "text Zoë",
                                             "key Backspace", "deactivate", "activate"}));
}

TEST_F(SdlHostTest, HeldKeysRepeatOnlyForEditingAndAimingAndF11SwitchesFullscreen) {
    std::vector<std::string> log;
    host->setKeyCallback([&](Key k, KeyMods) { log.push_back(keyName(k)); });
    std::vector<WindowState> states;
    host->setWindowStateCallback([&](const WindowState& s) { states.push_back(s); });
    // Queues a key press only; a repeat is what SDL sends while a key is held down.
    auto key = [&](SDL_Keycode code, bool repeat, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    };
    key(SDLK_LEFT, false);
    key(SDLK_LEFT, true);
    key(SDLK_SPACE, false);
    key(SDLK_SPACE, true);  // a held Space throws once
    key(SDLK_F11, false);
    key(SDLK_F11, true);     // a held F11 switches once
    key(SDLK_RETURN, true);  // and a held Enter presses once
    host->pump(false);
    // Left comes twice since its repeat counts, Space once. F11 and the held Enter must not reach
    // the key callback at all.
    EXPECT_EQ(log, (std::vector<std::string>{"Left", "Left", "Space"}));
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0].fullscreen);
    EXPECT_NE(SDL_GetWindowFlags(host->sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    EXPECT_EQ(states[0].windowed, (WindowSize{850, 640}));  // the size to come back to
    // Alt+Enter leaves fullscreen and is used up by that: the log keeps its three entries.
    key(SDLK_RETURN, false, KMOD_LALT);
    host->pump(false);
    EXPECT_FALSE(host->windowState().fullscreen);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so zero rules out both kinds of fullscreen.
    EXPECT_EQ(SDL_GetWindowFlags(host->sdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_EQ(log.size(), 3u);
}

TEST(SdlHostWindow, OpensWithinTheScreenNoSmallerThanTheMinimumAndSavesInTheUsersDataFolder) {
    SdlHost::Config config;
    config.stage = STAGE;
    // Too wide for the screen and lower than the minimum, so one window tests both limits.
    config.window = {20000, 100};
    config.minimum = {640, 480};
    config.display = 7;  // not there: the first display
    SdlHost host(std::move(config));
    ASSERT_TRUE(host.valid()) << SDL_GetError();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int w = 0, h = 0;
    SDL_GetWindowSize(host.sdlWindow(), &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_GE(h, 480);
    SDL_GetWindowMinimumSize(host.sdlWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(host.windowState().display, 0);

    // Saves follow the XDG base directories.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the text that getenv pointed to.
    std::string kept = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/shardmine-xdg-test", 1);
    std::string folder = SdlHost::saveFolder(StartParameters(), "ShardMine", "shardmine").string();
    // Put back before the check. A variable that was not set is removed again, since set but empty
    // is a different state.
    old ? setenv("XDG_DATA_HOME", kept.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(folder.rfind("/tmp/shardmine-xdg-test/", 0), 0u) << folder;
    std::filesystem::remove_all("/tmp/shardmine-xdg-test");
}

TEST_F(SdlHostTest, ResultsFromOtherThreadsWakeTheLoopAndRunOnTheMainThread) {
    // ranOn starts as the id of no thread, so a task that never runs fails the comparison too.
    std::thread::id mainId = std::this_thread::get_id(), ranOn;
    std::thread worker(
        [&] { host->frameLoop().tasks()->post([&] { ranOn = std::this_thread::get_id(); }); });
    // The post is complete before the loop begins to wait, so a wake-up that comes early must not
    // be lost.
    worker.join();
    // Nothing animates, yet the wait returns because the post woke it.
    host->pump(true);
    EXPECT_EQ(ranOn, mainId);
}

TEST_F(SdlHostTest, SoundsPlayFromAPositionAndStopWithoutADeviceToo) {
    EXPECT_TRUE(host->loadSound("sfxHit", wav(22050)));
    // With an audio device these four bytes must be refused; without one either answer will do.
    EXPECT_FALSE(host->loadSound("broken", {1, 2, 3, 4}) && host->hasAudio());
    ChannelId a = host->playSound("sfxHit", 0, 0);
    ChannelId b = host->playSound("sfxHit", 500, 2);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    // Zero is the number for nothing playing, which is why the channels above must differ from it.
    EXPECT_EQ(host->playSound("missing", 0, 0), 0u);
    host->stopChannel(a);
    // Stopping a channel twice, or one that never existed, must do no harm.
    host->stopChannel(a);
    host->stopChannel(12345);
    host->stopChannel(b);
}

// A sound decoded ahead on a worker is the one its load in turn takes (not decoded again from
// the bytes given there); a file that does not decode still fails, and without the file the
// bytes of the load are decoded.
TEST(SdlHostSounds, ASoundDecodedAheadIsTakenByItsLoad) {
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("shardmine-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "sound");
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((folder / name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("sound/hit.wav", wav(2205));
    write("sound/broken.wav", {1, 2, 3, 4});
    {
        SdlHost::Config config;
        config.stage = STAGE;
        config.window = {200, 100};
        config.dataFolder = folder;
        SdlHost host(std::move(config));
        ASSERT_TRUE(host.valid());
        host.decodeSoundAhead("sound/hit.wav", "sfxHit");
        host.decodeSoundAhead("sound/broken.wav", "broken");
        host.decodeSoundAhead("sound/missing.wav", "missing");
        EXPECT_TRUE(host.hasAudio());  // the dummy driver's device
        // These three bytes are no sound, so the load can succeed only with what was decoded ahead
        // from the file.
        EXPECT_TRUE(host.loadSound("sfxHit", {9, 9, 9}));
        EXPECT_NE(host.playSound("sfxHit", 0, 0), 0u);
        EXPECT_FALSE(host.loadSound("broken", {1, 2, 3, 4}));
        EXPECT_TRUE(host.loadSound("missing", wav(100)));
        EXPECT_NE(host.playSound("missing", 0, 0), 0u);
    }
    // The host went out of scope with the block above, so it is gone before its data folder is
    // deleted.
    std::filesystem::remove_all(folder);
}

TEST_F(SdlHostTest, RefusesNonWebAddressesAndReadsStartParameters) {
    EXPECT_FALSE(host->openURL("file:///etc/passwd"));
    EXPECT_FALSE(host->openURL("javascript:alert(1)"));
    // A web scheme alone is not enough: the backquotes must get this address refused.
    EXPECT_FALSE(host->openURL("http://x/`reboot`"));
    EXPECT_EQ(host->startParameter("istest"), "1");
    // An unknown parameter gives no value, which callers can tell from an empty one.
    EXPECT_EQ(host->startParameter("nope"), std::nullopt);
    EXPECT_EQ(
        SdlHost::saveFolder(StartParameters({"--save-dir=/tmp/sm"}), "ShardMine", "shardmine"),
        "/tmp/sm");
    EXPECT_FALSE(SdlHost::saveFolder(StartParameters(), "ShardMine", "shardmine").empty());
    for (const std::string& tag : host->preferredLanguages()) {
        EXPECT_FALSE(tag.empty());
    }
}

}  // namespace
}  // namespace eng
