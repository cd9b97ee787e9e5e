#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace e2e {

// A window size that picks one picture set.
struct WindowCase {
    const char* name;
    eng::WindowSize window;
};

// The small and the large set, the two a screen is looked at in.
inline auto smallAndLargeSets() {
    return ::testing::Values(WindowCase{"ld", {480, 320}}, WindowCase{"hd", {1334, 750}});
}
inline std::string windowCaseName(const ::testing::TestParamInfo<WindowCase>& info) {
    return info.param.name;
}

// The whole game on the headless host at one window case, started on a seeded stream, with a
// pupil to drive it; pictures go to build/.../screens/<prefix>_<set>_<name>.png.
class WindowedGameTest : public ::testing::TestWithParam<WindowCase> {
  protected:
    WindowedGameTest(std::string prefix, uint64_t seed) : _prefix(std::move(prefix)), _seed(seed) {}

    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
        eng::seedUniform(_seed);
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
    }

    void picture(const std::string& name) {
        const std::string folder = std::string(SHARDMINE_BINARY_DIR) + "/screens";
        std::filesystem::create_directories(folder);
        game.host().captureFrame(folder + "/" + _prefix + "_" + GetParam().name + "_" + name +
                                 ".png");
    }

    testsupport::TempFolder saves;
    GameSession game{{.saveFolder = saves.path() / "saves", .window = GetParam().window}};
    Pupil pupil{game};

  private:
    std::string _prefix;
    uint64_t _seed;
};

}  // namespace e2e
