#include "controller/FactsRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/SubGame.h"

namespace {

// A topic whose single objective asks "? + 1 = n" for a value n - 1.
class PlusOneLogic : public BaseSublevelLogic {
  public:
    std::vector<std::unique_ptr<Level>> getLevels() override {
        std::vector<std::unique_ptr<Level>> levels;
        levels.push_back(std::make_unique<Level>(1, "Plus one", "+1", LevelData()));
        return levels;
    }
    void addCompatibleAnswers(const Level&, const ValueData& chosen) override {
        ValueData& q = _compatibleAnswers.add();
        q.endValue = chosen.endValue;
        q.display = "? + 1 = " + std::to_string(int(chosen.endValue) + 1);
    }
};

// Which hits answer the question for the facts: a crystal that answers it (right) or one that
// does not (wrong, with its value); a bomb, rock or iron block hit alone is neither, whatever
// it counts for the streak.
TEST(FactsRecorder, OnlyAHitCrystalAnswersTheQuestion) {
    testsupport::FileStoreFixture files;
    ASSERT_TRUE(PlayerModel::model().newUserData("Ann"));
    ASSERT_TRUE(UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE));
    SubGame topic("Plus", 99, std::make_unique<PlusOneLogic>());
    topic.setActiveLevelIds({1});
    GameModel& game = GameModel::model();
    game.reset();
    game.setSubGame(&topic);
    FactsRecorder recorder;
    ValueData four, five;
    four.display = "4", four.endValue = 4;
    five.display = "5", five.endValue = 5;
    game.newQuestion({&four});  // ? + 1 = 5
    const std::string player = PlayerModel::model().userName();
    auto fact = [&]() { return FactsModel::model().findFact(player, 99, "? + 1 = 5"); };

    game.reportHit(true, nullptr);  // a bomb alone: right for the streak, no answer
    EXPECT_EQ(fact(), nullptr);
    game.reportHit(false, nullptr);  // a rock or an iron block alone
    EXPECT_EQ(fact(), nullptr);

    game.reportHit(false, &five);  // a crystal that does not answer
    ASSERT_NE(fact(), nullptr);
    EXPECT_EQ(fact()->asked, 1);
    EXPECT_EQ(fact()->right, 0);
    EXPECT_EQ(fact()->lastWrong, "5");  // never blank for a miss

    game.reportHit(true, &four);  // the crystal that answers (with or without a bomb)
    EXPECT_EQ(fact()->asked, 2);
    EXPECT_EQ(fact()->right, 1);
    EXPECT_EQ(fact()->lastWrong, "5");
    game.setSubGame(nullptr);
}

}  // namespace
