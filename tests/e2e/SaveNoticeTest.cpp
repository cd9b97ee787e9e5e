// The pupil is told, once, in the game, when progress is not being kept: a full disk that
// refuses the progress record while the high scores are still written, a record that cannot
// be read, a save folder that another copy of the game holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <set>
#include <string>

#include "engine/controls/Alert.h"
#include "engine/controls/Button.h"
#include "engine/controls/PopUpManager.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "support/GameSession.h"
#include "support/Pupil.h"

namespace fs = std::filesystem;

namespace {

// alertsSaying compares this with the whole message by equality, so a changed word or space in the
// game's text has to be changed here too, or every count of this notice is 0.
const std::string NOT_SAVED =
    "Your progress cannot be saved on this computer. You can go on playing, but what you do now "
    "will be lost when the game closes.";
const std::string IN_USE =
    "Shard Mine is already open in another window. Nothing you do in this window will be "
    "saved, so please close it and play in the other one.";

// The real store on the folder, with the disk full for the listed records only.
class FullForSomeRecords : public eng::RecordStore {
  public:
    FullForSomeRecords(const fs::path& folder, std::set<std::string> full)
        : _files(folder), _full(std::move(full)) {}
    // Reading and setting aside go straight to the real store; writing is the one operation made
    // to fail.
    std::optional<std::string> load(const std::string& name) override { return _files.load(name); }
    bool save(const std::string& name, const std::string& text) override {
        ++saves;
        // The set is looked up first, so a listed record never reaches the file store and its
        // file, if there is one, is left as it was.
        return _full.count(name) == 0 && _files.save(name, text);
    }
    bool setAside(const std::string& name) override { return _files.setAside(name); }

    static inline int saves = 0;

  private:
    eng::FileRecordStore _files;
    std::set<std::string> _full;
};

// The message boxes open on the stage.
std::vector<eng::Alert*> openAlerts() {
    // Looks at the top pop-up alone, so the result holds one alert or none. With no pop-up, or
    // another kind on top, the cast gives null and the list stays empty.
    std::vector<eng::Alert*> alerts;
    eng::DisplayObject* top = eng::PopUpManager::instance().topPopUp();
    if (auto* alert = dynamic_cast<eng::Alert*>(top)) {
        alerts.push_back(alert);
    }
    return alerts;
}

int alertsSaying(const std::string& message) {
    int n = 0;
    for (eng::Alert* a : openAlerts()) {
        n += a->message() == message ? 1 : 0;
    }
    return n;
}

void pressOk(e2e::GameSession& game) {
    game.step(120);  // past the entry screen's opening
    std::vector<eng::Alert*> alerts = openAlerts();
    // A failed ASSERT leaves only this helper, and the calling test goes on. The two size checks
    // guard the [0] accesses below.
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(alerts[0]->buttons().size(), 1u);
    eng::Button* ok = alerts[0]->buttons()[0];
    EXPECT_EQ(ok->label(), "OK");
    e2e::Pupil pupil(game);
    EXPECT_TRUE(pupil.tap(*ok)) << pupil.lastError;
}

}  // namespace

TEST(SaveNotice, AFullDiskForTheProgressRecordIsToldOnceWhileHighScoresAreStillWritten) {
    testsupport::TempFolder temp;
    e2e::GameSession::Options options{temp.path()};
    // The store is chosen through the options, so this must be set before the session is built
    // from them.
    options.store = [](const fs::path& folder) {
        return std::make_unique<FullForSomeRecords>(folder, std::set<std::string>{"game_progress"});
    };
    e2e::GameSession game(options);
    ASSERT_TRUE(game.start());
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 0) << "nothing has failed yet";

    // high_scores is not in the refused set, so this write succeeds and must raise no notice.
    HighScoresModel::model().addScore("Ivo", "Ivo", 2, 0, 1, {1}, 500);
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 0);
    EXPECT_TRUE(game.record("high_scores"));

    // newUserData still returns true: the player exists in memory although the record was refused.
    ASSERT_TRUE(PlayerModel::model().newUserData("Ivo"));  // the write fails
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 1);
    EXPECT_FALSE(game.record("game_progress"));
    pressOk(game);
    EXPECT_TRUE(openAlerts().empty());

    // Once a sitting: further failures stay quiet.
    PlayerModel::model().setSubgame(PlayerModel::model().addSubGame(2));
    PlayerModel::model().setGameProgress(0, 900, 3);
    game.step(10);
    EXPECT_TRUE(openAlerts().empty());
    EXPECT_EQ(PlayerModel::model().getMissionScore(0), 900);  // kept in memory
}

// The failure comes while the status is START and stays untold through CONTINUE; the notice
// appears only after COMPLETE. The statuses are set directly on the model, so no mission has to be
// played.
TEST(SaveNotice, AFailureDuringAThrowIsToldWhenTheMissionStopsRunning) {
    testsupport::TempFolder temp;
    e2e::GameSession::Options options{temp.path()};
    options.store = [](const fs::path& folder) {
        return std::make_unique<FullForSomeRecords>(
            folder, std::set<std::string>{"game_progress", "high_scores"});
    };
    e2e::GameSession game(options);
    ASSERT_TRUE(game.start());
    GameModel::model().setStatus(GameModel::START);
    // Here high_scores is refused too, so adding this score is itself the failing write.
    HighScoresModel::model().addScore("Ivo", "Ivo", 2, 0, 1, {1}, 500);
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 0) << "the message waits while the pupil throws";
    GameModel::model().setStatus(GameModel::CONTINUE);
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 0);
    GameModel::model().setStatus(GameModel::COMPLETE);
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 1);
}

TEST(SaveNotice, ARecordThatCannotBeReadIsToldAtStartUp) {
    testsupport::TempFolder temp;
    // A folder under the record's file name makes reading fail even for root, whom permission bits
    // would not stop. It has to exist before the game starts.
    fs::create_directories(temp.path() / "game_progress.json");  // cannot be read as a record
    e2e::GameSession game({temp.path()});
    ASSERT_TRUE(game.start());
    game.step(10);
    EXPECT_EQ(alertsSaying(NOT_SAVED), 1);
    pressOk(game);
    // The streamed message is evaluated only when the expectation fails, so [0] is not reached on
    // an empty list.
    EXPECT_TRUE(openAlerts().empty()) << openAlerts()[0]->message();
}

TEST(SaveNotice, ASecondCopyOnTheSameSaveFolderSaysSoAndWritesNothing) {
    testsupport::TempFolder temp;
    fs::create_directories(temp.path());
    // The first copy: it holds the folder for its sitting.
    eng::FileRecordStore first(temp.path());
    // The value false is what the music check further down looks for, to show that the second copy
    // read this file.
    ASSERT_TRUE(first.save("userSettings", "{\"musicActive\": false}\n"));

    e2e::GameSession game({temp.path()});
    ASSERT_TRUE(game.start());
    game.step(10);
    EXPECT_EQ(alertsSaying(IN_USE), 1);
    EXPECT_FALSE(UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE))
        << "the second copy reads the records";
    // The player is accepted in memory, while the next check finds no progress record on disk.
    ASSERT_TRUE(PlayerModel::model().newUserData("Ivo"));
    EXPECT_FALSE(game.record("game_progress"));
    pressOk(game);
    EXPECT_TRUE(openAlerts().empty());
}

namespace {

// A real file system of 64 kB on a folder (tmpfs; needs the right to mount, which CI has as
// root), taken away again at the end.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(const fs::path& at) : _at(at) {
        fs::create_directories(at);
        // A refused mount is only noted, so that the test can skip through mounted() instead of
        // failing.
        _mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    // Unmounts only what was mounted here. MNT_DETACH detaches the folder at once, even if a file
    // on it is still open.
    ~SmallFileSystem() {
        if (_mounted) {
            ::umount2(_at.c_str(), MNT_DETACH);
        }
    }
    bool mounted() const { return _mounted; }

    // Writes a file until the disk is full.
    void fill(const fs::path& file) const {
        int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string block(4096, 'x');
        // A short write still counts as progress; the loop ends when a call returns 0 or -1. At 64
        // kB, at most 16 blocks of 4096 bytes fit.
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        // Single bytes then use up any space too small for a whole block, so that not even a tiny
        // record finds room.
        std::string byte(1, 'x');
        while (fd >= 0 && ::write(fd, byte.data(), 1) > 0) {
        }
        ::close(fd);
    }

  private:
    fs::path _at;
    bool _mounted = false;
};

}  // namespace

TEST(SaveNotice, ARealFullDiskIsToldAndWhatWasKeptInMemoryIsWrittenOnceThereIsRoom) {
    testsupport::TempFolder temp;
    // Declared after temp and so destroyed before it: the file system is unmounted before the
    // folder around it goes.
    SmallFileSystem disk(temp.path() / "disk");
    if (!disk.mounted()) {
        GTEST_SKIP() << "no right to mount a small file system here (the simulated full disk "
                        "above covers the game's side)";
    }
    // The saves lie inside the small file system, so they share its 64 kB with the filler.
    const fs::path saves = temp.path() / "disk" / "saves";
    {
        e2e::GameSession game({saves});
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(PlayerModel::model().newUserData("Ivo"));
        // This record is written while there is room, giving the later failed write an older one
        // to leave intact.
        ASSERT_TRUE(game.record("game_progress"));

        disk.fill(temp.path() / "disk" / "filler");
        PlayerModel::model().setSubgame(PlayerModel::model().addSubGame(2));
        PlayerModel::model().setGameProgress(0, 900, 3);
        game.step(10);
        EXPECT_EQ(alertsSaying(NOT_SAVED), 1);
        // Memory now holds one saved game with 900 points, but the file still shows the player as
        // first written, with no saved games.
        EXPECT_EQ((*game.record("game_progress"))["Ivo"]["subGames"].size(), 0u)
            << "the old record stays whole";
        pressOk(game);

        // Room again: the next write holds everything kept in memory meanwhile.
        fs::remove(temp.path() / "disk" / "filler");
        // Only the difficulty changes here, yet the 900 is then found on disk: a write carries the
        // player's whole state, not just the latest change.
        PlayerModel::model().setDifficulty(2);
        auto record = game.record("game_progress");
        ASSERT_TRUE(record);
        EXPECT_EQ((*record)["Ivo"]["subGames"][0]["scores"][0], 900);
        // Neither the failed write nor the later good one may leave a temporary file among the
        // saves.
        for (const std::string& file : testsupport::fileNames(saves)) {
            EXPECT_FALSE(file.ends_with(".tmp")) << file;
        }
    }
}
