// Awkward player names typed into the real name field of the running program: each is either
// taken, shown and stored as the field holds it, or refused with the player model's message,
// and every taken name is there again after a restart.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "controller/UiScreensController.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "ui/DataButton.h"
#include "views/ui/NewUser.h"
#include "views/ui/SelectUser.h"
#include "views/ui/UiButtons.h"

namespace {

constexpr const char* INVALID = "Please enter a valid name";
constexpr const char* USED = "Name already used";

struct NameCase {
    const char* what;
    std::string typed;
    // What the field holds and the player is stored under as displayName; or the refusal.
    std::string kept;
    const char* refusal = nullptr;
};

const std::vector<NameCase>& names() {
    static const std::vector<NameCase> cases = {
        {"empty", "", "", INVALID},
        {"blanks", "     ", "     ", INVALID},
        {"wide blanks", "\xC2\xA0\xE3\x80\x80", "\xC2\xA0\xE3\x80\x80", INVALID},
        {"plain", "Ann Lee", "Ann Lee"},
        {"the same key typed otherwise", "Ann_Lee", "Ann_Lee", USED},
        {"the same with blanks around", "  Ann Lee ", "  Ann Lee ", USED},
        // The field takes its limit of characters; the rest of the typing is not taken.
        {"500 characters", std::string(250, 'x') + std::string(250, 'y'),
         std::string(NewUser::MAX_NAME_CHARS, 'x')},
        {"emoji", "Zo\xC3\xAB \xF0\x9F\xA6\x8A\xF0\x9F\x9A\x80",
         "Zo\xC3\xAB \xF0\x9F\xA6\x8A\xF0\x9F\x9A\x80"},
        {"right to left", "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85 \xD7\x93\xD7\xA0\xD7\x94",
         "\xD9\x85\xD8\xB1\xD9\x8A\xD9\x85 \xD7\x93\xD7\xA0\xD7\x94"},
        {"quotes", "Bo \"Bear\" O'Neil", "Bo \"Bear\" O'Neil"},
        {"backslashes", "C:\\new\\table\\", "C:\\new\\table\\"},
        {"JSON-like", "{\"a\": [1]}", "{\"a\": [1]}"},
        // A keyboard gives no control characters to a one-line field: they are left out.
        {"control characters", std::string("Tab\tBell\aEsc\x1b") + '\0' + "Nul\x7f",
         "TabBellEscNul"},
        {"newlines", "Mia\nRose\r\n", "MiaRose"},
        {"only control characters", "\n\t\x01", "", INVALID},
        {"broken UTF-8", "Ben\xff\xfe\xc3", "Ben"},
        {"a path", "../../etc/passwd", "../../etc/passwd"},
    };
    return cases;
}

TEST(PlayerNames, EachNameThroughTheRealFieldIsTakenExactlyOrRefusedWithItsMessage) {
    testsupport::TempFolder saves;
    e2e::GameSession game{{.saveFolder = saves.path() / "saves"}};
    e2e::Pupil pupil{game};
    ASSERT_TRUE(game.start());
    auto screens = [] { return UiScreensController::instance(); };
    NewUser& newUser = *dynamic_cast<NewUser*>(screens()->getView(ScreensModel::NEW_USER));
    auto current = [] { return ScreensModel::model().currentScreen(); };

    std::vector<std::string> taken;
    for (const NameCase& c : names()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(current(), ScreensModel::ENTRY_SCREEN);
        ASSERT_TRUE(pupil.tap("Add Player")) << pupil.lastError;
        ASSERT_EQ(current(), ScreensModel::NEW_USER);
        pupil.type(c.typed);
        EXPECT_EQ(newUser.input().text(), c.kept);
        ASSERT_TRUE(pupil.tap(newUser.addButton())) << pupil.lastError;
        if (c.refusal) {
            EXPECT_EQ(current(), ScreensModel::NEW_USER);
            EXPECT_EQ(newUser.errorLabel().text(), c.refusal);
            EXPECT_EQ(PlayerModel::model().getPlayerList().size(), taken.size());
            ASSERT_TRUE(pupil.tap("Cancel")) << pupil.lastError;
            continue;
        }
        EXPECT_EQ(newUser.errorLabel().text(), "");
        EXPECT_EQ(current(), ScreensModel::SELECT_SUB_GAME_B);
        EXPECT_EQ(PlayerModel::model().displayName(), c.kept);
        taken.push_back(c.kept);
        // On disk at once, as typed.
        auto record = game.record("game_progress");
        ASSERT_TRUE(record);
        bool stored = false;
        for (const auto& [key, player] : record->items()) {
            stored = stored || player.value("displayName", std::string()) == c.kept;
        }
        EXPECT_TRUE(stored) << record->dump();
        ASSERT_TRUE(pupil.tap(pupil.top<UiButtons>()->exitButton())) << pupil.lastError;
    }
    EXPECT_EQ(taken.size(), 11u);

    // Afresh: every taken name is on the load-player screen, as typed, and loads its player.
    ASSERT_TRUE(game.restart());
    ASSERT_TRUE(game.started());
    ASSERT_EQ(ScreensModel::model().currentScreen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(PlayerModel::model().getPlayerList().size(), taken.size());
    ASSERT_TRUE(pupil.tap("Load Player")) << pupil.lastError;
    SelectUser& list = *dynamic_cast<SelectUser*>(screens()->getView(ScreensModel::SELECT_USER));
    std::vector<std::string> listed;
    for (int page = 0; page < 5; ++page) {
        for (DataButton* b : list.playerButtons()) {
            if (b->visible()) {
                listed.push_back(b->label());
            }
        }
        if (!list.rightArrow().visible()) {
            break;
        }
        ASSERT_TRUE(pupil.tap(list.rightArrow())) << pupil.lastError;
    }
    EXPECT_EQ(listed, taken);
    const std::string chosen = list.playerButtons()[0]->label();
    ASSERT_TRUE(pupil.tap(*list.playerButtons()[0])) << pupil.lastError;
    EXPECT_EQ(PlayerModel::model().displayName(), chosen);
    std::cout << "[ names    ] " << names().size() << " tried, " << taken.size() << " taken\n";
}

}  // namespace
