/*
 * Tests the application model's topic registry, its status changes and its layer slots. The model
 * is one shared object, so the fixture resets it around each test to keep entries, status and
 * layers from leaking into the next. Status tests attach a recorder and count the announcements;
 * the other tests look at what lookups and ownership transfers return.
 */
#include "model/AppModel.h"

#include <gtest/gtest.h>

#include "controller/AppLayer.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "src/model/ModelTestSupport.h"

namespace {

class AppModelTest : public ::testing::Test {
  protected:
    void SetUp() override { app.reset(); }
    void TearDown() override { app.reset(); }

    // Declared first, so it is set up before the model is fetched and is destroyed after the
    // members below it.
    testsupport::FileStoreFixture files;
    AppModel& app = AppModel::model();
    testsupport::KeyRecorder recorder;
};

}  // namespace

TEST_F(AppModelTest, TheRegistryHoldsTheThirteenTopicsInIdOrder) {
    app.init();
    ASSERT_EQ(app.subGames().size(), 13u);
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(app.subGames()[i].subGame->id(), int32_t(i + 1));
    }
    SubGame* twelve = app.getSubgameById(12);
    ASSERT_TRUE(twelve);
    EXPECT_EQ(twelve->name(), "Multiples, Factors, Prime, Square and Cube Numbers");
    EXPECT_EQ(twelve->minSelect(), 2);
    EXPECT_TRUE(twelve->multiselectLevels());
    EXPECT_EQ(app.getSubgameById(3)->name(), "Subtraction");
    EXPECT_FALSE(app.getSubgameById(4)->multiselectLevels());
    EXPECT_EQ(app.getSubgameById(13)->maxSelect(), 0);
    // Ids just outside 1 to 13 give null, not a neighbouring topic.
    EXPECT_EQ(app.getSubgameById(14), nullptr);
    EXPECT_EQ(app.getSubgameById(0), nullptr);
    // Every topic comes with its own generator: each offers objectives to choose from.
    for (const auto& entry : app.subGames()) {
        EXPECT_FALSE(entry.subGame->levelList().empty()) << entry.subGame->name();
    }
}

TEST_F(AppModelTest, AGroupBeforePlainTopicsStillLetsThemBeFound) {
    auto inGroup = std::make_unique<SubGame>("Grouped", 40, std::make_unique<BaseSublevelLogic>());
    auto group = std::make_unique<SubGameGroup>("Group");
    group->addSubGame(inGroup.get());
    // This entry has no topic of its own, just a group, and stands before the plain ones. A lookup
    // must step over its null topic to reach id 5.
    app.addEntry({nullptr, std::move(group)});
    app.init();
    EXPECT_EQ(app.getSubgameById(40), inGroup.get());
    EXPECT_EQ(app.getSubgameById(5)->name(), "Rounding Numbers");
    // The group refers to inGroup by raw pointer, and inGroup dies when this body ends, before
    // TearDown runs. The model must let go of the group first.
    app.reset();
}

TEST_F(AppModelTest, TheSameStatusAnnouncesNothingButForceAnnounces) {
    testsupport::Listening listening(app, recorder);
    app.setAppStatus(AppModel::PLAYER_MENU);
    app.setAppStatus(AppModel::PLAYER_MENU);
    EXPECT_EQ(recorder.keys.size(), 1u);
    app.forceStatus(AppModel::PLAYER_MENU);
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"status", "status"}));
    app.setAppStatus(AppModel::GAME);
    // Going inactive by force also leaves GAME as the status to return to.
    app.forceStatus(AppModel::INACTIVE);
    EXPECT_EQ(app.lastStatus(), AppModel::GAME);
}

TEST_F(AppModelTest, InactiveKeepsTheLastStatusToComeBackTo) {
    testsupport::Listening listening(app, recorder);
    // Before any status: to INACTIVE and back to 0, both announced.
    app.setAppStatus(AppModel::INACTIVE);
    EXPECT_EQ(app.lastStatus(), 0);
    app.setAppStatus(app.lastStatus());
    EXPECT_EQ(app.appStatus(), 0);
    EXPECT_EQ(recorder.keys.size(), 2u);

    app.setAppStatus(AppModel::GAME);
    app.setAppStatus(AppModel::INACTIVE);
    EXPECT_EQ(app.lastStatus(), AppModel::GAME);
    app.setAppStatus(app.lastStatus());
    EXPECT_EQ(app.appStatus(), AppModel::GAME);
    // Three more announcements join the first two: GAME, INACTIVE and GAME again.
    EXPECT_EQ(recorder.keys.size(), 5u);
}

namespace {
// Is both a display node and a layer, so one object can fill a slot and be handed over as a node.
struct FakeLayer : eng::DisplayObjectContainer, AppLayer {
    int inits = 0;
    void init() override { ++inits; }
};
}  // namespace

TEST_F(AppModelTest, LayersAreInstalledIntoTheirSlotsAndTheirNodesHandedOverOnce) {
    EXPECT_EQ(app.uiScreens(), nullptr);
    FakeLayer* game = app.setLayer(AppModel::Layer::Game, std::make_unique<FakeLayer>());
    EXPECT_EQ(app.game(), game);
    EXPECT_EQ(app.dialogs(), nullptr);
    auto node = app.takeLayerNode(AppModel::Layer::Game);
    // The cast compares addresses as the same base type. Taking the node moves its ownership out,
    // so a second take gives null, while game() still points to the layer.
    EXPECT_EQ(node.get(), static_cast<eng::DisplayObject*>(game));
    EXPECT_EQ(app.takeLayerNode(AppModel::Layer::Game), nullptr);
    EXPECT_EQ(app.game(), game);
    // The local node now owns the layer and is destroyed at the end of this body, so the model's
    // pointer is dropped before that.
    app.reset();
}
