// Two or three copies of the game on one save folder (a second click on the icon, two pupils
// on one account): forked processes run the real models on the real file store at the same
// time, each adding players. No player whose save a copy acknowledged may be lost; a copy that
// cannot save says so (the folder is in use). Where the folder cannot be locked, the copies
// merge what the others wrote instead.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/SaveStatusModel.h"
#include "model/UserSettingsModel.h"
#include "support/FailingFolderLock.h"
#include "support/Program.h"

namespace fs = std::filesystem;

namespace {

// The real store, noting whether its last write was done.
class WatchedStore : public eng::RecordStore {
  public:
    explicit WatchedStore(const fs::path& folder) : _files(folder) {}
    std::optional<std::string> load(const std::string& name) override { return _files.load(name); }
    Loaded read(const std::string& name) override { return _files.read(name); }
    bool save(const std::string& name, const std::string& text) override {
        _lastSaved = _files.save(name, text);
        return _lastSaved;
    }
    bool setAside(const std::string& name) override { return _files.setAside(name); }
    bool usedElsewhere() override { return _files.usedElsewhere(); }
    void allowMerge(const std::string& name) override { _files.allowMerge(name); }
    bool changedElsewhere(const std::string& name) override {
        return _files.changedElsewhere(name);
    }
    std::optional<std::string> lastKnown(const std::string& name) override {
        return _files.lastKnown(name);
    }
    bool lastSaved() const { return _lastSaved; }

  private:
    eng::FileRecordStore _files;
    bool _lastSaved = false;
};

int rounds() {
    const char* text = std::getenv("SHARED_FOLDER_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 15;
}

constexpr int COPIES = 3;
constexpr int PLAYERS_EACH = 3;
constexpr int ANSWERS_EACH = 3;
constexpr int32_t TOPIC = SubGameIds::MULTIPLICATION;
const char* const SHARED_PLAYER = "Sam";

int64_t missionScore(int round, int copy) {
    return 100 * (round + 1) + copy;
}

void writeLine(int fd, const std::string& line) {
    std::string text = line + "\n";
    (void)!::write(fd, text.data(), text.size());
}

// One copy of the game: opens the records, says it is ready, waits for the start signal, then
// adds its players, reporting each acknowledged one ("A name") and whether it was told the
// folder is in use ("U").
[[noreturn]] void copyOfTheGame(const fs::path& folder, int round, int copy, int goFd, int out,
                                bool withoutLock) {
    std::optional<testsupport::FailingFolderLock> noLock;
    if (withoutLock) {
        noLock.emplace();
    }
    WatchedStore store(folder);
    testsupport::useRecords(store);
    SaveStatusModel::model().reset();
    UserSettingsModel::model().load();
    PlayerModel& players = PlayerModel::model();
    players.load();
    HighScoresModel::model().load();
    writeLine(out, "R");
    char go = 0;
    (void)!::read(goFd, &go, 1);
    for (int i = 0; i < PLAYERS_EACH; ++i) {
        std::string name =
            "r" + std::to_string(round) + "c" + std::to_string(copy) + "p" + std::to_string(i);
        if (players.newUserData(name) && store.lastSaved()) {
            writeLine(out, "A " + name);
        }
    }
    if (withoutLock) {
        // Where copies merge, one pupil playing in all of them at once: a mission won in each,
        // answers to one fact, a high score each.
        FactsModel& facts = FactsModel::model();
        facts.load();
        bool saved = players.loadUserData(SHARED_PLAYER);
        players.setSubgame(0);
        saved = saved && players.setGameProgress(copy, missionScore(round, copy), 1) &&
                store.lastSaved();
        for (int i = 0; i < ANSWERS_EACH; ++i) {
            ValueData question;
            question.display = "7 x 8 = ?";
            facts.count(SHARED_PLAYER, TOPIC, 0, question, i % 2 == 0, nullptr);
            facts.flush();
            saved = saved && store.lastSaved();
        }
        HighScoresModel::model().addScore(SHARED_PLAYER, SHARED_PLAYER, TOPIC, round, 1, {},
                                          100 + copy);
        if (saved && store.lastSaved()) {
            writeLine(out, "S");
        }
    }
    if (SaveStatusModel::model().problem() == SaveStatusModel::IN_USE) {
        writeLine(out, "U");
    }
    ::close(out);
    ::_exit(0);
}

struct Copy {
    pid_t pid = -1;
    int go = -1;   // parent writes the start signal here
    int out = -1;  // parent reads the reports here
    std::string text;
};

// Reads a child's reports until it closes its end (or the limit passes).
void readAll(Copy& c) {
    char buffer[256];
    while (true) {
        pollfd p{c.out, POLLIN, 0};
        if (::poll(&p, 1, 20000) <= 0) {
            return;
        }
        ssize_t n = ::read(c.out, buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        c.text.append(buffer, static_cast<size_t>(n));
    }
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::set<std::string> playersOnDisk(const fs::path& folder) {
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    PlayerModel::model().load();
    std::set<std::string> names;
    for (const PlayerListEntry& p : PlayerModel::model().getPlayerList()) {
        names.insert(p.name);
    }
    return names;
}

// The pupil who plays in every copy where copies merge, with one saved game.
void addSharedPlayer(const fs::path& folder) {
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    PlayerModel& players = PlayerModel::model();
    players.load();
    ASSERT_TRUE(players.newUserData(SHARED_PLAYER));
    players.setSubgame(players.addSubGame(TOPIC));
    players.setLevels({*AppModel::objectiveIdsOf(TOPIC)->begin()});
    players.setDifficulty(1);
}

// What the copies of this round and the rounds before gave the shared pupil is all there.
void expectSharedPlayerWhole(const fs::path& folder, int round) {
    eng::FileRecordStore store(folder);
    testsupport::useRecords(store);
    PlayerModel& players = PlayerModel::model();
    players.load();
    ASSERT_TRUE(players.loadUserData(SHARED_PLAYER));
    players.setSubgame(0);
    ASSERT_EQ(players.getSubgames().size(), 1u);
    for (int copy = 0; copy < COPIES; ++copy) {
        EXPECT_EQ(players.getMissionScore(copy), missionScore(round, copy)) << "copy " << copy;
    }
    FactsModel& facts = FactsModel::model();
    facts.load();
    const std::vector<const learning::Fact*> counted = facts.factsOf(SHARED_PLAYER);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0]->asked, int64_t(round + 1) * COPIES * ANSWERS_EACH);
    EXPECT_EQ(counted[0]->right, int64_t(round + 1) * COPIES * ((ANSWERS_EACH + 1) / 2));
    HighScoresModel& scores = HighScoresModel::model();
    scores.load();
    std::multiset<double> table;
    for (const HighScoreRow& row : scores.getSubGameScores(TOPIC, round, 1)) {
        table.insert(row.score);
    }
    EXPECT_EQ(table, (std::multiset<double>{100, 101, 102}));
}

}  // namespace

static void copiesAtOnce(bool withoutLock) {
    testsupport::TempFolder temp;
    const fs::path folder = temp.path();
    fs::create_directories(folder);
    if (withoutLock) {
        addSharedPlayer(folder);
    }
    std::set<std::string> acknowledged;
    int toldInUse = 0;
    const int total = rounds();
    for (int round = 0; round < total; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<Copy> copies(COPIES);
        for (int i = 0; i < COPIES; ++i) {
            int go[2], out[2];
            ASSERT_EQ(::pipe(go), 0);
            ASSERT_EQ(::pipe(out), 0);
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(go[1]);
                ::close(out[0]);
                for (int j = 0; j < i; ++j) {  // the other copies' ends are not this one's
                    ::close(copies[size_t(j)].go);
                    ::close(copies[size_t(j)].out);
                }
                copyOfTheGame(folder, round, i, go[0], out[1], withoutLock);
            }
            ::close(go[0]);
            ::close(out[1]);
            copies[size_t(i)] = {pid, go[1], out[0], {}};
        }
        // All have read the records before any writes: the case that lost players.
        for (Copy& c : copies) {
            char ready[2] = {};
            pollfd p{c.out, POLLIN, 0};
            ASSERT_GT(::poll(&p, 1, 20000), 0);
            ASSERT_EQ(::read(c.out, ready, 2), 2);
        }
        for (Copy& c : copies) {
            (void)!::write(c.go, "g", 1);
            ::close(c.go);
        }
        int fullCopies = 0;
        for (Copy& c : copies) {
            readAll(c);
            ::close(c.out);
            int status = 0;
            ASSERT_EQ(::waitpid(c.pid, &status, 0), c.pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            int acks = 0;
            bool inUse = false;
            bool sharedSaved = false;
            for (const std::string& line : linesOf(c.text)) {
                if (line.rfind("A ", 0) == 0) {
                    acknowledged.insert(line.substr(2));
                    ++acks;
                } else if (line == "U") {
                    inUse = true;
                } else if (line == "S") {
                    sharedSaved = true;
                }
            }
            if (withoutLock) {
                // Every copy saves everything: what the others wrote is merged in.
                EXPECT_EQ(acks, PLAYERS_EACH) << c.text;
                EXPECT_FALSE(inUse) << c.text;
                EXPECT_TRUE(sharedSaved) << c.text;
            } else {
                // A copy saves everything, or nothing and says why.
                EXPECT_TRUE(acks == PLAYERS_EACH || (acks == 0 && inUse)) << c.text;
            }
            fullCopies += acks == PLAYERS_EACH ? 1 : 0;
            toldInUse += inUse ? 1 : 0;
        }
        if (!withoutLock) {
            EXPECT_EQ(fullCopies, 1) << "one copy holds the folder and saves";
        } else {
            expectSharedPlayerWhole(folder, round);
        }

        std::set<std::string> disk = playersOnDisk(folder);
        for (const std::string& name : acknowledged) {
            EXPECT_TRUE(disk.count(name)) << name << " was acknowledged and then lost";
        }
        EXPECT_EQ(disk.size(), acknowledged.size() + (withoutLock ? 1 : 0));
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    if (withoutLock) {
        EXPECT_EQ(acknowledged.size(), size_t(total * COPIES * PLAYERS_EACH));
        EXPECT_EQ(toldInUse, 0);
    } else {
        EXPECT_EQ(acknowledged.size(), size_t(total * PLAYERS_EACH));
        EXPECT_EQ(toldInUse, total * (COPIES - 1));
    }
    // No temporary file is left behind by any of them.
    for (const std::string& file : testsupport::fileNames(folder)) {
        EXPECT_FALSE(file.ends_with(".tmp")) << file;
    }
}

TEST(SharedSaveFolder, CopiesOfTheGameAtOnceNeverLoseAnAcknowledgedPlayer) {
    copiesAtOnce(false);
}

// Where the lock cannot be taken, each write first compares the record on disk with what the
// copy last read or wrote: a record another copy changed is merged with it (players, saved
// games, facts, high scores), so every copy saves everything and none is told to stop.
TEST(SharedSaveFolder, WithoutTheFolderLockNoCopyWritesOverAnother) {
    copiesAtOnce(true);
}

TEST(SharedSaveFolder, TheRealProgramStartedOnAFolderInUseReadsItWritesNothingAndSaysWhy) {
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    // The first copy's sitting, holding the folder.
    eng::FileRecordStore first(temp.path());
    const std::string settings = "{\n  \"musicActive\": false\n}\n";
    ASSERT_TRUE(first.save("userSettings", settings));

    e2e::Program::Result r = e2e::Program::run({"--headless", "--frames", "120", "--window",
                                                "480x320", "--save-dir", temp.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", loaded,"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("in use by another copy of the game"), std::string::npos) << r.err;
    EXPECT_EQ(testsupport::fileNames(temp.path()), std::vector<std::string>{"userSettings.json"});
    EXPECT_EQ(testsupport::readFile(temp.path() / "userSettings.json"), settings);
}

TEST(SharedSaveFolder, SpecialFilesUnderRecordNamesNeitherHangNorStopTheRealProgram) {
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    ASSERT_EQ(::mkfifo((temp.path() / "high_scores.json").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", temp.path() / "game_progress.json");
    e2e::Program::Result r = e2e::Program::run(
        {"--headless", "--frames", "60", "--window", "480x320", "--save-dir", temp.path().string()},
        60'000);
    EXPECT_EQ(r.signal, 0) << "it hung and was killed";
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find(", loaded,"), std::string::npos) << r.out;
    // Both were kept aside as they are (the FIFO and the link themselves).
    int aside = 0;
    for (const std::string& file : testsupport::fileNames(temp.path())) {
        struct stat info {};
        ASSERT_EQ(::lstat((temp.path() / file).c_str(), &info), 0);
        if (file.find(".corrupt-") != std::string::npos) {
            ++aside;
            EXPECT_TRUE(S_ISFIFO(info.st_mode) || S_ISLNK(info.st_mode)) << file;
        }
    }
    EXPECT_EQ(aside, 2);
}
