// A record that exists but that this program may not read (another user's file on a shared
// computer, a roaming profile half copied): it must never be taken for an absent one and
// replaced. The program runs as a user who may not read it, in a forked child (as root the
// child drops to "nobody", since root reads everything).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/SaveStatusModel.h"
#include "model/UserSettingsModel.h"

using testsupport::readFile;
using testsupport::writeFile;
namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

std::string twentyPlayers() {
    std::string text = "{";
    for (int i = 0; i < 20; ++i) {
        text += (i ? ", " : "") + std::string("\"P") + std::to_string(i) +
                "\": {\"displayName\": \"P" + std::to_string(i) + "\", \"subGames\": []}";
    }
    return text + "}";
}

// Exit codes of the child: 0 when every check held, else the number of the first that failed.
int sittingWithoutReadAccess(const fs::path& folder) {
    if (::geteuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) {
        return 10;
    }
    if (::access((folder / "game_progress.json").c_str(), R_OK) == 0) {
        return 11;  // the test could not take the right away
    }
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    SaveStatusModel::model().reset();
    UserSettingsModel::model().load();
    PlayerModel& players = PlayerModel::model();
    players.load();
    HighScoresModel::model().load();
    if (players.hasUsers()) {
        return 1;
    }
    // The pupil plays on in memory ...
    if (!players.newUserData("Ivo")) {
        return 2;
    }
    players.setSubgame(players.addSubGame(2));
    players.setGameProgress(0, 500, 2);
    if (players.getMissionScore(0) != 500 || !players.loadUserData("Ivo")) {
        return 3;
    }
    // ... and is told that progress is not kept; the other records work as usual.
    if (SaveStatusModel::model().problem() != SaveStatusModel::NOT_SAVED) {
        return 4;
    }
    HighScoresModel::model().addScore("Ivo", "Ivo", 2, 0, 1, {1}, 500);
    if (!store.load("high_scores")) {
        return 5;
    }
    return 0;
}

}  // namespace

TEST(UnreadableRecord, IsNeverReplacedInThatSittingAndIsReadAgainOnceItCanBe) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    const fs::path record = folder / "game_progress.json";
    const std::string players = twentyPlayers();
    writeFile(record, players);
    ASSERT_EQ(::chmod(record.c_str(), 0), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(sittingWithoutReadAccess(folder));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";

    // Untouched: the same file, the same bytes, nothing set aside.
    ASSERT_EQ(::chmod(record.c_str(), 0644), 0);
    EXPECT_EQ(readFile(record), players);
    for (const std::string& file : testsupport::fileNames(folder)) {
        EXPECT_EQ(file.find(".corrupt-"), std::string::npos) << file;
    }

    // The next sitting that may read it finds all twenty.
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    PlayerModel::model().load();
    EXPECT_EQ(PlayerModel::model().getPlayerList().size(), 20u);
}

TEST(UnreadableRecord, AnIoErrorWhileReadingCountsAsUnreadable) {
    // A record whose bytes cannot be read (a failing disk): stood in for by a file of /proc that
    // opens but refuses to be read.
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    fs::create_symlink("/proc/self/mem", temp.path() / "game_progress.json");
    eng::FileRecordStore store(temp.path());
    testsupport::useRecords(store);
    SaveStatusModel::model().reset();
    PlayerModel::model().load();
    EXPECT_EQ(store.read("game_progress").state, eng::RecordStore::State::UNREADABLE);
    EXPECT_TRUE(PlayerModel::model().newUserData("Ivo"));
    EXPECT_TRUE(fs::is_symlink(temp.path() / "game_progress.json"));
    EXPECT_EQ(SaveStatusModel::model().problem(), SaveStatusModel::NOT_SAVED);
    SaveStatusModel::model().reset();
}

TEST(UnreadableRecord, OnceReadableAndFoundDamagedItIsKeptAsideAsItIs) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    const fs::path record = folder / "game_progress.json";
    const std::string damaged = twentyPlayers().substr(0, 150);
    writeFile(record, damaged);
    ASSERT_EQ(::chmod(record.c_str(), 0), 0);

    // A sitting that may not read it cannot tell it is damaged: it leaves it alone.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int code = sittingWithoutReadAccess(folder);
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check " << WEXITSTATUS(status) << " failed";
    ASSERT_EQ(::chmod(record.c_str(), 0644), 0);
    EXPECT_EQ(readFile(record), damaged);

    // The next sitting reads it, finds it damaged, and keeps it aside byte for byte.
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    PlayerModel::model().load();
    EXPECT_FALSE(PlayerModel::model().hasUsers());
    std::vector<std::string> aside;
    for (const std::string& file : testsupport::fileNames(folder)) {
        if (file.rfind("game_progress.corrupt-", 0) == 0) {
            aside.push_back(file);
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(folder / aside[0]), damaged);
}
