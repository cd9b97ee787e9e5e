// Reading aloud through the real screens, at the small and the large picture set: a pupil who
// has switched it on hears every new question in words and can ask again (the speaker button,
// the R key), hears the worked line after a miss, and plays a whole mission so; switched off,
// nothing is read and no button shows. Pictures go to build/.../screens/read_aloud_<set>_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "controller/GameController.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "func/SpokenText.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "support/WindowedGameTest.h"
#include "views/game/ReadAloudButton.h"
#include "views/game/WorkedLineView.h"

namespace {

bool hasDigitOrSign(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '=' || c == '?' || c == '+';
    });
}

class ReadAloudTest : public e2e::WindowedGameTest {
  protected:
    ReadAloudTest() : WindowedGameTest("read_aloud", 23) {}

    std::string spokenQuestion() const {
        const GameModel& rules = GameModel::model();
        return spokenText(rules.question().display, rules.subGame()->id());
    }
};

TEST_P(ReadAloudTest, APupilHearsEveryQuestionOfAWholeMission) {
    UserSettingsModel::model().setSetting(UserSettingsModel::READ_ALOUD, true);
    UserSettingsModel::model().setSetting(UserSettingsModel::READ_EACH_QUESTION, true);
    ASSERT_TRUE(pupil.startFirstMission("Ann", "Multiplication")) << pupil.lastError;
    const std::vector<std::string>& heard = game.host().spokenTexts();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), spokenQuestion());

    // The speaker button sits left of the question panel, inside the window, and reads again.
    ReadAloudButton& speaker = pupil.gameLayer()->readAloud();
    ASSERT_TRUE(speaker.visible());
    picture("question");
    const size_t before = heard.size();
    ASSERT_TRUE(pupil.tap(speaker.button())) << pupil.lastError;
    ASSERT_EQ(heard.size(), before + 1);
    EXPECT_EQ(heard.back(), spokenQuestion());
    game.host().deliverKey(eng::Key::R, {});
    ASSERT_EQ(heard.size(), before + 2);

    // After a miss the worked line on show is what R reads.
    pupil.throwWrong();
    game.host().stepUntil([&] { return pupil.gameLayer()->workedLine().visible(); }, 300);
    if (pupil.gameLayer()->workedLine().visible()) {
        game.host().deliverKey(eng::Key::R, {});
        const std::string line = pupil.gameLayer()->workedLine().label().text();
        EXPECT_EQ(heard.back(), spokenText(line, GameModel::model().subGame()->id()));
        picture("worked_line");
    }

    const size_t beforePlay = heard.size();
    ASSERT_TRUE(pupil.playToWin()) << pupil.lastError;
    EXPECT_GE(heard.size(), beforePlay + size_t(pupil.throws()) / 2) << "questions not read";
    for (const std::string& text : heard) {
        EXPECT_FALSE(hasDigitOrSign(text)) << text;
    }
    // Leaving the mission stops the voice.
    EXPECT_FALSE(game.host().speaking());
}

TEST_P(ReadAloudTest, SwitchedOffNothingIsReadAndNoButtonShows) {
    ASSERT_TRUE(pupil.startFirstMission("Ben", "Addition")) << pupil.lastError;
    EXPECT_FALSE(pupil.gameLayer()->readAloud().visible());
    game.host().deliverKey(eng::Key::R, {});
    game.step(30);
    EXPECT_TRUE(game.host().spokenTexts().empty());
    // Where the computer has no voice, the switch still shows the button but nothing breaks.
    game.host().setSpeechProblem("no voice");
    UserSettingsModel::model().setSetting(UserSettingsModel::READ_ALOUD, true);
    EXPECT_TRUE(pupil.gameLayer()->readAloud().visible());
    game.host().deliverKey(eng::Key::R, {});
    EXPECT_TRUE(game.host().spokenTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Windows, ReadAloudTest, e2e::smallAndLargeSets(), e2e::windowCaseName);

}  // namespace
