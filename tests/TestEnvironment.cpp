// Settings every test process needs, whether ctest or a developer starts the binary.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "ProgramRun.h"
#include "engine/platform/Random.h"

namespace {

// SDL tests run without a display or a sound card.
const bool sdlDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

// Leaks inside system libraries that we do not own (SDL drivers, fontconfig, glib, X11, D-Bus).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libglib\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}

// Every test starts a fresh run of the program and ends it, so no test sees what another left
// behind, in any order. A test that starts the program (Main) makes its own run, which stands
// in front of this one until it goes.
namespace {

class FreshRunPerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { _run = std::make_unique<ProgramRun>(); }
    void OnTestEnd(const ::testing::TestInfo&) override {
        _run.reset();
        // The random streams are the engine's, not the run's: back to their own generators.
        eng::setUniformSource({});
        eng::setEffectSource({});
    }
    std::unique_ptr<ProgramRun> _run;
};

const bool freshRuns = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRunPerTest);
    return true;
}();

}  // namespace
