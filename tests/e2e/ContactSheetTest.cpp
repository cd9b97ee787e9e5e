// The contact sheet: every screen and dialog at the five window shapes pupils and teachers use
// (640 x 480, 850 x 640, 1024 x 768, 1334 x 750, 1920 x 1080), and a miss in every topic (the
// answer balloon and the worked line), written as pictures for a person to look at. It only
// runs when SHARDMINE_SCREENS names the folder to write to (scripts/screens does that; see
// docs/screens.md); SHARDMINE_SCREENS_WINDOWS may name other window sizes ("640x480,1920x1080").
// Each window gets a folder of full-size pictures and one contact_<window>.png of them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "controller/MenuDialogs.h"
#include "controller/UiScreensController.h"
#include "engine/controls/PopUpManager.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/render/ImageCodec.h"
#include "game/Game.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/SubGame.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/SelectSubGameA.h"

namespace {

// Drives one real game session per window size through its screens and keeps a picture at each
// stop. A ContactSheet owns the session, its temporary save folder and the pupil that plays it;
// each shot is saved at full size at once and also kept in memory, and write() later shrinks them
// all into a single sheet with a text index. The test at the end sets the order: it moves the game
// on through the controllers, the models or the pupil, then takes the shot. Each stop builds on
// the state left by the earlier ones, so moving a step changes what later pictures show.
struct Shot {
    std::string name;
    eng::PixelImage picture;
};

// An unset or empty variable gives the built-in list. Each entry is cut at its first x: in
// "640x480" that is at index 3, giving 640 and 480. An entry without an x is left out; one with an
// x needs a number on both sides, since std::stoi throws otherwise.
std::vector<eng::WindowSize> windows() {
    const char* listed = std::getenv("SHARDMINE_SCREENS_WINDOWS");
    std::string text = listed != nullptr && *listed != '\0'
                           ? listed
                           : "640x480,850x640,1024x768,1334x750,1920x1080";
    std::vector<eng::WindowSize> out;
    std::stringstream in(text);
    std::string one;
    while (std::getline(in, one, ',')) {
        const size_t x = one.find('x');
        if (x != std::string::npos) {
            out.push_back({std::stoi(one.substr(0, x)), std::stoi(one.substr(x + 1))});
        }
    }
    return out;
}

// A picture shrunk by averaging whole boxes of pixels, to `width` pixels across.
eng::PixelImage thumbnail(const eng::PixelImage& full, int width) {
    // The step is how many source pixels go into one thumbnail pixel, the same both ways, so the
    // shape is kept. 640 x 480 shrunk to 400 across has a step of 1.6 and a height of 300; column
    // 0 then averages source column 0, and column 1 averages source columns 1 and 2.
    const float step = float(full.width()) / float(width);
    const int height = std::max(1, int(float(full.height()) / step));
    eng::PixelImage out(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A picture narrower than the thumbnail has a step below 1, where both ends of a box
            // can round to the same pixel. The max keeps each box at least one pixel wide and
            // high: at a step of 0.6, column 0 would run from 0 to 0 and is widened to 0 to 1.
            const int x0 = int(float(x) * step), x1 = std::max(x0 + 1, int(float(x + 1) * step));
            const int y0 = int(float(y) * step), y1 = std::max(y0 + 1, int(float(y + 1) * step));
            int sum[3] = {0, 0, 0}, n = 0;
            for (int yy = y0; yy < std::min(y1, full.height()); ++yy) {
                for (int xx = x0; xx < std::min(x1, full.width()); ++xx) {
                    const eng::Color c = full.pixel(xx, yy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    ++n;
                }
            }
            // Guards the division below: a box that the picture's edges cut down to nothing comes
            // out black.
            n = std::max(n, 1);
            out.setPixel(x, y,
                         {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n), 255});
        }
    }
    return out;
}

// The shots in rows of four thumbnails on a dark ground, in the order they were taken.
eng::PixelImage contactSheet(const std::vector<Shot>& shots) {
    constexpr int COLUMNS = 4, THUMB = 400, GAP = 12;
    std::vector<eng::PixelImage> thumbs;
    int cellHeight = 0;
    for (const Shot& s : shots) {
        thumbs.push_back(thumbnail(s.picture, THUMB));
        // The tallest thumbnail sets the height of all the rows, so a shorter one leaves ground
        // showing below it and nothing overlaps.
        cellHeight = std::max(cellHeight, thumbs.back().height());
    }
    // Rounded up, so a part-filled last row still gets its space: 21 shots make (21 + 3) / 4 = 6
    // rows.
    const int rows = (int(thumbs.size()) + COLUMNS - 1) / COLUMNS;
    eng::PixelImage sheet(GAP + COLUMNS * (THUMB + GAP), GAP + rows * (cellHeight + GAP));
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            sheet.setPixel(x, y, {40, 40, 48, 255});
        }
    }
    for (size_t i = 0; i < thumbs.size(); ++i) {
        // Shot 5, counted from 0, falls in column 1 of row 1, so its left edge is 12 + 1 * 412 =
        // 424.
        const int left = GAP + int(i % COLUMNS) * (THUMB + GAP);
        const int top = GAP + int(i / COLUMNS) * (cellHeight + GAP);
        for (int y = 0; y < thumbs[i].height(); ++y) {
            for (int x = 0; x < thumbs[i].width(); ++x) {
                sheet.setPixel(left + x, top + y, thumbs[i].pixel(x, y));
            }
        }
    }
    return sheet;
}

// One window's session and the shots taken in it. Call shot() as often as needed, then write()
// once at the end.
class ContactSheet {
  public:
    ContactSheet(const std::filesystem::path& out, eng::WindowSize window)
        : _name(std::to_string(window.width) + "x" + std::to_string(window.height)),
          _folder(out / _name),
          _game({.saveFolder = _saves.path() / "saves", .window = window}) {
        std::filesystem::create_directories(_folder);
    }

    e2e::GameSession& game() { return _game; }
    e2e::Pupil& pupil() { return _pupil; }

    // The screen as it is once its fades and moves have ended.
    void shot(const std::string& name) {
        _game.step(40);
        Shot s{name, _game.host().renderFrame()};
        std::ostringstream file;
        // Numbers start at 1 and are padded to two digits, so the files sort in the order taken:
        // with 8 shots held the next is 09, with 9 it is 10. The number comes from the count so
        // far, which is why the shot is added to the list only after its file is named.
        file << (_shots.size() < 9 ? "0" : "") << _shots.size() + 1 << "_" << name << ".png";
        EXPECT_TRUE(eng::savePng(s.picture, (_folder / file.str()).string())) << file.str();
        _shots.push_back(std::move(s));
    }

    // The sheet and its index (the pictures' names in the sheet's order, four a row).
    void write(const std::filesystem::path& out) {
        EXPECT_TRUE(
            eng::savePng(contactSheet(_shots), (out / ("contact_" + _name + ".png")).string()));
        std::ofstream index(out / ("contact_" + _name + ".txt"));
        index << "window " << _name << ", pictures \"" << Settings::resId << "\"\n";
        for (size_t i = 0; i < _shots.size(); ++i) {
            // The 4 here must match COLUMNS in contactSheet, or the index points at the wrong
            // pictures. Shot 5, counted from 0, is listed as row 2, picture 2.
            index << "row " << i / 4 + 1 << ", picture " << i % 4 + 1 << ": " << _shots[i].name
                  << "\n";
        }
    }

  private:
    // The order of these members matters. They are built from top to bottom, so _folder can use
    // _name and _game can use the path of _saves; they are destroyed in reverse, so the session
    // ends before its temporary save folder goes.
    std::string _name;
    std::filesystem::path _folder;
    testsupport::TempFolder _saves;
    e2e::GameSession _game;
    e2e::Pupil _pupil{_game};
    std::vector<Shot> _shots;
};

std::vector<int32_t> objectivesOf(SubGame& topic) {
    std::vector<int32_t> ids;
    for (const auto& level : topic.levels()) {
        ids.push_back(level->id());
    }
    return ids;
}

// Once set, the flag stays set, so a hit that falls between two looks by missOnce is not lost.
struct HitListener : IModelListener {
    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string& key) override {
        hit = hit || key == "hit";
    }
    bool hit = false;
};

// Throws at a crystal that does not answer until one such throw has hit.
bool missOnce(e2e::GameSession& game, e2e::Pupil& pupil) {
    // Gives up after 12 throws, or as soon as the game does not take an aim within 1200 steps.
    // After each throw it waits until something is hit or the game takes an aim again, which
    // covers a throw that hits nothing.
    GameModel& rules = GameModel::model();
    HitListener listener;
    rules.suscribe(&listener);
    for (int tries = 0; tries < 12 && !listener.hit; ++tries) {
        if (!game.host().stepUntil([&] { return pupil.game()->takesAim(); }, 1200)) {
            break;
        }
        pupil.throwWrong();
        game.host().stepUntil([&] { return listener.hit || pupil.game()->takesAim(); }, 600);
    }
    // The listener lives on this function's stack, so it must be taken off the model before the
    // return; the early break passes through here too.
    rules.unsuscribe(&listener);
    // The first hit ends the loop whether right or wrong, so a throw that struck a right crystal
    // gives false.
    return listener.hit && !rules.lastHitRight();
}

TEST(ContactSheetTest, EveryScreenAtEveryWindowShape) {
    const char* outText = std::getenv("SHARDMINE_SCREENS");
    if (outText == nullptr || *outText == '\0') {
        GTEST_SKIP() << "SHARDMINE_SCREENS names the folder for the pictures (scripts/screens)";
    }
    if (!std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png")) {
        GTEST_SKIP() << "the data folder has not been built";
    }
    const std::filesystem::path out = outText;
    for (const eng::WindowSize window : windows()) {
        // Seeded again for each window, so that every size starts from the same random sequence.
        eng::seedUniform(29);
        ContactSheet sheet(out, window);
        e2e::GameSession& game = sheet.game();
        e2e::Pupil& pupil = sheet.pupil();
        ASSERT_TRUE(game.start());
        ASSERT_TRUE(game.started());
        UiScreensController& screens = *UiScreensController::instance();
        PlayerModel& players = PlayerModel::model();

        sheet.shot("entry");
        screens.newUser();
        game.step(5);
        pupil.type("Maximilian Montgomery");
        sheet.shot("new_player");
        for (const std::string name : {"Maximilian Montgomery", "Ann", "Mohammed Al-Mansur"}) {
            ASSERT_TRUE(players.newUserData(name)) << name;
        }
        screens.loadUser();
        sheet.shot("players");
        ASSERT_TRUE(players.loadUserData(players.userName()));

        // Two saved games, one with its objectives chosen.
        SubGame* times = AppModel::model().getSubgameById(SubGameIds::MULTIPLICATION);
        SubGame* reading = AppModel::model().getSubgameById(SubGameIds::READ_NUMBERS);
        ASSERT_TRUE(times && reading);
        players.setSubgame(players.addSubGame(reading->id()));
        players.setLevels(objectivesOf(*reading));
        players.setDifficulty(1);
        screens.selectSubGame();
        sheet.shot("saved_games");
        // These two lines run only if the dialog is on top and has a row. Without them one shot is
        // missing, and the numbers of all later files in this window drop by one.
        if (auto* saved = pupil.top<SelectSubGameA>(); saved && !saved->rows().empty()) {
            pupil.tap(*saved->rows().front());
            sheet.shot("saved_game_chosen");
        }
        screens.newSubGame();
        sheet.shot("topics");
        players.setSubgame(players.addSubGame(times->id()));
        screens.selectLevel();
        sheet.shot("objectives");
        // This overload takes the chosen objectives, here just the topic's first, and leads on to
        // the difficulty; the call without arguments above opens the choice itself.
        screens.selectLevel(std::vector<int32_t>{times->levels().front()->id()});
        sheet.shot("difficulty");
        screens.selectDifficulty(1);
        sheet.shot("settings_start");
        // Dialogs are cleared before the next stop, here and below, so that none is left lying
        // over the following picture.
        eng::PopUpManager::instance().removeAllPopUps();
        sheet.shot("missions");
        if (MenuDialogs* dialogs = MenuDialogs::current()) {
            dialogs->showSettings(false);
            sheet.shot("settings");
            pupil.tap(SettingsDlg::instance().pageButton());
            sheet.shot("settings_more");
            eng::PopUpManager::instance().removeAllPopUps();
            dialogs->showHelp();
            sheet.shot("help");
            eng::PopUpManager::instance().removeAllPopUps();
            // A score is put in first so that the table has something to show.
            HighScoresModel::model().addScore(players.userName(), players.displayName(),
                                              times->id(), 0, 1, objectivesOf(*times), 2400);
            dialogs->showHighScores(0);
            sheet.shot("high_scores");
            eng::PopUpManager::instance().removeAllPopUps();
        }

        // The times tables: the opening panel, play, a miss, a loss and its review, a win.
        screens.selectMission(0);
        // With the 40 steps inside shot(), the panel is pictured 70 steps after the mission is
        // chosen, before waitForMissionStart lets it run on.
        game.step(30);
        sheet.shot("opening_panel");
        ASSERT_TRUE(pupil.waitForMissionStart());
        sheet.shot("mission");
        // A miss is required here, while the loop over the other topics accepts its absence and
        // names the picture accordingly.
        ASSERT_TRUE(missOnce(game, pupil));
        game.step(10);
        sheet.shot("miss_times_tables");
        ASSERT_TRUE(pupil.playToLose());
        game.step(200);
        sheet.shot("mission_lost");
        if (GameEnd* end = pupil.top<GameEnd>()) {
            EXPECT_TRUE(pupil.tap(end->reviewButton())) << pupil.lastError;
            sheet.shot("review_times_tables");
        }
        // The same mission is started again from the beginning, since the last run of it was lost.
        screens.selectMission(0);
        ASSERT_TRUE(pupil.waitForMissionStart());
        ASSERT_TRUE(pupil.playToWin());
        game.step(200);
        sheet.shot("mission_won");

        // A miss in every other topic, with all its objectives.
        for (const AppModel::Entry& e : AppModel::model().subGames()) {
            SubGame& topic = *e.subGame;
            if (&topic == times) {
                continue;
            }
            // The app returns to the menu and gets a few steps there before the saved games are
            // changed underneath it.
            AppModel::model().setAppStatus(AppModel::MISSION_MENU);
            game.step(5);
            // One saved game is deleted before another is added, so the list does not grow with
            // each topic.
            players.deleteSubgame(0);
            players.setSubgame(players.addSubGame(topic.id()));
            players.setLevels(objectivesOf(topic));
            players.setDifficulty(1);
            screens.selectMission(0);
            ASSERT_TRUE(pupil.waitForMissionStart()) << topic.name();
            // A throw at a wrong crystal may hit a right one on its way; the sheet then shows
            // the screen after those throws, named so.
            const bool missed = missOnce(game, pupil);
            game.step(10);
            sheet.shot((missed ? "miss_topic" : "no_miss_topic") + std::to_string(topic.id()));
            if (!missed) {
                continue;
            }
            if (&topic == reading) {
                // Checked with EXPECT, so a failure here is reported but the remaining topics are
                // still pictured and the sheet still written.
                EXPECT_TRUE(pupil.playToLose()) << pupil.lastError;
                game.step(200);
                GameEnd* end = pupil.top<GameEnd>();
                EXPECT_NE(end, nullptr) << "status " << GameModel::model().status();
                if (end != nullptr) {
                    EXPECT_TRUE(pupil.tap(end->reviewButton())) << pupil.lastError;
                    sheet.shot("review_reading_numbers");
                }
            }
        }
        // Reached only if no ASSERT above has failed: a failed one leaves the test at once, with
        // this window's full-size pictures on disk but no sheet or index, and the remaining
        // windows undrawn.
        sheet.write(out);
    }
}

}  // namespace
