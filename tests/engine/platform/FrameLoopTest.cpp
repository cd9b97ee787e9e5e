#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FrameLoop.h"

namespace eng {
namespace {

// Ticks the loop at `hz` for `seconds` of simulated time.
void tickAt(FrameLoop& loop, double hz, double seconds, double startMs = 0) {
    int ticks = int(hz * seconds + 0.5);
    for (int i = 1; i <= ticks; ++i) {
        loop.tick(startMs + i * 1000.0 / hz);
    }
}

struct RateCase {
    double hz;
};
class FrameLoopRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameLoopRate, RunsSixtyLogicFramesPerSecondWhateverTheTickRate) {
    FrameLoop loop;
    int frames = 0;
    double animated = 0;
    loop.addFrameCallback([&] { ++frames; });
    loop.setHooks({.advanceAnimation = [&](double s) { animated += s; }});
    tickAt(loop, GetParam().hz, 2.0);
    EXPECT_EQ(frames, 120);
    EXPECT_NEAR(animated, 2.0, 1e-9);
    EXPECT_EQ(loop.logicFrameCount(), 120);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameLoopRate,
                         ::testing::Values(RateCase{144}, RateCase{120}, RateCase{60}, RateCase{50},
                                           RateCase{30}, RateCase{24}));

TEST(FrameLoop, CatchUpAfterAStallIsCapped) {
    FrameLoop loop;
    loop.tick(10'000);
    EXPECT_EQ(loop.logicFrameCount(), FrameLoop::MAX_FRAMES_PER_TICK);
    // The dropped time is not made up later: the next period gives one frame.
    loop.tick(10'000 + FrameLoop::FRAME_MS);
    EXPECT_EQ(loop.logicFrameCount(), FrameLoop::MAX_FRAMES_PER_TICK + 1);
}

TEST(FrameLoop, RendersOnlyWhenThePictureChanged) {
    FrameLoop loop;
    bool dirty = false, animating = false;
    int frames = 0;
    loop.setHooks({.advanceAnimation = [&](double) { ++frames; },
                   .isAnimating = [&] { return animating; },
                   .needsRender = [&] { return dirty; },
                   .render = [&] { dirty = false; }});
    tickAt(loop, 60, 1);
    EXPECT_EQ(loop.renderCount(), 0);
    EXPECT_EQ(loop.idleMs(), std::nullopt);

    dirty = true;
    EXPECT_EQ(loop.idleMs(), 0.0);
    loop.tick(1000 + FrameLoop::FRAME_MS);
    EXPECT_EQ(loop.renderCount(), 1);

    // An animation keeps the loop at its pace but draws nothing until it changes the picture;
    // a frame callback alone does the same.
    animating = true;
    CallbackId id = loop.addFrameCallback([] {});
    EXPECT_EQ(loop.idleMs(), 0.0);
    tickAt(loop, 144, 1, 1000 + FrameLoop::FRAME_MS);
    EXPECT_EQ(loop.logicFrameCount(), 121);
    EXPECT_EQ(loop.renderCount(), 1);
    loop.removeFrameCallback(id);

    // A 12-a-second animation changes every fifth logic frame: 12 draws a second, at any
    // display rate.
    loop.setHooks({.advanceAnimation = [&](double) { dirty = dirty || ++frames % 5 == 0; },
                   .isAnimating = [&] { return animating; },
                   .needsRender = [&] { return dirty; },
                   .render = [&] { dirty = false; }});
    frames = 0;
    tickAt(loop, 144, 1, 2000 + FrameLoop::FRAME_MS);
    EXPECT_EQ(loop.renderCount(), 1 + 12);
}

TEST(FrameLoop, StoppedLoopRunsNoFrameAndDrawsNothingButTimersStillFire) {
    FrameLoop loop;
    int frames = 0, renders = 0, fired = 0;
    loop.addFrameCallback([&] { ++frames; });
    loop.setHooks({.needsRender = [] { return true; }, .render = [&] { ++renders; }});
    loop.stop();
    loop.setTimeout(100, [&] { ++fired; });
    tickAt(loop, 60, 1);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(fired, 1);

    // After a restart the time spent stopped is not made up with a burst of frames.
    loop.start();
    loop.tick(1000);
    EXPECT_EQ(frames, 0);
    loop.tick(1000 + FrameLoop::FRAME_MS);
    EXPECT_EQ(frames, 1);
}

TEST(FrameLoop, StopFromAFrameCallbackEndsTheTick) {
    FrameLoop loop;
    int frames = 0;
    loop.addFrameCallback([&] {
        ++frames;
        loop.stop();
    });
    loop.tick(5 * FrameLoop::FRAME_MS);
    EXPECT_EQ(frames, 1);
}

TEST(FrameLoop, CallbacksAddedOrRemovedDuringAFrameTakeEffectSafely) {
    FrameLoop loop;
    std::vector<std::string> log;
    CallbackId second = 0, third = 0;
    loop.addFrameCallback([&] {
        log.push_back("first");
        if (loop.logicFrameCount() == 1) {
            loop.removeFrameCallback(second);  // removed later in this very frame
            third = loop.addFrameCallback([&] { log.push_back("third"); });
        }
    });
    second = loop.addFrameCallback([&] { log.push_back("second"); });
    loop.tick(FrameLoop::FRAME_MS);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    loop.tick(2 * FrameLoop::FRAME_MS);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "third"}));

    // A callback that removes itself is not called again.
    int selfCalls = 0;
    CallbackId self = 0;
    self = loop.addFrameCallback([&] {
        ++selfCalls;
        loop.removeFrameCallback(self);
    });
    loop.tick(4 * FrameLoop::FRAME_MS);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(loop.frameCallbackCount(), 2u);
}

TEST(FrameLoop, TimersFireDuringTheLogicFrameThatReachesThemOnTheFrameClock) {
    FrameLoop loop;
    std::vector<std::pair<std::string, double>> log;
    loop.setTimeout(3000, [&] { log.push_back({"banner", loop.nowMs()}); });
    loop.setTimeout(70, [&] {
        log.push_back({"prepare", loop.nowMs()});
        // A timer set inside a timer counts from the frame's time.
        loop.setTimeout(70, [&] { log.push_back({"nested", loop.nowMs()}); });
    });
    for (int i = 1; i <= 200; ++i) {
        loop.tick(i * FrameLoop::FRAME_MS);
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].first, "prepare");
    EXPECT_NEAR(log[0].second, 5 * FrameLoop::FRAME_MS, 1e-9);  // first frame at or after 70
    EXPECT_EQ(log[1].first, "nested");
    EXPECT_NEAR(log[1].second, 10 * FrameLoop::FRAME_MS, 1e-9);  // 83.3 + 70 = 153.3
    EXPECT_EQ(log[2].first, "banner");
    EXPECT_NEAR(log[2].second, 3000, 1e-6);  // exactly on frame 180, not one later
}

TEST(FrameLoop, TasksRunAtTheStartOfTheNextTickNotWhenPosted) {
    FrameLoop loop;
    int ran = 0;
    loop.tasks()->post([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(loop.idleMs(), 0.0);
    loop.tick(1);
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace eng
