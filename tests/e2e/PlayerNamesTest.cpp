// Names pupils type, through the player model on the real start-up and a restart: each is
// either stored and given back exactly, or refused with the player screens' message; nothing
// else breaks, and no name ever reaches a file name.
#include <gtest/gtest.h>

#include <iostream>

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/PlayerModel.h"
#include "support/GameSession.h"

namespace {

// Feeds a table of typed names to the player model inside a started game and checks each outcome
// before and after a restart. The table also says which names must be refused, and a helper gives
// the form in which an accepted one comes back. The first test creates the accepted players in
// table order, gives each a score, restarts on the same save folder and compares the player list
// index by index, so creation order matters. The second checks which different spellings count as
// one player.
struct Name {
    const char* what;
    std::string typed;
    // The result expected the first time the name is entered; entering an accepted name again must
    // fail.
    bool accepted;
};

std::string repeat(const std::string& part, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

// The list is static, so the pointers the first test keeps to its rows stay valid. No two accepted
// rows may share a key: adding "Lou" beside "  Lou  " would make the later one fail as already
// used.
const std::vector<Name>& names() {
    // The row with a NUL passes its length, 5, because a string built from the bare literal would
    // end at "Nu". The 500 emoji take four bytes each, so that name is 2000 bytes long.
    static const std::vector<Name> list{
        {"empty", "", false},
        {"one blank", " ", false},
        {"blanks only", "     ", false},
        {"tabs and newlines only", "\t\n \r\n\t", false},
        {"wide blanks only", "\xE3\x80\x80\xC2\xA0\xE2\x80\x83", false},
        {"plain", "Sam", true},
        {"with a space", "Sam Smith", true},
        {"blanks around", "  Lou  ", true},
        {"500 letters", repeat("a", 500), true},
        {"500 emoji", repeat("\xF0\x9F\x90\xB8", 500), true},
        {"emoji", "\xF0\x9F\xA6\x8A Fox \xF0\x9F\x8C\x9F", true},
        {"emoji with joiners and a flag",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xAC\xF0\x9F\x87\xA7", true},
        {"Arabic, right to left", "\xD9\x84\xD9\x8A\xD9\x84\xD9\x89", true},
        {"Hebrew with a digit", "\xD7\xA0\xD7\x95\xD7\xA2\xD7\x94 2", true},
        {"right-to-left override", "\xE2\x80\xAEtxt.exe", true},
        {"combining accents", "Zoe\xCC\x88 Ame\xCC\x81lie", true},
        {"double quotes", "\"Bo\" \"Jo\"", true},
        {"single quotes", "O'Neil", true},
        {"backslashes", "C:\\Users\\kid\\", true},
        {"a JSON fragment", "\"}, \"x\": {\"displayName\": \"", true},
        {"control characters", "Al\x01\x02\x1b[31m\x7f", true},
        {"newline inside", "Ann\nMarie", true},
        {"carriage return inside", "Kai\rLee", true},
        {"a NUL inside", std::string("Nu\0ll", 5), true},
        {"a path", "../../etc/passwd", true},
        {"a record name", "game_progress", true},
        {"a shell command", "$(rm -rf ~); `reboot` | cat", true},
        {"markup", "<b>Tom</b> &amp; <script>", true},
        {"format codes", "%s%n%x {0}", true},
        {"zero-width space", "\xE2\x80\x8B", true},  // not white space: a (strange) name
        {"invalid UTF-8 kept as replacement", "Bad\xFF\xFE", true},
    };
    return list;
}

// What the model keeps and the records hold: invalid UTF-8 becomes U+FFFD, and letters with
// combining marks are composed (NFC).
std::string stored(const std::string& typed) {
    // Neither FF nor FE can occur in UTF-8, and each gets its own three-byte U+FFFD, so the 5
    // typed bytes come back as 9.
    if (typed == "Bad\xFF\xFE") {
        return "Bad\xEF\xBF\xBD\xEF\xBF\xBD";
    }
    // "e" followed by U+0308 becomes the single letter U+00EB, and "e" followed by U+0301 becomes
    // U+00E9.
    if (typed == "Zoe\xCC\x88 Ame\xCC\x81lie") {
        return "Zo\xC3\xAB Am\xC3\xA9lie";
    }
    // Everything else comes back as typed, outer blanks included. A new row whose text the model
    // alters needs its own case above.
    return typed;
}

TEST(PlayerNames, EachIsStoredExactlyOrRefusedWithTheMessage) {
    testsupport::TempFolder saves;
    e2e::GameSession game({saves.path()});
    ASSERT_TRUE(game.start());
    PlayerModel& players = PlayerModel::model();

    std::vector<const Name*> accepted;
    for (const Name& n : names()) {
        SCOPED_TRACE(n.what);
        bool ok = players.newUserData(n.typed);
        EXPECT_EQ(ok, n.accepted) << players.errorMessage();
        if (!ok) {
            EXPECT_EQ(players.errorMessage(), "Please enter a valid name");
            // A refused name must not be loadable either, and gives the same message.
            EXPECT_FALSE(players.loadUserData(n.typed));
            EXPECT_EQ(players.errorMessage(), "Please enter a valid name");
            continue;
        }
        accepted.push_back(&n);
        EXPECT_EQ(players.displayName(), stored(n.typed));
        EXPECT_EQ(players.userName(), PlayerModel::playerKey(n.typed));
        // The new subgame is selected first, so that the score of 100 for mission 0 lands in it;
        // both are looked up again after the restart.
        players.setSubgame(players.addSubGame(1));
        players.setGameProgress(0, 100, 1);
        // The same name again is taken.
        EXPECT_FALSE(players.newUserData(n.typed));
        EXPECT_EQ(players.errorMessage(), "Name already used");
    }
    game.step(60);

    // The restart uses the same save folder, so the checks below see what was saved, not what the
    // first run held in memory.
    ASSERT_TRUE(game.restart());
    PlayerModel& restarted = PlayerModel::model();  // the new run's
    ASSERT_TRUE(game.started());
    std::vector<PlayerListEntry> list = restarted.getPlayerList();
    // This must stop the test on a mismatch, as the loop below indexes the list by the accepted
    // names.
    ASSERT_EQ(list.size(), accepted.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
        SCOPED_TRACE(accepted[i]->what);
        EXPECT_EQ(list[i].displayName, stored(accepted[i]->typed));
        EXPECT_EQ(list[i].name, PlayerModel::playerKey(accepted[i]->typed));
        // The list gives the key, not the display name, and loading by that key must find the same
        // player with the display name intact.
        ASSERT_TRUE(restarted.loadUserData(list[i].name)) << restarted.errorMessage();
        EXPECT_EQ(restarted.displayName(), stored(accepted[i]->typed));
        EXPECT_EQ(restarted.getSubgames().size(), 1u);
        restarted.setSubgame(0);
        EXPECT_EQ(restarted.getMissionScore(0), 100);
    }
    // Names are data: the folder holds the one record, whatever was typed.
    EXPECT_EQ(game.saveFiles(), std::vector<std::string>{"game_progress.json"});
    EXPECT_TRUE(game.record("game_progress"));
    std::cout << "[names] " << names().size() << " names tried, " << accepted.size()
              << " accepted, " << names().size() - accepted.size() << " refused\n";
}

// Keys drop outer blanks, wide ones included, and treat a space and an underscore alike.
TEST(PlayerNames, NamesThatMeetInOneKeyAreTakenOnce) {
    testsupport::TempFolder saves;
    e2e::GameSession game({saves.path()});
    ASSERT_TRUE(game.start());
    PlayerModel& players = PlayerModel::model();
    ASSERT_TRUE(players.newUserData("Ann Lee"));
    // The last literal is split because a hex escape takes every hex digit that follows: unsplit,
    // the "A" of "Ann" would be read as part of \x80.
    for (const std::string same : {"Ann_Lee", " Ann Lee ", "\tAnn Lee\n",
                                   "\xE3\x80\x80"
                                   "Ann Lee"}) {
        EXPECT_FALSE(players.newUserData(same)) << same;
        EXPECT_EQ(players.errorMessage(), "Name already used");
    }
    EXPECT_TRUE(players.newUserData("Ann  Lee"));  // two spaces: another key
    EXPECT_TRUE(players.newUserData("ann lee"));   // keys keep their letter case
    ASSERT_TRUE(game.restart());
    PlayerModel& restarted = PlayerModel::model();  // the new run's
    // "Ann Lee", "Ann  Lee" and "ann lee" remain; the four refused spellings added nothing.
    EXPECT_EQ(restarted.getPlayerList().size(), 3u);
}

}  // namespace
