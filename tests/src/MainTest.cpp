/*
 * Tests the program's entry from the command line to the running menus. The parser cases need no
 * host; the start-up cases build a HeadlessHost, then a ProgramRun on its records, then Main, and
 * step the host until the root view has started or shows its loading error. The models reached
 * through model() belong to that run, so a test that prepares them does so after the run exists
 * and before Main is made. The last case feeds the input script reader paths it has to refuse and
 * one it has to accept.
 */
#include "Main.h"
#include "ProgramRun.h"
#include "Runners.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "controller/AppController.h"
#include "controller/AppLayer.h"
#include "engine/display/Juggler.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/PlayerModel.h"
#include "views/AppView.h"
#include "views/LoadingErrorView.h"

TEST(LaunchOptionsTest, GoodCommandLinesAreRead) {
    // A value may follow its option as the next argument or after an equals sign; both forms are
    // mixed here on purpose.
    auto p = parseLaunchOptions(
        {"--istest", "0", "--window", "1334x750", "--data", "/d", "--save-dir=/s", "--fullscreen"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->istest, "0");
    EXPECT_EQ(p.options->window, (eng::WindowSize{1334, 750}));
    EXPECT_EQ(p.options->dataDir, "/d");
    EXPECT_EQ(p.options->saveDir, "/s");
    EXPECT_TRUE(p.options->fullscreen);
    EXPECT_EQ(p.options->parameters().get("istest"), "0");

    auto h = parseLaunchOptions(
        {"--headless", "--frames", "400", "--screenshot", "a.png", "--script", "s.txt"});
    ASSERT_TRUE(h.options) << h.error;
    EXPECT_TRUE(h.options->headless);
    EXPECT_EQ(h.options->frames, 400);
    EXPECT_EQ(h.options->screenshot, "a.png");
    EXPECT_EQ(h.options->script, "s.txt");
    // The parameters hold istest just when the option was given, so a missing option differs from
    // an empty one.
    EXPECT_FALSE(h.options->parameters().get("istest"));
    // An empty value is accepted for --istest, while "--data=" is refused in the next test.
    EXPECT_EQ(parseLaunchOptions({"--istest="}).options->istest, "");
    // This is 2^64 - 1, the largest seed that fits; the next test refuses the number one above it.
    EXPECT_EQ(parseLaunchOptions({"--seed", "18446744073709551615"}).options->seed,
              18446744073709551615u);
    // After an equals sign the value may begin with dashes. As a separate argument such a value
    // would be refused as a missing one, as "--save-dir --headless" is below.
    EXPECT_EQ(parseLaunchOptions({"--save-dir=--odd"}).options->saveDir, "--odd");
}

TEST(LaunchOptionsTest, BadCommandLinesAreRefusedWithAReason) {
    // Besides unknown names and malformed values, the list covers options that depend on others:
    // --frames is refused without --headless, and --fullscreen is refused with it.
    const std::vector<std::vector<std::string>> bad{{"--bogus"},
                                                    {"stray"},
                                                    {"--window"},
                                                    {"--window", "800"},
                                                    {"--window", "0x5"},
                                                    {"--window", "9x99999"},
                                                    {"--window", "axb"},
                                                    {"--istest"},
                                                    {"--frames", "3"},
                                                    {"--headless", "--frames", "-1"},
                                                    {"--headless", "--frames", "2x"},
                                                    {"--headless", "--fullscreen"},
                                                    {"--web-build"},
                                                    {"--data"},
                                                    {"--data="},
                                                    {"--help=yes"},
                                                    // The next option taken as the value.
                                                    {"--save-dir", "--headless"},
                                                    {"--data", "--report"},
                                                    {"--report", "--out", "--save-dir", "/s"},
                                                    {"--headless", "--script", "--frames", "3"},
                                                    {"--istest", "--fullscreen"},
                                                    // Past 64 bits, or not a number.
                                                    {"--seed", "99999999999999999999999"},
                                                    {"--seed", "18446744073709551616"},
                                                    {"--seed", "-1"},
                                                    {"--seed", "7x"}};
    for (const auto& args : bad) {
        // A refusal leaves options empty and has to give a reason in error, since that text is
        // what the user gets to see.
        LaunchParse p = parseLaunchOptions(args);
        EXPECT_FALSE(p.options) << testing::PrintToString(args);
        EXPECT_FALSE(p.error.empty());
    }
    EXPECT_NE(usageText("shardmine").find("--headless"), std::string::npos);
}

namespace {

// A layer that records when it was initialised and switched.
struct RecordingLayer : eng::DisplayObjectContainer, AppLayer {
    // The log is kept by reference, so the vector must outlive the layer.
    RecordingLayer(std::string n, std::vector<std::string>& log) : log(log) { setName(n); }
    // Initialising writes the bare name and switching adds " on" or " off", so one log shows both
    // kinds of event in their order.
    void init() override { log.push_back(name()); }
    bool active() const override { return isActive; }
    void setActive(bool a) override {
        isActive = a;
        log.push_back(name() + (a ? " on" : " off"));
    }
    std::vector<std::string>& log;
    bool isActive = false;
};

// Main holds on to the host it was made with, so TearDown drops Main before the host. The log is a
// member too, which lets the recording layers write to it for the length of a test.
class StartUpTest : public ::testing::Test {
  protected:
    void TearDown() override {
        main.reset();
        host.reset();
    }

    // Starts the program in a fresh run; prepare runs in it before the entry is made.
    void start(const std::filesystem::path& data, eng::WindowSize window,
               std::vector<std::string> languages = {"en"},
               const std::function<void()>& prepare = {}) {
        // The window size given here decides which picture set is loaded: the tests expect "hd"
        // for 1334 x 750 and "ld" for 480 x 320.
        host = std::make_unique<eng::HeadlessHost>(eng::HeadlessHost::Config{
            Settings::stageSize, data, nullptr, {}, std::move(languages), window, false});
        // The run needs the host's records, and prepare needs the run, so these steps can't change
        // places. Main then takes over the run.
        auto run = std::make_unique<ProgramRun>(host->records());
        if (prepare) {
            prepare();
        }
        main = std::make_unique<Main>(*host, std::move(run), data.string());
    }
    // Returns true once loading has ended either way, with the layers started or with the error
    // screen up, so a caller must still check which it was. The root is null before the first
    // step, hence the test for it; the limit of 2000 keeps a stuck load from looping forever.
    bool finishLoading() {
        return host->stepUntil(
            [&] {
                return main->root() && (main->root()->started() || main->root()->loadingError());
            },
            2000);
    }

    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<Main> main;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(StartUpTest, TheRealDataFolderLoadsAndTheLayersComeUpInOrder) {
    // The user's languages are tried in order: fr-FR yields no match and es-MX leads to "es", as
    // checked after loading.
    start(SHARDMINE_ASSETS_DIR, {1334, 750}, {"fr-FR", "es-MX"}, [&] {
        AppModel& app = AppModel::model();
        // The layers are registered in another order than they are stacked, so the checks below
        // can tell the order of initialising (screens, buttons, game, dialogs) from the order in
        // the holder (game, screens, buttons, dialogs).
        app.setLayer(AppModel::Layer::UiScreens, std::make_unique<RecordingLayer>("screens", log));
        app.setLayer(AppModel::Layer::UiButtons, std::make_unique<RecordingLayer>("buttons", log));
        app.setLayer(AppModel::Layer::Game, std::make_unique<RecordingLayer>("game", log));
        app.setLayer(AppModel::Layer::Dialogs, std::make_unique<RecordingLayer>("dialogs", log));
    });

    // First the start-up picture, then the root view with the loading animation.
    EXPECT_TRUE(main->showsStartupPicture());
    EXPECT_EQ(Settings::resId, "hd");
    host->step(1);
    ASSERT_TRUE(main->root());
    AppView* view = main->root()->view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->loading());
    EXPECT_TRUE(view->background());
    EXPECT_FALSE(main->showsStartupPicture());

    ASSERT_TRUE(finishLoading());
    ASSERT_TRUE(main->root()->started());
    EXPECT_TRUE(Assets::model().problems().empty());
    EXPECT_TRUE(Assets::model().gameAtlas());
    EXPECT_FALSE(Assets::model().gameAtlasBitmaps().empty());
    EXPECT_TRUE(eng::BitmapFont::get("DesignosaurBM"));
    EXPECT_EQ(Translator::instance().lang(), "es");
    EXPECT_EQ(log, (std::vector<std::string>{"screens", "buttons", "game", "dialogs"}));

    // The loading animation has gone; the holder stacks game, screens, top bar, dialogs.
    EXPECT_EQ(view->loading(), nullptr);
    ASSERT_TRUE(view->hold());
    ASSERT_EQ(view->hold()->numChildren(), 4);
    const char* order[] = {"game", "screens", "buttons", "dialogs"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view->hold()->getChildAt(i)->name(), order[i]);
    }
    // 1334 x 750 is wider than the stage: the content shrinks to the visible height.
    EXPECT_NEAR(view->contentScale(), 750.0 / (320 * 1334.0 / 425), 1e-4);
    // In numbers: the width gives 1334 / 425 = 3.139 pixels a unit, at which 320 units need about
    // 1004 pixels. Only 750 are there, so the holder is scaled by about 0.747.
    EXPECT_FLOAT_EQ(view->hold()->scaleX(), view->contentScale());
    EXPECT_EQ(view->background()->texture(), Assets::model().menuBG());

    // The status now switches the layers and the background.
    log.clear();
    AppModel& app = AppModel::model();
    app.setAppStatus(AppModel::GAME);
    EXPECT_EQ(view->background()->texture(), Assets::model().gameBG());
    app.setAppStatus(AppModel::INACTIVE);
    app.setAppStatus(AppModel::MISSION_MENU);
    // Screens are switched before the game in both directions. The buttons and dialogs leave no
    // entry, so a change of status must not touch them.
    EXPECT_EQ(log, (std::vector<std::string>{"screens off", "game on", "screens on", "game off"}));
    EXPECT_EQ(view->background()->texture(), Assets::model().menuBG());
}

namespace {

// A host whose renderer keeps a copy of every picture handed over, recording the number of
// frames drawn at each hand-over.
struct UploadingHost : eng::HeadlessHost {
    using HeadlessHost::HeadlessHost;
    // Answering true tells the caller that the renderer has the picture, after which the test
    // expects the image to have let its own pixels go.
    bool uploadPicture(const eng::PixelImage&) override {
        uploads.push_back(frameLoop().renderCount());
        return true;
    }
    std::vector<int64_t> uploads;
};

}  // namespace

// The pictures the menus show go to the renderer as they load; the others only after the
// menus' first frame, one a frame, their pixels let go. The loop then rests.
TEST_F(StartUpTest, ThePicturesTheMenusDoNotShowGoToTheRendererAfterTheirFirstFrame) {
    // The host is built by hand because start() makes a plain HeadlessHost, which would not record
    // the uploads.
    host = std::make_unique<UploadingHost>(eng::HeadlessHost::Config{
        Settings::stageSize, SHARDMINE_ASSETS_DIR, nullptr, {}, {"en"}, {480, 320}, false});
    auto& uploading = static_cast<UploadingHost&>(*host);
    main = std::make_unique<Main>(*host, std::make_unique<ProgramRun>(host->records()),
                                  SHARDMINE_ASSETS_DIR);
    int64_t rendersBefore = 0;
    ASSERT_TRUE(host->stepUntil(
        [&] {
            // The count is refreshed on every check that finds the layers not yet up, so it ends
            // as the number of frames drawn before the turn in which they came up. A higher count
            // afterwards proves that this same turn drew the menus.
            if (main->root() && main->root()->started()) {
                return true;
            }
            rendersBefore = host->frameLoop().renderCount();
            return false;
        },
        2000));
    const int64_t menusDrawn = host->frameLoop().renderCount();
    EXPECT_GT(menusDrawn, rendersBefore);  // in the turn the layers came up
    // The menus' pictures went as they loaded (with what the start-up itself uploads).
    const size_t uploadedAtLayersUp = uploading.uploads.size();
    EXPECT_GE(uploadedAtLayersUp, Assets::menuPictures().size());
    EXPECT_FALSE(Assets::model().menuBG()->image()->hasPixels());
    EXPECT_FALSE(Assets::model().gameAtlas()->image()->hasPixels());
    // The texture is held here so that the same image can be checked before its upload, with
    // pixels, and after it, without.
    auto game = Assets::model().gameBG();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->image()->hasPixels());

    // The loop rests when it has no next turn planned or one that lies ahead; an idle time of 0
    // means that more work is due at once, such as the next picture.
    auto resting = [&] {
        std::optional<double> idle = host->frameLoop().idleMs();
        return !idle || *idle > 0;
    };
    // Each step may add one upload at most, which spreads the work over the frames. The limit of
    // 100 ends the loop even if it never comes to rest, and the check after it then fails.
    for (int frame = 0; frame < 100 && !resting(); ++frame) {
        const size_t before = uploading.uploads.size();
        host->step(1);
        EXPECT_LE(uploading.uploads.size(), before + 1);
    }
    EXPECT_TRUE(resting());
    // The game's background, the banner, the help, the explosions, the crystals' two faces, the
    // throw and mission-end animations.
    ASSERT_EQ(uploading.uploads.size(), uploadedAtLayersUp + 8);
    // An upload noted with a count below menusDrawn would have happened before the menus were
    // first on screen.
    for (size_t i = uploadedAtLayersUp; i < uploading.uploads.size(); ++i) {
        EXPECT_GE(uploading.uploads[i], menusDrawn);
    }
    EXPECT_FALSE(game->image()->hasPixels());
    EXPECT_FALSE(Assets::model().throwAnimAtlas()->image()->hasPixels());
    // Nothing is left to hand over, so a further request reports false.
    EXPECT_FALSE(Assets::model().uploadNextPicture());
}

TEST_F(StartUpTest, DeactivationStopsTheFrameLoopAndActivationRestoresTheStatus) {
    start(SHARDMINE_ASSETS_DIR, {480, 320});
    EXPECT_EQ(Settings::resId, "ld");
    ASSERT_TRUE(finishLoading());
    AppModel::model().setAppStatus(AppModel::GAME);
    host->deactivate();
    EXPECT_FALSE(host->frameLoopRunning());
    // INACTIVE takes the place of GAME while the program is in the background; the earlier status
    // has to be remembered, as activation brings it back.
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::INACTIVE);
    host->activate();
    EXPECT_TRUE(host->frameLoopRunning());
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::GAME);

    // A late resize keeps the loaded set; the content scale follows the window.
    host->resize({1920, 1080});
    EXPECT_EQ(Settings::resId, "ld");
    EXPECT_NEAR(Settings::scaleFactor, 1920.0 / 425, 1e-4);
    // The width now gives 1920 / 425 = 4.518, at which 320 units need about 1446 pixels, so 1080 /
    // 1446 leaves a content scale of about 0.747.
    EXPECT_NEAR(main->root()->view()->contentScale(), 1080.0 / (320 * 1920.0 / 425), 1e-4);
}

TEST_F(StartUpTest, AnEmptyDataFolderEndsOnTheScreenThatNamesTheFilesAndTheFolder) {
    testsupport::TempFolder empty;
    std::filesystem::create_directories(empty.path());
    start(empty.path(), {850, 640});
    // The error screen counts as an end of loading, so this succeeds although no file was found.
    ASSERT_TRUE(finishLoading());
    LoadingErrorView* screen = main->root()->loadingError();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(main->root()->started());
    EXPECT_EQ(screen->lines().front(), LoadingErrorView::TITLE);
    // The missing file carries the "sd" suffix, the set chosen for an 850 x 640 window. The title
    // comes first, and the folder stands in the last line but one.
    EXPECT_NE(screen->lines()[2].find("images/menu_bg_sd.png"), std::string::npos);
    EXPECT_EQ(screen->lines()[screen->lines().size() - 2], "Looked in: " + empty.path().string());
    EXPECT_FALSE(main->root()->view()->visible());
    EXPECT_EQ(main->root()->view()->loading(), nullptr);
}

TEST(InputScriptFile, OnlyASmallRegularFileIsReadAsAScript) {
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.path());
    const std::filesystem::path fifo = folder.path() / "fifo.txt";
    // Opening a FIFO that has no writer blocks, so the reader must look at the kind of file before
    // it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::filesystem::path big = folder.path() / "big.txt";
    // One byte more than 4 MB: 4 << 20 is 4194304, and the file has 4194305 bytes.
    testsupport::writeFile(big, std::string((4 << 20) + 1, '\n'));
    const std::filesystem::path good = folder.path() / "good.txt";
    testsupport::writeFile(good, "120 began 212 160\n122 ended 220 160\n");
    struct Case {
        std::filesystem::path path;
        const char* message;  // a part of the message, "" when read
    };
    // /dev/zero never ends, so it too has to be refused by its kind and not by counting what was
    // read.
    for (const Case& c :
         {Case{"/dev/zero", "is not a regular file"}, Case{fifo, "is not a regular file"},
          Case{folder.path(), "it is a folder"}, Case{big, "larger than 4 MB"},
          Case{folder.path() / "missing.txt", "No such file"}, Case{good, ""}}) {
        LaunchOptions options;
        options.script = c.path;
        eng::InputScript script;
        std::ostringstream err;
        // An empty message marks the case that must be read. The search below finds an empty text
        // in any output, so for that case the return value is what counts.
        EXPECT_EQ(readInputScript(options, script, err), *c.message == '\0') << c.path;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}
