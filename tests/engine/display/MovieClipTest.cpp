/*
 * Checks frame timing of movie clips and how a Juggler steps the objects on its list. A clip may
 * be advanced by a juggler or directly by hand; either way time is turned into frames, with what
 * is left over carried into the next step. The last test changes a juggler's list from inside an
 * advance.
 */
#include <gtest/gtest.h>

#include "engine/display/MovieClip.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

// Each texture is one unit wider than the one before, so a clip that resized itself with its
// frames would be noticed.
std::vector<std::shared_ptr<Texture>> frames(int n) {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Texture::fromImage(testart::solid(4 + i, 4, {})));
    return out;
}

TEST(MovieClip, StepsAtTwelveFramesASecondOnAJuggler) {
    auto f = frames(4);
    MovieClip clip(f);
    EXPECT_FLOAT_EQ(clip.fps(), 12);
    Juggler clock;
    clock.add(&clip);
    const float frame = 1.0f / 12;
    EXPECT_EQ(clip.currentFrame(), 0);
    clock.advanceTime(frame * 0.5f);
    EXPECT_EQ(clip.currentFrame(), 0);
    // Half a frame and 0.6 make 1.1 frames. The spare 0.1 keeps the later steps clear of frame
    // boundaries: 3.1 is frame 3, and 4.1 wraps to frame 0.
    clock.advanceTime(frame * 0.6f);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(clip.texture(), f[1]);
    clock.advanceTime(frame * 2);
    EXPECT_EQ(clip.currentFrame(), 3);
    // Looping by default: back to the start.
    clock.advanceTime(frame);
    EXPECT_EQ(clip.currentFrame(), 0);
    // Keeps the size of the first frame.
    EXPECT_FLOAT_EQ(clip.width(), 4);
}

TEST(MovieClip, ALastFrameOfOneSecondThenCompletesOnce) {
    MovieClip clip(frames(3));
    clip.setLoop(false);
    clip.setFrameDuration(2, 1.0f);
    // Two frames of 1/12 s and a last one of 1 s, about 1.167 s.
    EXPECT_NEAR(clip.totalTime(), 2.0f / 12 + 1, 1e-5);
    int completions = 0;
    clip.setCompleteCallback([&] { ++completions; });
    Juggler clock;
    clock.add(&clip);
    for (int i = 0; i < 2; ++i)
        clock.advanceTime(1.0f / 12);
    EXPECT_EQ(clip.currentFrame(), 2);
    clock.advanceTime(0.5f);
    EXPECT_FALSE(clip.isComplete());
    EXPECT_EQ(completions, 0);
    // 0.5 + 0.6 passes the one second of the last frame, so the clip ends and stays on that frame.
    clock.advanceTime(0.6f);
    EXPECT_TRUE(clip.isComplete());
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(clip.currentFrame(), 2);
    EXPECT_EQ(completions, 1);
    clock.advanceTime(5);
    EXPECT_EQ(completions, 1);
    // Playing again starts over.
    clip.play();
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_TRUE(clip.isPlaying());
}

TEST(MovieClip, SteppedByHandPausedAndStopped) {
    MovieClip clip(frames(5), 10);
    clip.setCurrentFrame(3);
    EXPECT_EQ(clip.currentFrame(), 3);
    // Past the end, so it is clamped to the last frame, 4.
    clip.setCurrentFrame(42);
    EXPECT_EQ(clip.currentFrame(), 4);
    clip.pause();
    clip.advanceTime(1);
    EXPECT_EQ(clip.currentFrame(), 4);
    clip.play();
    clip.advanceTime(0.1f);
    EXPECT_EQ(clip.currentFrame(), 0);
    // A long step passes several frames at once.
    clip.advanceTime(0.35f);
    EXPECT_EQ(clip.currentFrame(), 3);
    clip.stop();
    EXPECT_EQ(clip.currentFrame(), 0);
    EXPECT_FALSE(clip.isPlaying());
    MovieClip empty({});
    empty.advanceTime(1);  // nothing to show, nothing breaks
    EXPECT_EQ(empty.numFrames(), 0);
}

// Counts its steps and can run a hook inside one, which lets a test alter the juggler in the
// middle of an advance.
struct Probe : Animatable {
    std::function<void(float)> onAdvance;
    int calls = 0;
    void advanceTime(float s) override {
        ++calls;
        if (onAdvance)
            onAdvance(s);
    }
};

TEST(Juggler, AddingRemovingAndDestroyingDuringAnAdvanceIsSafe) {
    Juggler clock;
    Probe a, b, added;
    auto doomed = std::make_unique<Probe>();
    // Runs first, as a was added first, so b and doomed are still waiting their turn when they go.
    a.onAdvance = [&](float) {
        clock.remove(&b);
        clock.add(&added);
        doomed.reset();  // destroyed while the juggler walks its list
    };
    clock.add(&a);
    clock.add(&b);
    clock.add(doomed.get());
    clock.add(&a);  // only once
    EXPECT_EQ(clock.size(), 3);
    clock.advanceTime(0.1f);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 0);
    EXPECT_EQ(added.calls, 0);  // joins from the next advance
    // What remains is a and added; b was removed and doomed left the list by being destroyed.
    EXPECT_EQ(clock.size(), 2);
    a.onAdvance = nullptr;
    clock.advanceTime(0.1f);
    EXPECT_EQ(added.calls, 1);
    EXPECT_NEAR(clock.elapsedTime(), 0.2, 1e-6);

    // Moving to another juggler leaves the first.
    Juggler other;
    // An object belongs to one juggler at a time, so adding it here takes it off clock.
    other.add(&a);
    EXPECT_FALSE(clock.contains(&a));
    EXPECT_TRUE(other.contains(&a));
    EXPECT_EQ(a.juggler(), &other);
    EXPECT_EQ(&Juggler::main(), &Juggler::main());
}

}  // namespace
