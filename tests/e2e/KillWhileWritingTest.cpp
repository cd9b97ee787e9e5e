// The program killed with SIGKILL at random moments while it writes its records, many times:
// every restart must find records that parse and hold a complete state that was written, the
// last acknowledged one or the one being written, and never lose one.
//
// A forked child runs the real models on a real save folder, the way the game loop records
// wins: progress of the saved game, a high-score row and a switch, three records per win. It
// tells the parent (through a pipe) after each record's write returned. The parent kills it at
// a random moment and reads the folder back with the real models.
//
// SHARDMINE_KILLS sets the number of kills (200 by default; scripts/soak runs 10,000).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t TOPIC = 7;
constexpr int32_t DIFFICULTY = 2;
constexpr int64_t MISSIONS = 6;  // wins go round the missions, each round scoring higher
const std::string KEY = "Kim_Lee";
const std::string DISPLAY = "Kim Lee";

// Win number `step` (from 0): its mission, score and stars. Scores grow with every win, so
// the best score on disk tells how many wins a record holds.
int32_t missionOf(int64_t step) {
    return static_cast<int32_t>(step % MISSIONS);
}
int64_t scoreOf(int64_t step) {
    return (step / MISSIONS + 1) * 1000 + step % MISSIONS;
}
int32_t starsOf(int64_t step) {
    return static_cast<int32_t>(1 + step % 3);
}
int64_t winsOfBestScore(int64_t score) {
    return (score / 1000 - 1) * MISSIONS + score % 1000 + 1;
}
// The music switch after `wins` wins: each win sets it to (win number is even).
bool musicAfter(int64_t wins) {
    return (wins - 1) % 2 == 0;
}

// How many wins each record holds.
struct Counts {
    int64_t progress = 0;
    int64_t scores = 0;
    int64_t settings = 0;
};

struct Ack {
    char record;  // 'p' progress, 's' scores, 'u' settings
    uint32_t wins;
};

// A run of the program on the store: its models read their records from it.
std::unique_ptr<ProgramRun> openRecords(eng::RecordStore& store) {
    return std::make_unique<ProgramRun>(store);
}

// The child: starts the program's models on the folder and records wins until it is killed.
[[noreturn]] void recordWinsUntilKilled(const fs::path& folder, Counts from, int ackFd) {
    eng::FileRecordStore store(folder);
    auto run = openRecords(store);
    PlayerModel& players = PlayerModel::model();
    if (!players.loadUserData(KEY)) {
        ::_exit(3);
    }
    players.setSubgame(0);
    auto ack = [ackFd](char record, int64_t wins) {
        Ack a{record, static_cast<uint32_t>(wins)};
        if (::write(ackFd, &a, sizeof a) != static_cast<ssize_t>(sizeof a)) {
            ::_exit(5);
        }
    };
    // A win whose first records were written before the last kill is finished, not repeated.
    for (int64_t step = from.settings; step < from.settings + 100'000; ++step) {
        if (step >= from.progress) {
            players.setGameProgress(missionOf(step), scoreOf(step), starsOf(step));
            ack('p', step + 1);
        }
        if (step >= from.scores) {
            HighScoresModel::model().addScore(KEY, DISPLAY, TOPIC, missionOf(step), DIFFICULTY, {3},
                                              static_cast<double>(scoreOf(step)));
            ack('s', step + 1);
        }
        UserSettingsModel::model().setSetting(UserSettingsModel::MUSIC_ACTIVE, step % 2 == 0);
        ack('u', step + 1);
    }
    ::_exit(4);
}

// What the folder holds, read as the next start of the program reads it.
struct ReadBack {
    Counts counts;
    bool temporaryLeft = false;
};

// The wins a record holds, checked against the exact state those wins write. Fails the test
// (and returns false) when a record does not parse, is incomplete or holds no written state.
bool readBack(const fs::path& folder, const Counts& acked, ReadBack& out) {
    for (const std::string& file : testsupport::fileNames(folder)) {
        if (file.size() > 4 && file.ends_with(".tmp")) {
            out.temporaryLeft = true;
            continue;
        }
        EXPECT_TRUE(file == "game_progress.json" || file == "high_scores.json" ||
                    file == "userSettings.json")
            << "unexpected file " << file;
        nlohmann::json parsed =
            nlohmann::json::parse(testsupport::readFile(folder / file), nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << file << " does not parse";
        if (parsed.is_discarded()) {
            return false;
        }
    }

    eng::FileRecordStore store(folder);
    auto run = openRecords(store);
    PlayerModel& players = PlayerModel::model();
    EXPECT_TRUE(players.loadUserData(KEY)) << "the player was lost";
    if (players.getSubgames().size() != 1) {
        ADD_FAILURE() << "the saved game was lost";
        return false;
    }
    players.setSubgame(0);
    const SavedGame& game = players.getSubgames()[0];
    EXPECT_EQ(game.subgameId, TOPIC);
    EXPECT_EQ(game.levels, (std::vector<int32_t>{3}));
    EXPECT_EQ(game.difficulty, DIFFICULTY);

    // Progress: every mission holds the score and stars of its last win.
    int64_t best = 0;
    for (const auto& score : game.scores) {
        best = std::max(best, score.value_or(0));
    }
    Counts& c = out.counts;
    c.progress = best == 0 ? 0 : winsOfBestScore(best);
    const size_t missionsWon = static_cast<size_t>(std::min<int64_t>(c.progress, MISSIONS));
    EXPECT_EQ(game.scores.size(), missionsWon);
    EXPECT_EQ(game.stars.size(), missionsWon);
    for (int64_t m = 0; m < static_cast<int64_t>(missionsWon); ++m) {
        int64_t last = m + MISSIONS * ((c.progress - 1 - m) / MISSIONS);
        EXPECT_EQ(players.getMissionScore(int32_t(m)), scoreOf(last)) << "mission " << m;
        EXPECT_EQ(players.getMissionStars(int32_t(m)), starsOf(last)) << "mission " << m;
    }

    // High scores: each mission's table holds its wins, newest (highest) first, at most ten.
    HighScoresModel& scores = HighScoresModel::model();
    int64_t bestRow = 0;
    for (int32_t m = 0; m < MISSIONS; ++m) {
        for (const HighScoreRow& row : scores.getSubGameScores(TOPIC, m, DIFFICULTY)) {
            bestRow = std::max(bestRow, static_cast<int64_t>(row.score));
        }
    }
    c.scores = bestRow == 0 ? 0 : winsOfBestScore(bestRow);
    for (int32_t m = 0; m < MISSIONS; ++m) {
        std::vector<HighScoreRow> expected;
        for (int64_t step = c.scores - 1; step >= 0 && expected.size() < 10; --step) {
            if (missionOf(step) == m) {
                expected.push_back({KEY, DISPLAY, {3}, static_cast<double>(scoreOf(step))});
            }
        }
        EXPECT_EQ(scores.getSubGameScores(TOPIC, m, DIFFICULTY), expected) << "mission " << m;
    }

    // Settings: the switch tells which of the two possible states is on disk.
    if (!fs::exists(folder / "userSettings.json")) {
        c.settings = 0;
    } else {
        bool music = UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE);
        c.settings = acked.settings >= 1 && musicAfter(acked.settings) == music
                         ? acked.settings
                         : acked.settings + 1;
        EXPECT_EQ(musicAfter(c.settings), music);
    }

    // A state that was written: the acknowledged one or the one in flight, in write order.
    for (auto [disk, ack, name] : {std::tuple{c.progress, acked.progress, "game_progress"},
                                   std::tuple{c.scores, acked.scores, "high_scores"},
                                   std::tuple{c.settings, acked.settings, "userSettings"}}) {
        EXPECT_GE(disk, ack) << name << " lost an acknowledged write";
        EXPECT_LE(disk, ack + 1) << name << " holds a state never written";
    }
    EXPECT_LE(c.settings, c.scores);
    EXPECT_LE(c.scores, c.progress);
    EXPECT_LE(c.progress, c.settings + 1);
    return !::testing::Test::HasFailure();
}

int killsWanted() {
    const char* text = std::getenv("SHARDMINE_KILLS");
    int n = text != nullptr ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

TEST(KillWhileWriting, EveryRestartFindsCompleteRecordsOfAWrittenState) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder);
    {
        eng::FileRecordStore store(folder);
        auto run = openRecords(store);
        PlayerModel& players = PlayerModel::model();
        ASSERT_TRUE(players.newUserData(DISPLAY));
        players.setSubgame(players.addSubGame(TOPIC));
        players.setLevels({3});
        players.setDifficulty(DIFFICULTY);
    }

    const int kills = killsWanted();
    const unsigned seed = 20240613;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> acksBeforeKill(0, 4);
    std::uniform_int_distribution<int> extraMicroseconds(0, 3000);
    Counts disk;
    int halfWritten = 0;
    int betweenRecords = 0;
    int duringStartUp = 0;

    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + " (seed " + std::to_string(seed) + ")");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            recordWinsUntilKilled(folder, disk, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        Counts acked = disk;
        auto take = [&](const Ack& a) {
            int64_t* count = a.record == 'p'   ? &acked.progress
                             : a.record == 's' ? &acked.scores
                                               : &acked.settings;
            *count = std::max<int64_t>(*count, a.wins);
        };
        // Wait for a few writes to finish, then let a random moment of the next ones pass.
        int acks = acksBeforeKill(random);
        Ack a{};
        for (int i = 0; i < acks && ::read(pipeFds[0], &a, sizeof a) == sizeof a; ++i) {
            take(a);
        }
        if (acks == 0) {
            ++duringStartUp;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended by itself, status " << status;
        while (::read(pipeFds[0], &a, sizeof a) == sizeof a) {
            take(a);
        }
        ::close(pipeFds[0]);

        ReadBack back;
        ASSERT_TRUE(readBack(folder, acked, back));
        EXPECT_GE(back.counts.progress, disk.progress) << "progress went backwards";
        halfWritten += back.temporaryLeft ? 1 : 0;
        betweenRecords += (back.counts.progress != back.counts.settings) ? 1 : 0;
        disk = back.counts;
    }
    std::cout << "[kills] " << kills << " kills survived; " << disk.progress
              << " wins recorded in all; " << halfWritten
              << " kills left a half-written temporary file; " << betweenRecords
              << " fell between the records of one win; " << duringStartUp
              << " came during start-up\n";
    EXPECT_GT(disk.progress, 0);
}

}  // namespace
