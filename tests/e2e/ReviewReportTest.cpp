// The teacher's report from the review screen, saved beside the records of a save folder deep
// in a network home: the line that says where fits between the list and the buttons, the
// folder shortened from the front, the file's name kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "controller/UiScreensController.h"
#include "engine/display/Stage.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/ui/ReviewScreen.h"

namespace {

namespace fs = std::filesystem;

TEST(ReviewReport, ALongFolderIsShortenedFromTheFrontAndTheLineStaysAboveTheButtons) {
    if (!fs::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
        GTEST_SKIP() << "the data folder has not been built";
    }
    testsupport::TempFolder temp;
    for (const bool deep : {false, true}) {
        SCOPED_TRACE(deep ? "deep folder" : "short folder");
        fs::path saves = temp.path() / (deep ? "deep" : "s");
        for (int i = 0; deep && i < 20; ++i) {
            saves /= "the-school-network-home-folder-of-class-" + std::to_string(i);
        }
        saves /= "saves";
        fs::create_directories(saves);
        testsupport::writeFile(saves / "game_progress.json",
                               R"({"Kim": {"displayName": "Kim", "subGames": [)"
                               R"({"subgameId": 7, "levels": [2], "scores": [], "stars": [],)"
                               R"( "difficulty": 1}]}})");
        e2e::GameSession game{{.saveFolder = saves}};
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(PlayerModel::model().loadUserData("Kim"));
        PlayerModel::model().setSubgame(0);
        UiScreensController::instance()->review();
        game.step(30);
        ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::REVIEW);
        auto& review = *dynamic_cast<ReviewScreen*>(
            UiScreensController::instance()->getView(ScreensModel::REVIEW));
        e2e::Pupil pupil(game);
        ASSERT_TRUE(pupil.tap(review.reportButton())) << pupil.lastError;
        game.step(5);
        ASSERT_TRUE(fs::exists(saves / "shardmine-report.csv"));

        const std::string shown = review.reportLabel().text();
        const std::string full = (saves / "shardmine-report.csv").string();
        EXPECT_TRUE(shown.ends_with("/shardmine-report.csv")) << shown;
        // A short folder is shown whole; a deep one from "..." on, its last folder kept.
        EXPECT_EQ(shown.find(full) != std::string::npos, !deep) << shown;
        EXPECT_EQ(shown.find("...") != std::string::npos, deep) << shown;
        EXPECT_NE(shown.find(saves.filename().string()), std::string::npos) << shown;
        eng::Stage& stage = game.host().stage();
        const eng::Rect line = review.reportLabel().getBounds(&stage);
        const eng::Rect button = review.reportButton().getBounds(&stage);
        const eng::Rect list = review.listPlate().getBounds(&stage);
        EXPECT_LE(line.y + line.height, button.y) << "the line runs under the buttons";
        EXPECT_GE(line.y, list.y + list.height) << "the line covers the list";
        // For a person to look at: build/.../screens/review_report_*.png.
        fs::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
        EXPECT_TRUE(game.host().captureFrame(std::string(SHARDMINE_BINARY_DIR) +
                                             "/screens/review_report_" + (deep ? "deep" : "short") +
                                             "_folder.png"));
    }
}

}  // namespace
