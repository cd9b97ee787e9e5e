#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controller/AppLayer.h"
#include "mvc/SingleViewController.h"

namespace eng {
class Host;
}
class AppModel;
class ScreensModel;

// The menu layer: owns the eight menu screens, shows one at a time, and decides which screen
// comes next. The screens only report what the pupil chose; each operation stores the choice
// and moves on, passing over screens whose question the current saved game already answered.
class UiScreensController : public SingleViewController, public AppLayer {
  public:
    UiScreensController();
    ~UiScreensController() override;

    // The menu layer of the application model, or null when none is installed.
    static UiScreensController* instance();

    // Registers the screens and opens the entry screen. Once.
    void init() override;

    void entryScreen();
    void newUser(const std::string& name = "", bool submitted = false);
    void loadUser(const std::string& name = "", bool submitted = false);
    void selectSubGame(int32_t index = -1);
    void newSubGame(int32_t topicId = -1);
    void deleteSubGame(int32_t index);
    void selectLevel(const std::optional<std::vector<int32_t>>& levels = std::nullopt);
    void selectDifficulty(int32_t difficulty = 0);
    void selectMission(int32_t index = -1);
    // The review of the saved game at index (the current one for -1), from the screen shown
    // now, to which reviewBack() returns.
    void review(int32_t index = -1);
    void reviewBack();
    // A practice mission of the current saved game's topic, favouring its missed facts; the
    // objective choice first when none is chosen.
    void practise();

    // The classroom (additions). The classroom screen: progress files, the teacher's set, class
    // list and PIN, with the outcome of the last of them.
    void classroom(const std::string& message = "");
    const std::string& classroomMessage() const { return _classroomMessage; }
    // The outcome of "Save my progress", once (the saved-games screen shows it).
    std::string takeSaveMessage() { return std::exchange(_saveMessage, std::string()); }
    // "Today: <set>": the pupil chooses a name, then plays the set's topic with its objectives.
    void playSet();
    bool playingSet() const { return _playingSet; }
    // A name of the class list tapped: that player, made when new.
    void pickClassName(const std::string& name);

    // The file list: progress files to load, sets to open, the folders to save progress to, or
    // the device's players for the teacher to delete one.
    enum class Files { LOAD_PROGRESS, OPEN_SET, SAVE_PROGRESS, DELETE_PLAYER };
    void files(Files mode);
    Files filesMode() const { return _filesMode; }
    // A file (or, saving, a folder) of the list chosen.
    void filePicked(const std::string& path);
    // A file's text the pupil brought (loading progress or opening a set).
    void fileBrought(const std::string& text);
    // A set, class list or progress was handed over from outside (a link, a dropped file): the
    // screens that show them are drawn afresh; others (a name half typed, a mission) are left.
    void handedOver();

    // Runs a teacher's action ("open_set", "close_set", "class_list", "set_pin",
    // "delete_player", "quit"), through the PIN screen when a PIN is set.
    void guarded(const std::string& action);
    enum class PinMode { CHECK, NEW, AGAIN };
    PinMode pinMode() const { return _pinMode; }
    const std::string& pinMessage() const { return _pinMessage; }
    void pinEntered(const std::string& pin);
    void pinCancelled();
    // The class list's editor: names typed or pasted, whether "new player" is kept.
    void saveClassList(const std::string& names, bool locked);
    void clearClassList();
    // Deletes the player's saved games, answers and high-score rows from the device (asked
    // first on the list of players); the other players keep everything.
    void deletePlayer(const std::string& key);

    bool active() const override { return _active; }
    void setActive(bool active) override;
    // Shows the current screen afresh (its show step rebuilds it from the models).
    void refresh();

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    AppModel* _appModel = nullptr;
    ScreensModel* _screensModel = nullptr;
    bool _active = true;
    bool _initialised = false;
    std::string _reviewReturn;
    void runAction(const std::string& action);
    // Where the host hands files to the user itself, it keeps or brings them instead of the list.
    void handFiles(eng::Host& host);
    void enterSet();

    bool _playingSet = false;
    Files _filesMode = Files::LOAD_PROGRESS;
    std::string _classroomMessage;
    std::string _saveMessage;
    std::string _pendingAction;
    PinMode _pinMode = PinMode::CHECK;
    std::string _pinMessage;
    std::string _newPin;
};
