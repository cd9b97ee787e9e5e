#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <memory>

#include "Main.h"
#include "controller/AppController.h"
#include "engine/controls/PopUpManager.h"
#include "engine/controls/Theme.h"
#include "engine/display/BitmapFont.h"
#include "engine/display/Juggler.h"
#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/StoredRecord.h"
#include "model/UserSettingsModel.h"
#include "tests/engine/display/TestArt.h"
#include "views/dialogs/SettingsDlg.h"

namespace {

struct Clock : eng::Animatable {
    void advanceTime(float) override {}
};
struct PlainTheme : eng::Theme {
    void styleControl(eng::Control&) override {}
};
// A store that can move nothing aside: a broken record in it is left alone, and not written.
struct KeepsNothingAside : eng::MemoryRecordStore {
    bool setAside(const std::string&) override { return false; }
};
constexpr const char* BROKEN = "notes";

// Leaves a mark on everything a run has that the next run must not see.
void markEverything(eng::Animatable& animation) {
    AppModel::model().setAppStatus(AppModel::GAME);
    ScreensModel::model().setCurrentScreen("select_user");
    PlayerModel::model().newUserData("Ann");
    Settings::setTest(true);
    Settings::setScaleFactor(4);
    Settings::lockResolutionSet();
    eng::Juggler::main().add(&animation);
    eng::Theme::setCurrent(std::make_shared<PlainTheme>());
    PlayEnvironment::instance().frameRate = 30;
    PlayEnvironment::instance().adMessages = {"left over"};
    CrystalTextures::instance().setAtlas(
        std::make_shared<eng::TextureAtlas>(std::make_shared<eng::PixelImage>(4, 4), ""), nullptr);
    SettingsDlg::instance();
    eng::BitmapFont::registerFont("Left over", testart::blockFont());
    // A broken record that cannot be moved aside: this run must not write it.
    if (eng::RecordStore& records = *currentRun("test").records; records.load(BROKEN)) {
        EXPECT_FALSE(storedrecord::open(BROKEN, [](const storedrecord::Json&) { return true; }));
        EXPECT_FALSE(storedrecord::write(BROKEN, storedrecord::Json::object()));
    }
}

void expectFresh() {
    EXPECT_EQ(AppModel::model().appStatus(), 0);
    EXPECT_EQ(ScreensModel::model().currentScreen(), ScreensModel::NONE);
    EXPECT_FALSE(PlayerModel::model().hasUsers());
    EXPECT_FALSE(Settings::isTest);
    EXPECT_EQ(Settings::resId, "ld");
    EXPECT_FALSE(Settings::resolutionSetLocked());
    EXPECT_EQ(eng::Juggler::main().size(), 0);
    EXPECT_EQ(eng::Theme::current(), nullptr);
    EXPECT_EQ(eng::PopUpManager::instance().root(), nullptr);
    EXPECT_EQ(PlayEnvironment::instance().frameRate, 60);
    EXPECT_TRUE(PlayEnvironment::instance().adMessages.empty());
    EXPECT_EQ(CrystalTextures::instance().atlas(), nullptr);
    EXPECT_EQ(Translator::instance().lang(), "en");
    EXPECT_EQ(eng::BitmapFont::get("Left over"), nullptr);
    EXPECT_TRUE(storedrecord::write(BROKEN, storedrecord::Json::object()));
}

}  // namespace

TEST(ProgramRun, AFreshRunSeesNothingOfTheRunBefore) {
    Clock animation;
    KeepsNothingAside store;
    store.save(BROKEN, "{broken");
    {
        ProgramRun first(store);
        markEverything(animation);
        EXPECT_EQ(animation.juggler(), &eng::Juggler::main());
        EXPECT_NE(eng::BitmapFont::get("Left over"), nullptr);
    }
    EXPECT_EQ(animation.juggler(), nullptr);  // the clock went with its run
    ProgramRun second;
    expectFresh();
}

TEST(ProgramRun, ARunMadeWhileAnotherLivesStandsInFrontUntilItGoes) {
    ProgramRun outer;
    AppModel::model().setAppStatus(AppModel::PLAYER_MENU);
    // The address is kept so that the last checks can tell the same model coming back from a new
    // one with equal values.
    AppModel* outerApp = &AppModel::model();
    {
        ProgramRun inner;
        EXPECT_NE(&AppModel::model(), outerApp);
        expectFresh();
    }
    EXPECT_EQ(&AppModel::model(), outerApp);
    EXPECT_EQ(AppModel::model().appStatus(), AppModel::PLAYER_MENU);
}

// The models take their records from the run's store (the host's), once every model exists; a
// run without one keeps its records in memory for itself.
TEST(ProgramRun, TheModelsReadTheRecordsOfTheRunsStore) {
    eng::MemoryRecordStore store;
    // Both records are saved before the run is made, because the models read the store while the
    // run is being constructed. The value false differs from the default, which the run with its
    // own store shows below to be on.
    store.save(UserSettingsModel::RECORD, R"({"sfxActive": false})");
    store.save(PlayerModel::RECORD, R"({"Ann": {"displayName": "Ann", "subGames": []}})");
    {
        ProgramRun run(store);
        EXPECT_EQ(&run.records(), &store);
        EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
        EXPECT_TRUE(PlayerModel::model().hasUsers());
        ASSERT_TRUE(PlayerModel::model().newUserData("Ben"));
    }
    // Read after the run has gone, so the new player must have reached the store itself and not
    // just the model's memory.
    EXPECT_NE(store.load(PlayerModel::RECORD).value_or("").find("Ben"), std::string::npos);
    ProgramRun own;
    EXPECT_NE(&own.records(), &store);
    EXPECT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE));
    EXPECT_FALSE(PlayerModel::model().hasUsers());
}

// Game code reaches the host only through the run that holds it: Main gives it its host, a run
// in front answers with its own (none here), and the host is let go with the run.
TEST(ProgramRun, TheHostIsReachedThroughTheRunThatHoldsIt) {
    EXPECT_EQ(currentHostIfAny(), nullptr);  // the test's own run has none
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = Settings::stageSize}};
    {
        Main main(host);
        EXPECT_EQ(main.run().host(), &host);
        EXPECT_EQ(&currentHost("test"), &host);
        {
            ProgramRun inner;
            EXPECT_EQ(currentHostIfAny(), nullptr);
        }
        EXPECT_EQ(currentHostIfAny(), &host);
    }
    EXPECT_EQ(currentHostIfAny(), nullptr);
}

// Two runs of the whole program, one after the other in one process (the web page runs the
// program without a process restart): the second starts as the first did.
TEST(ProgramRun, TwoRunsOfTheProgramInOneProcessStartAlike) {
    for (int runs = 0; runs < 2; ++runs) {
        SCOPED_TRACE(runs);
        eng::HeadlessHost host(eng::HeadlessHost::Config{
            Settings::stageSize, SHARDMINE_ASSETS_DIR, nullptr, {}, {"en"}, {480, 320}, false});
        Main main(host, SHARDMINE_ASSETS_DIR);
        EXPECT_EQ(CrystalTextures::instance().atlas(), nullptr);
        EXPECT_FALSE(Assets::model().loadComplete());
        EXPECT_EQ(AppModel::model().appStatus(), 0);
        ASSERT_TRUE(host.stepUntil([&] { return main.root() && main.root()->started(); }, 3000));
        EXPECT_TRUE(Assets::model().problems().empty());
        EXPECT_NE(CrystalTextures::instance().atlas(), nullptr);
        EXPECT_EQ(AppController::instance(), main.root());
        AppModel::model().setAppStatus(AppModel::MISSION_MENU);
        host.step(5);
    }
    EXPECT_EQ(AppController::instance(), nullptr);
}
