// Thousands of player and high-score operations with restarts in between, checked after each
// restart against a plain model of what should have been kept: the records stay complete, and
// the memory the program holds does not grow once the records have reached their full size.
//
// SHARDMINE_SOAK_OPS sets the number of operations (2,000 by default; scripts/soak runs 200,000).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <tuple>

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer's run-time library (its header is not always installed).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "engine/platform/RecordStoreTestSupport.h"
#include "model/AppModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

namespace {

// Bytes the program holds on its heap now.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer replaces malloc with its own allocator, so glibc's figures would not cover the
    // program's blocks.
    return __sanitizer_get_current_allocated_bytes();
#else
    // glibc serves large requests by mapping memory directly and counts them apart, in hblkhd.
    // uordblks alone would miss a large buffer that is not released.
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The names stress the key and the JSON text. A key has outer blanks removed and inner ones turned
// into underscores, so "Ben Ng" and "Ben_Ng" compete for one player; the blank name tries the
// refusal of an empty key; the line break, quotes and backslash need escaping in the file.
const std::vector<std::string> NAMES{"Ava",    "Ben Ng",           " Cy ", "Dee\nDee",
                                     "Ben_Ng", "\xF0\x9F\x90\xB8", "   ",  "\"Q\\\""};
// Operations choose from this list with pick(0, 1), so a change in its length needs a change there
// as well.
const std::vector<int32_t> TOPICS{1, 9};

// The objective ids a topic offers, in order.
const std::vector<int32_t>& objectivesOf(int32_t topic) {
    // Filled on first use and kept. Entries of a std::map do not move when others are added, so
    // the returned reference stays valid. The ids come out of a set and are therefore sorted.
    // Callers pick from 0 to size - 1, so each topic used must offer at least one.
    static std::map<int32_t, std::vector<int32_t>> ids;
    auto it = ids.find(topic);
    if (it == ids.end()) {
        std::set<int32_t> offered = AppModel::objectiveIdsOf(topic).value_or(std::set<int32_t>{});
        it = ids.emplace(topic, std::vector<int32_t>(offered.begin(), offered.end())).first;
    }
    return it->second;
}
// Small on purpose of the memory check: 2 topics, 3 missions and 3 difficulties make 18 tables,
// few enough to fill up early in a run.
constexpr int32_t SCORE_MISSIONS = 3;
// Bounds the score and star lists at 30 entries for a game, so a player's record has a largest
// size.
constexpr int32_t PROGRESS_MISSIONS = 30;
// The test's own limit: at five games the next step deletes one instead of adding.
constexpr size_t MAX_SAVED_GAMES = 5;

// What the records should hold, kept the plain way.
struct Expected {
    struct Player {
        std::string key;
        std::string displayName;
        std::vector<SavedGame> games;
    };
    std::vector<Player> players;
    // The key of the chosen player, empty when none is chosen.
    std::string current;
    // Kept when another player is chosen or a game is deleted, so it may point past the end of the
    // list; game() checks for that.
    int32_t currentGame = 0;
    // Keyed by topic, mission and difficulty, with the rows of each table in order of score, best
    // first.
    std::map<std::tuple<int32_t, int32_t, int32_t>, std::vector<HighScoreRow>> tables;
    bool sfx = true;
    bool music = true;

    // The pointer leads into the vector, so it is good only until the next player is added.
    Player* player(const std::string& key) {
        auto it = std::find_if(players.begin(), players.end(),
                               [&](const Player& p) { return p.key == key; });
        return it == players.end() ? nullptr : &*it;
    }
    // Null when no player is chosen or the index is out of range. With currentGame at 3, switching
    // to a player with two games gives null until a game is chosen again.
    SavedGame* game() {
        Player* p = player(current);
        if (p == nullptr || currentGame < 0 || currentGame >= int32_t(p->games.size())) {
            return nullptr;
        }
        return &p->games[size_t(currentGame)];
    }
};

// Applies each random operation twice, to the real models and to the plain copy in _expected, and
// compares the two in full in restartAndCheck. Both sides must start out empty. The choices come
// from one generator, so within one build a seed repeats its run, and an added or removed pick
// changes everything that follows it.
class Soak {
  public:
    explicit Soak(unsigned seed) : _random(seed) {}

    void operation() {
        PlayerModel& players = PlayerModel::model();
        // Ten equal chances. Progress takes two of them (6 and 7), and the settings take the last
        // through default.
        switch (pick(0, 9)) {
            case 0: {
                const std::string& name = NAMES[size_t(pick(0, int(NAMES.size()) - 1))];
                const std::string key = PlayerModel::playerKey(name);
                // A name whose key is empty or already taken must be refused, and a refusal must
                // leave the chosen player as it was.
                const bool fresh = !key.empty() && _expected.player(key) == nullptr;
                EXPECT_EQ(players.newUserData(name), fresh) << name;
                if (fresh) {
                    _expected.players.push_back({key, name, {}});
                    _expected.current = key;
                }
                break;
            }
            case 1:
                if (!_expected.players.empty()) {
                    const auto& p =
                        _expected.players[size_t(pick(0, int(_expected.players.size()) - 1))];
                    EXPECT_TRUE(players.loadUserData(p.key));
                    _expected.current = p.key;
                }
                break;
            case 2:
                if (Expected::Player* p = _expected.player(_expected.current)) {
                    // Below five games one is added, at five one is deleted, so a full player
                    // moves between five and four.
                    if (p->games.size() < MAX_SAVED_GAMES) {
                        SavedGame g;
                        g.subgameId = TOPICS[size_t(pick(0, 1))];
                        EXPECT_EQ(players.addSubGame(g.subgameId), int32_t(p->games.size()));
                        p->games.push_back(g);
                    } else {
                        int32_t index = pick(0, int(p->games.size()) - 1);
                        players.deleteSubgame(index);
                        // Later games move down by one while currentGame stays. With game 2
                        // chosen, deleting game 1 makes the former game 3 the chosen one.
                        p->games.erase(p->games.begin() + index);
                    }
                }
                break;
            case 3:
                if (Expected::Player* p = _expected.player(_expected.current)) {
                    // With no games size - 1 is -1; max keeps the range at 0 to 0, because pick
                    // needs low to be no greater than high.
                    _expected.currentGame = pick(0, std::max(0, int(p->games.size()) - 1));
                    players.setSubgame(_expected.currentGame);
                }
                break;
            case 4:
                if (SavedGame* g = _expected.game()) {
                    // Objectives the topic offers: others are dropped when the record is read.
                    const std::vector<int32_t>& offered = objectivesOf(g->subgameId);
                    std::vector<int32_t> ids;
                    for (int i = pick(1, 4); i > 0; --i) {
                        // The same id may be drawn twice. Repeats and order are both kept in the
                        // copy, so the record has to keep them too.
                        ids.push_back(offered[size_t(pick(0, int(offered.size()) - 1))]);
                    }
                    players.setLevels(ids);
                    g->levels = ids;
                }
                break;
            case 5:
                if (SavedGame* g = _expected.game()) {
                    g->difficulty = pick(1, 3);
                    players.setDifficulty(*g->difficulty);
                }
                break;
            case 6:
            case 7:
                if (!_expected.current.empty()) {
                    int32_t mission = pick(0, PROGRESS_MISSIONS - 1);
                    int64_t score = pick(0, 5000);
                    int32_t stars = pick(0, 3);
                    // Called even when the chosen player has no valid game. The copy then changes
                    // nothing, so the model has to ignore the call.
                    players.setGameProgress(mission, score, stars);
                    if (SavedGame* g = _expected.game()) {
                        size_t i = size_t(mission);
                        // Only a strictly better score replaces the old one, and its stars go with
                        // it. After 1200 with 2 stars, another 1200 with 3 stars leaves the 2.
                        if (i >= g->scores.size() || !g->scores[i] || *g->scores[i] < score) {
                            // Both lists grow together and must not shrink. Mission 4 in a new
                            // game gives length 5 with entries 0 to 3 unset; mission 2 in a list
                            // of 10 keeps the 10.
                            size_t length = std::max({g->scores.size(), g->stars.size(), i + 1});
                            g->scores.resize(length);
                            g->stars.resize(length);
                            g->scores[i] = score;
                            g->stars[i] = stars;
                        }
                    }
                }
                break;
            case 8: {
                auto key = std::make_tuple(TOPICS[size_t(pick(0, 1))], pick(0, SCORE_MISSIONS - 1),
                                           pick(1, 3));
                const std::vector<int32_t>& offered = objectivesOf(std::get<0>(key));
                // These names belong to no player in the progress record: the score tables are
                // kept independently of it. With only four names, one player may hold several
                // rows.
                HighScoreRow row{"P" + std::to_string(pick(0, 3)),
                                 "Pupil \xE2\x98\x85",
                                 {offered[size_t(pick(0, int(offered.size()) - 1))]},
                                 double(pick(0, 3000))};
                HighScoresModel::model().addScore(row.playerName, row.playerDisplayName,
                                                  std::get<0>(key), std::get<1>(key),
                                                  std::get<2>(key), row.levels, row.score);
                std::vector<HighScoreRow>& rows = _expected.tables[key];
                // A new row goes above those with an equal score. Adding 700 to 900, 700, 500 puts
                // it second, before the older 700.
                auto at = std::find_if(rows.begin(), rows.end(),
                                       [&](const HighScoreRow& r) { return r.score <= row.score; });
                rows.insert(at, row);
                // One row over the limit drops the last, which is the new row itself when its
                // score is the lowest.
                if (rows.size() > HighScoresModel::MAX_ROWS) {
                    rows.pop_back();
                }
                break;
            }
            default: {
                bool music = pick(0, 1) == 1;
                bool& which = music ? _expected.music : _expected.sfx;
                which = pick(0, 1) == 1;
                UserSettingsModel::model().setSetting(
                    music ? UserSettingsModel::MUSIC_ACTIVE : UserSettingsModel::SFX_ACTIVE, which);
                break;
            }
        }
    }

    // Starts the models afresh on the folder and compares everything with what was expected.
    void restartAndCheck() {
        // The same model objects load again, so whatever had not reached the disk is lost here and
        // shows up in the comparison below.
        PlayerModel::model().load();
        HighScoresModel::model().load();
        UserSettingsModel::model().load();
        _expected.current.clear();
        _expected.currentGame = 0;

        PlayerModel& players = PlayerModel::model();
        std::vector<PlayerListEntry> list = players.getPlayerList();
        // The loop below indexes both lists together, so a different length has to end the check.
        // The return leaves only this method; the test then stops at its HasFailure check.
        ASSERT_EQ(list.size(), _expected.players.size());
        for (size_t i = 0; i < list.size(); ++i) {
            // Players are expected in the order in which they were created, not sorted by name.
            const Expected::Player& p = _expected.players[i];
            EXPECT_EQ(list[i].name, p.key);
            EXPECT_EQ(list[i].displayName, p.displayName);
            ASSERT_TRUE(players.loadUserData(p.key));
            const std::vector<SavedGame>& games = players.getSubgames();
            ASSERT_EQ(games.size(), p.games.size()) << p.key;
            for (size_t g = 0; g < games.size(); ++g) {
                EXPECT_EQ(games[g].subgameId, p.games[g].subgameId);
                EXPECT_EQ(games[g].levels, p.games[g].levels);
                EXPECT_EQ(games[g].difficulty, p.games[g].difficulty);
                EXPECT_TRUE(games[g].scores == p.games[g].scores) << p.key << " game " << g;
                EXPECT_TRUE(games[g].stars == p.games[g].stars) << p.key << " game " << g;
            }
        }
        // As after a start-up: no player chosen yet.
        players.load();
        // Covers all 18 tables, including those without a row so far, so a row stored under the
        // wrong topic, mission or difficulty is found.
        for (int32_t topic : TOPICS) {
            for (int32_t mission = 0; mission < SCORE_MISSIONS; ++mission) {
                for (int32_t dif = 1; dif <= 3; ++dif) {
                    auto key = std::make_tuple(topic, mission, dif);
                    // Uses find because operator[] would add an empty table to the copy for each
                    // one looked up.
                    auto it = _expected.tables.find(key);
                    EXPECT_EQ(
                        HighScoresModel::model().getSubGameScores(topic, mission, dif),
                        it == _expected.tables.end() ? std::vector<HighScoreRow>{} : it->second);
                }
            }
        }
        EXPECT_EQ(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE), _expected.sfx);
        EXPECT_EQ(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE),
                  _expected.music);
    }

    // Both ends are included. The distribution is built anew for each call, so no state is carried
    // over outside _random.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

  private:
    std::mt19937 _random;
    Expected _expected;
};

int operationsWanted() {
    const char* text = std::getenv("SHARDMINE_SOAK_OPS");
    // atoi gives 0 for text that is not a number, so that, zero and negative values all fall back
    // to 2000.
    int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 2000;
}

TEST(RecordsSoak, ThousandsOfOperationsWithRestartsKeepEveryRecordCompleteAndMemoryFlat) {
    testsupport::FileStoreFixture files;
    // Loading from the fixture's new folder clears whatever the models held before, which matches
    // the empty copy inside Soak.
    PlayerModel::model().load();
    HighScoresModel::model().load();
    UserSettingsModel::model().load();

    const int operations = operationsWanted();
    const unsigned seed = 1313;
    Soak soak(seed);
    std::vector<size_t> heap;  // after each restart
    int restarts = 0;
    for (int done = 0; done < operations;) {
        // A round is 10 to 60 operations, and the last one is cut short at the total. 2000
        // operations therefore make between 34 and 200 restarts.
        for (int n = soak.pick(10, 60); n > 0 && done < operations; --n, ++done) {
            soak.operation();
        }
        soak.restartAndCheck();
        ++restarts;
        // Measured just after loading, with no player chosen, so the samples are taken in the same
        // state and differ only by the size of the records and by growth.
        heap.push_back(heapInUse());
        // Ends the run at the first bad round. Later rounds would only repeat the difference, and
        // the message gives what is needed to replay it.
        ASSERT_FALSE(::testing::Test::HasFailure())
            << "after " << done << " operations, seed " << seed;
        EXPECT_EQ(files.store().load("game_progress").has_value(), PlayerModel::model().hasUsers());
    }
    // Nothing was ever set aside: every record written could be read again.
    for (const std::string& file : testsupport::fileNames(files.folder())) {
        EXPECT_EQ(file.find("corrupt"), std::string::npos) << file;
        EXPECT_FALSE(file.ends_with(".tmp")) << file;
    }

    // The records fill up in the first quarter; from then on the heap stays where it was.
    ASSERT_GE(heap.size(), 8u);
    // With 80 samples from is 20 and mid is 20 + 60 / 2 = 50, so samples 20 to 49 are compared
    // with 50 to 79. The minimum of 8 above makes sure that neither range is empty.
    const size_t from = heap.size() / 4;
    const size_t mid = from + (heap.size() - from) / 2;
    const size_t early = *std::max_element(heap.begin() + long(from), heap.begin() + long(mid));
    const size_t late = *std::max_element(heap.begin() + long(mid), heap.end());
    std::cout << "[soak] " << operations << " operations, " << restarts << " restarts; heap "
              << early / 1024 << " KiB in the second quarter, " << late / 1024
              << " KiB at most in the second half\n";
    // The 128 KiB leave room for normal variation between rounds. The subtraction is unsigned, but
    // the message is built only on failure, when late is the larger.
    EXPECT_LE(late, early + 128 * 1024) << "the heap grew by " << (late - early) / 1024 << " KiB";
}

}  // namespace
