// The desktop conventions of the entry: the command line, where the data folder is found, and
// the window that is remembered between runs.
#include <gtest/gtest.h>

#include "Main.h"
#include "ProgramRun.h"
#include "Runners.h"
#include "engine/display/Juggler.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/WindowStateModel.h"

TEST(LaunchOptionsTest, EveryOptionIsListedByHelpAndAcceptedAsListed) {
    std::string usage = usageText("shardmine");
    for (const LaunchOptionInfo& o : launchOptionList()) {
        EXPECT_NE(usage.find(std::string(o.name) + (*o.value ? std::string(" ") + o.value : "")),
                  std::string::npos)
            << o.name;
        std::vector<std::string> args;
        if (o.headlessOnly) {
            args.push_back("--headless");
        }
        if (std::string(o.name) == "--out") {
            args.push_back("--report");  // where the report goes
        }
        args.push_back(o.name);
        if (*o.value) {
            args.push_back(o.sample);
        }
        LaunchParse p = parseLaunchOptions(args);
        EXPECT_TRUE(p.options) << o.name << ": " << p.error;
    }
    // Every option the parser knows is in the list: a name outside it is refused.
    EXPECT_FALSE(parseLaunchOptions({"--fulscreen"}).options);
    EXPECT_TRUE(parseLaunchOptions({"--windowed"}).options->windowed);
    EXPECT_FALSE(parseLaunchOptions({"--windowed", "--fullscreen"}).options);
    EXPECT_FALSE(parseLaunchOptions({"--headless", "--windowed"}).options);
    EXPECT_EQ(versionText(), std::string("Shard Mine ") + SHARDMINE_VERSION);
    EXPECT_NE(usage.find("F11"), std::string::npos);
}

TEST(DataFolderTest, BesideTheProgramFirstThenTheInstalledFolder) {
    testsupport::TempFolder root;
    namespace fs = std::filesystem;
    fs::path bin = root.path() / "usr" / "bin";
    fs::path installed = root.path() / "usr" / "share" / "shardmine" / "assets";
    fs::create_directories(bin);
    // Neither: the folder beside the program is named (the error screen shows it).
    EXPECT_EQ(findDataFolder(bin), bin / "assets");
    fs::create_directories(installed);
    EXPECT_EQ(findDataFolder(bin), installed);
    fs::create_directories(bin / "assets");  // a build tree: the data beside the program wins
    EXPECT_EQ(findDataFolder(bin), bin / "assets");
}

namespace {

class WindowKeepingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::HeadlessHost::Config config;
        config.stage = Settings::stageSize;
        config.dataFolder = empty.path();
        config.window = {850, 640};
        config.screen = {1920, 1080};
        host = std::make_unique<eng::HeadlessHost>(std::move(config));
        // The desktop's order: the run on the records first, then the window, then the entry.
        main = std::make_unique<Main>(*host, std::make_unique<ProgramRun>(store),
                                      empty.path().string());
        main->keepWindowState();
    }
    void TearDown() override {
        main.reset();
        host.reset();
    }
    std::string record() { return store.load(WindowStateModel::RECORD).value_or(""); }

    testsupport::TempFolder empty;
    eng::MemoryRecordStore store;
    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<Main> main;
};

}  // namespace

TEST_F(WindowKeepingTest, AResizeIsWrittenOnceItHasSettledAndTheStageRefits) {
    host->resize({900, 700});
    host->step(10);
    host->resize({1000, 750});
    EXPECT_NEAR(Settings::scaleFactor, 1000.0 / 425, 1e-4);  // refitted at once
    EXPECT_EQ(record(), "");
    host->step(int(Main::WINDOW_SAVE_DELAY_MS / eng::FrameLoop::FRAME_MS) + 2);
    EXPECT_NE(record().find("\"width\": 1000"), std::string::npos) << record();
    EXPECT_NE(record().find("\"height\": 750"), std::string::npos);
    EXPECT_EQ(store.saveCount(), 1);  // the first size never reached the disk
}

TEST_F(WindowKeepingTest, FullscreenIsWrittenAtOnceAndWhatIsPendingAtExit) {
    host->playScript(eng::InputScript::parse("1 key F11\n"));
    host->step(1);
    EXPECT_NEAR(Settings::scaleFactor, 1920.0 / 425, 1e-4);
    EXPECT_NE(record().find("\"fullscreen\": true"), std::string::npos) << record();
    EXPECT_NE(record().find("\"width\": 850"), std::string::npos);  // the window to come back to

    host->setFullscreen(false);
    host->resize({1111, 777});
    main.reset();  // the program ends before the resize settled
    ProgramRun next(store);
    EXPECT_EQ(WindowStateModel::model().state(), (eng::WindowState{{1111, 777}, false, 0}));
}
