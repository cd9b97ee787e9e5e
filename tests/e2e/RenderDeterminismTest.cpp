// Drawing never changes the game: the same input script played with a frame drawn only at the
// end, with an extra frame drawn outside the loop (as a page or a screenshot does), and with a
// frame drawn after every logic frame gives the same picture and the same game at the end, for
// the desktop and the web build alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Main.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Random.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/GameModel.h"

namespace {

constexpr int FRAMES = 2000;
constexpr int EXTRA_DRAW_AT = 1400;

enum class Draws { AtEndOnly, ExtraAt1400, EveryFrame };

struct Outcome {
    eng::PixelImage frame;
    eng::PixelImage frame1400;  // drawn only where the run draws that frame
    int status = 0;
    double score = 0;
    std::string question;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// From the entry screen to mission 1 (the web page's own script for the web build), then on to
// FRAMES.
Outcome play(bool webBuild, Draws draws) {
    eng::StartParameters parameters;
    parameters.set("seed", "7");
    parameters.set("istest", "1");
    eng::HeadlessHost::Config config;
    config.stage = Settings::stageSize;
    config.dataFolder = SHARDMINE_ASSETS_DIR;
    config.parameters = parameters;
    config.window = {480, 320};
    eng::HeadlessHost host(std::move(config));
    Main main(host, SHARDMINE_ASSETS_DIR, webBuild);
    eng::InputScript script = eng::InputScript::parse(readFile(
        webBuild ? std::string(SHARDMINE_SOURCE_DIR) + "/tests/web/fixtures/to-mission-1-ld.txt"
                 : std::string(SHARDMINE_FIXTURES_DIR) + "/scripts/to-mission-1-desktop-ld.txt"));
    EXPECT_TRUE(script.ok()) << script.error;
    host.playScript(std::move(script));
    Outcome out;
    for (int frame = 1; frame <= FRAMES; ++frame) {
        host.step(1);
        if (draws == Draws::EveryFrame || (draws == Draws::ExtraAt1400 && frame == EXTRA_DRAW_AT)) {
            eng::PixelImage drawn = host.renderFrame();
            if (frame == EXTRA_DRAW_AT) {
                out.frame1400 = std::move(drawn);
            }
        }
    }
    out.frame = host.renderFrame();
    const GameModel& game = GameModel::model();
    out.status = int(game.status());
    out.score = game.score();
    out.question = game.question().display;
    return out;
}

int maxDifference(const eng::PixelImage& a, const eng::PixelImage& b) {
    if (a.width() != b.width() || a.height() != b.height() || !a.hasPixels()) {
        return 256;
    }
    int most = 0;
    for (size_t i = 0; i < a.bytes().size(); ++i) {
        most = std::max(most, std::abs(int(a.bytes()[i]) - int(b.bytes()[i])));
    }
    return most;
}

class RenderDeterminismTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
            GTEST_SKIP() << "the data folder has not been built";
        }
    }
};

TEST_P(RenderDeterminismTest, DrawingOutsideTheLoopChangesNothing) {
    const bool web = GetParam();
    const Outcome reference = play(web, Draws::AtEndOnly);
    ASSERT_FALSE(reference.question.empty()) << "the script reaches a mission";
    std::optional<eng::PixelImage> first1400;
    for (Draws draws : {Draws::ExtraAt1400, Draws::EveryFrame}) {
        SCOPED_TRACE(draws == Draws::ExtraAt1400 ? "an extra frame at 1400" : "every frame");
        const Outcome other = play(web, draws);
        EXPECT_EQ(other.status, reference.status);
        EXPECT_EQ(other.score, reference.score);
        EXPECT_EQ(other.question, reference.question);
        EXPECT_EQ(maxDifference(other.frame, reference.frame), 0);
        // Frame 1400 shows the mission's opening banner, whose message is an effect's draw:
        // the seed repeats it too.
        if (first1400) {
            EXPECT_EQ(maxDifference(other.frame1400, *first1400), 0);
        } else {
            first1400 = other.frame1400;
        }
    }
}

// The seed of a run seeds both random streams: what the game depends on and the effects.
TEST(RunSeedTest, ASeedRepeatsTheEffectsToo) {
    auto firstEffects = [] {
        eng::HeadlessHost::Config config;
        config.stage = Settings::stageSize;
        config.parameters.set("seed", "7");
        eng::HeadlessHost host(std::move(config));
        Main main(host, "", false);
        return std::pair{eng::uniform(), eng::effectUniform()};
    };
    const auto first = firstEffects();
    eng::effectUniform();  // moves the effects on, as an earlier run in the process would
    EXPECT_EQ(firstEffects(), first);
}

INSTANTIATE_TEST_SUITE_P(DesktopAndWeb, RenderDeterminismTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Web" : "Desktop"; });

}  // namespace
