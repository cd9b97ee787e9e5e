/*
 * Decides which menu screen comes next and carries out what the pupil or teacher chose there. An
 * operation usually stores the choice in a model and then sets the current screen on ScreensModel;
 * that change comes back through afterChangeEvent(), which shows the view registered under the
 * screen's id. The steps from player to mission call one another, so a question the saved game
 * already answers is passed over. Classroom actions share the file mode, PIN mode and message
 * fields, which are set before the screen that reads them is shown. init() must run before the
 * other operations, since it sets the model pointers they use.
 */
#include "controller/UiScreensController.h"

#include <algorithm>
#include <memory>

#include "controller/MenuDialogs.h"
#include "engine/controls/Alert.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "model/FilePlaces.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/ProgressTransfer.h"
#include "model/ScreensModel.h"
#include "records/ProgressFile.h"
#include "views/ui/ClassListScreen.h"
#include "views/ui/ClassNamesScreen.h"
#include "views/ui/ClassServerScreen.h"
#include "views/ui/ClassroomScreen.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/FilesScreen.h"
#include "views/ui/NewUser.h"
#include "views/ui/PinScreen.h"
#include "views/ui/ReviewScreen.h"
#include "views/ui/SelectDifficulty.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"

namespace {

// True for an empty text as well as one of white space only, because both give npos. "  " is
// blank, " a" is not.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

UiScreensController::UiScreensController() {
    setName("ui_screens");
}

UiScreensController::~UiScreensController() {
    // The pointer is set only in init(), so a controller that was never initialised has nothing to
    // unsubscribe from.
    if (_screensModel) {
        _screensModel->unsuscribe(this);
    }
}

UiScreensController* UiScreensController::instance() {
    // The cast gives null both when no layer is installed and when the layer is of another type,
    // so callers must test the result.
    return dynamic_cast<UiScreensController*>(AppModel::model().uiScreens());
}

void UiScreensController::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    _appModel = &AppModel::model();
    _screensModel = &ScreensModel::model();
    _screensModel->init();
    // Subscribing and registering the views both come before entryScreen() below: its screen
    // change is shown through afterChangeEvent(), which needs the subscription and a view under
    // that id.
    _screensModel->suscribe(this);
    addView(ScreensModel::SELECT_SUB_GAME_A, BaseView::create<SelectSubGameA>());
    addView(ScreensModel::SELECT_SUB_GAME_B, BaseView::create<SelectSubGameB>());
    addView(ScreensModel::ENTRY_SCREEN, BaseView::create<EntryScreen>());
    addView(ScreensModel::NEW_USER, BaseView::create<NewUser>());
    addView(ScreensModel::SELECT_USER, BaseView::create<SelectUser>());
    addView(ScreensModel::SELECT_LEVEL, BaseView::create<SelectLevel>());
    addView(ScreensModel::SELECT_DIFFICULTY, BaseView::create<SelectDifficulty>());
    addView(ScreensModel::SELECT_MISSION, BaseView::create<SelectMission>());
    addView(ScreensModel::REVIEW, BaseView::create<ReviewScreen>());
    addView(ScreensModel::CLASSROOM, BaseView::create<ClassroomScreen>());
    addView(ScreensModel::FILES, BaseView::create<FilesScreen>());
    addView(ScreensModel::PIN, BaseView::create<PinScreen>());
    addView(ScreensModel::CLASS_LIST, BaseView::create<ClassListScreen>());
    addView(ScreensModel::CLASS_NAMES, BaseView::create<ClassNamesScreen>());
    addView(ScreensModel::CLASS_SERVER, BaseView::create<ClassServerScreen>());
    entryScreen();
}

void UiScreensController::entryScreen() {
    // Going back to the entry screen gives up a set that was being started. Otherwise the next
    // player chosen would be led into enterSet() instead of the saved games.
    _playingSet = false;
    _screensModel->setCurrentScreen(ScreensModel::ENTRY_SCREEN);
}

void UiScreensController::newUser(const std::string& name, bool submitted) {
    // A blank name opens the screen only when nothing was submitted. A submitted blank name goes
    // on to the model like any other, and if the model returns false the screen stays as it is.
    if (blank(name) && !submitted) {
        _screensModel->setCurrentScreen(ScreensModel::NEW_USER);
        return;
    }
    if (PlayerModel::model().newUserData(name)) {
        selectSubGame();
    }
}

void UiScreensController::loadUser(const std::string& name, bool submitted) {
    if (blank(name) && !submitted) {
        // A class list shows its names instead of the players of the device.
        _screensModel->setCurrentScreen(ClassroomModel::model().classList()
                                            ? ScreensModel::CLASS_NAMES
                                            : ScreensModel::SELECT_USER);
        return;
    }
    if (PlayerModel::model().loadUserData(name)) {
        selectSubGame();
    }
}

// With index -1 this asks which saved game to use; with 0 or more it takes that one. So
// selectSubGame(2) selects game 2 and goes on to the levels, while selectSubGame() shows the list,
// or the topic choice when there are no games yet. A set being played comes first, but only while
// no index is given.
void UiScreensController::selectSubGame(int32_t index) {
    PlayerModel& player = PlayerModel::model();
    if (_playingSet && index < 0) {
        enterSet();
        return;
    }
    if (!player.hasSubGames()) {
        newSubGame();
    } else if (index >= 0) {
        player.setSubgame(index);
        selectLevel();
    } else {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_A);
    }
}

void UiScreensController::newSubGame(int32_t topicId) {
    // With a single topic on offer its id replaces the argument, even -1, so the topic screen is
    // passed over.
    if (Settings::webHasOneTopic()) {
        topicId = Settings::webTopic;
    }
    if (topicId < 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_B);
        return;
    }
    // The index of the added game goes straight back to selectSubGame(), which makes it the
    // current game and moves on to its levels.
    selectSubGame(PlayerModel::model().addSubGame(topicId));
}

void UiScreensController::deleteSubGame(int32_t index) {
    PlayerModel::model().deleteSubgame(index);
}

void UiScreensController::selectLevel(const std::optional<std::vector<int32_t>>& levels) {
    PlayerModel& player = PlayerModel::model();
    // A locked set keeps its objectives for its topic.
    const ClassroomModel& room = ClassroomModel::model();
    // The submitted levels are dropped here in favour of the set's own objectives. activeSet() is
    // dereferenced on the strength of objectivesLocked(), so that must be true only while a set is
    // active. Without submitted levels the normal path below applies.
    if (levels && room.objectivesLocked() && player.subGameTypeId() == room.activeSet()->topic) {
        player.setLevels(room.activeSet()->objectives);
        selectDifficulty();
        return;
    }
    // Levels already stored win over submitted ones: they are written only while the saved game
    // has none. An absent value means "ask", so it leads to the level screen.
    if (player.hasLevels()) {
        selectDifficulty();
    } else if (!levels) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_LEVEL);
    } else {
        player.setLevels(*levels);
        selectDifficulty();
    }
}

void UiScreensController::selectDifficulty(int32_t difficulty) {
    PlayerModel& player = PlayerModel::model();
    // 0 stands for "not chosen", both in the saved game and in the argument. A stored difficulty
    // is kept whatever is passed. With none stored, selectDifficulty() asks, and
    // selectDifficulty(2) stores 2 and goes on to the missions.
    if (player.getDifficutly() > 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
    } else if (difficulty == 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_DIFFICULTY);
    } else {
        player.setDifficulty(difficulty);
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
        // A saved game without progress also gets the settings dialog, opened after the mission
        // screen is set. It is shown only on the path that has just stored a difficulty, so later
        // visits don't bring it up again.
        if (player.getGameProgress() == 0) {
            if (MenuDialogs* dialogs = MenuDialogs::current()) {
                dialogs->showSettings(true);
            }
        }
    }
}

void UiScreensController::selectMission(int32_t index) {
    if (!PlayerModel::model().getLevels()) {
        selectLevel();
    } else if (index < 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
    } else {
        // The mission id is stored before the status changes, so that whatever reacts to GAME
        // already finds the chosen mission.
        GameModel::model().setMissionId(index);
        _appModel->setAppStatus(AppModel::GAME);
    }
}

void UiScreensController::review(int32_t index) {
    PlayerModel& player = PlayerModel::model();
    if (index >= 0) {
        player.setSubgame(index);
    }
    const std::string& from = _screensModel->currentScreen();
    if (from == ScreensModel::REVIEW) {
        // Still the current screen after a mission its "Practise" started: shown afresh, or
        // the menus would stay hidden behind the ended mission.
        refresh();
        return;
    }
    // The name is copied before the next line changes the current screen, since "from" may refer
    // to the model's own string. Being on REVIEW already returned above, so reviewBack() can't be
    // sent back to the review itself.
    _reviewReturn = from == ScreensModel::NONE ? ScreensModel::SELECT_MISSION : from;
    _screensModel->setCurrentScreen(ScreensModel::REVIEW);
}

void UiScreensController::reviewBack() {
    _screensModel->setCurrentScreen(_reviewReturn.empty() ? ScreensModel::SELECT_MISSION
                                                          : _reviewReturn);
}

void UiScreensController::practise() {
    PlayerModel& player = PlayerModel::model();
    SubGame* topic = AppModel::model().getSubgameById(player.subGameTypeId());
    if (topic == nullptr) {
        return;
    }
    // An unanswered question sends the pupil through the usual choices and no practice is started;
    // practise() has to be called again afterwards.
    if (!player.hasLevels() || player.getDifficutly() == 0) {
        selectLevel();
        return;
    }
    const auto facts = FactsModel::model().factsOf(player.userName(), topic->id());
    PracticeModel::model().start(*topic,
                                 std::make_unique<learning::PracticePlan>(topic->id(), facts));
    // The furthest mission open to the player, played with the same rules as any other.
    const int32_t count = MissionsModel::model().getMissionCount();
    // Keeps the mission within the list: with 10 missions and a progress of 12, mission 9 is
    // played. The inner max keeps the upper bound from falling to -1 when the count is 0, as
    // std::clamp needs a lower bound no greater than the upper one.
    const int32_t mission = std::clamp(player.getGameProgress(), 0, std::max(0, count - 1));
    selectMission(mission);
}

void UiScreensController::setActive(bool active) {
    if (active == _active) {
        return;
    }
    _active = active;
    setVisible(active);
    if (active) {
        // The models may have changed while the layer was hidden, so the screen is rebuilt when it
        // comes back. Before init() refresh() does nothing.
        refresh();
    }
}

void UiScreensController::refresh() {
    if (!_screensModel) {
        return;
    }
    // This must be a copy, because the next line overwrites the model's value. Passing through
    // NONE makes setting the same screen again a real change, which shows its view anew.
    std::string current = _screensModel->currentScreen();
    _screensModel->setCurrentScreen(ScreensModel::NONE);
    hideAllViews();
    _screensModel->setCurrentScreen(current);
}

void UiScreensController::afterChangeEvent(BaseModel* model, const std::string& key) {
    (void)key;
    if (model != _screensModel) {
        return;
    }
    const std::string& id = _screensModel->currentScreen();
    showView(id);
    // A status of 0 means that the screen asks for no application status, and the present one is
    // left alone.
    if (int32_t status = ScreensModel::statusOf(id)) {
        _appModel->setAppStatus(status);
    }
}

void UiScreensController::classroom(const std::string& message) {
    _classroomMessage = message;
    // Arriving here ends any action that was waiting for the PIN, so a later PIN entry can't run
    // it. The default empty message also wipes the outcome of the action before.
    _pendingAction.clear();
    // Shown afresh with the message, also when it is the screen already.
    if (_screensModel->currentScreen() == ScreensModel::CLASSROOM) {
        refresh();
    } else {
        _screensModel->setCurrentScreen(ScreensModel::CLASSROOM);
    }
}

void UiScreensController::playSet() {
    if (!ClassroomModel::model().activeSet()) {
        return;
    }
    // The flag is set before the player is chosen because it has to last across those screens:
    // selectSubGame() reads it once a player is loaded or made, and then calls enterSet().
    _playingSet = true;
    if (!PlayerModel::model().hasUsers() && !ClassroomModel::model().classList()) {
        newUser();
    } else {
        loadUser();
    }
}

void UiScreensController::enterSet() {
    // Cleared before anything else: with the flag still set, the selectSubGame() call below would
    // come straight back here without end.
    _playingSet = false;
    const std::optional<records::TeacherSet>& set = ClassroomModel::model().activeSet();
    PlayerModel& player = PlayerModel::model();
    if (!set) {
        selectSubGame();
        return;
    }
    // The player's saved game of the set's topic, made when there is none.
    int32_t index = -1;
    const std::vector<SavedGame>& games = player.getSubgames();
    for (size_t i = 0; i < games.size(); ++i) {
        if (games[i].subgameId == set->topic) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    if (index < 0) {
        index = player.addSubGame(set->topic);
    }
    player.setSubgame(index);
    // The set's objectives replace those stored in the saved game, so selectLevel() below finds
    // levels and passes over that question. The difficulty is replaced only when the set names
    // one; otherwise the stored one counts, and if there is none the pupil is asked.
    player.setLevels(set->objectives);
    if (set->difficulty) {
        player.setDifficulty(*set->difficulty);
    }
    if (set->practice) {
        practise();
    } else {
        selectLevel();
    }
}

void UiScreensController::pickClassName(const std::string& name) {
    const std::string key = PlayerModel::playerKey(name);
    PlayerModel& players = PlayerModel::model();
    const std::vector<PlayerListEntry> list = players.getPlayerList();
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const PlayerListEntry& p) { return p.name == key; });
    // Players are looked up by key, but a new one is made from the name as given in the class
    // list.
    if (known ? players.loadUserData(key) : players.newUserData(name)) {
        selectSubGame();
    }
}

void UiScreensController::files(Files mode) {
    _filesMode = mode;
    eng::Host* host = currentHostIfAny();
    // Deleting picks a player and not a file, so it uses the list screen even where the host
    // offers its own files.
    if (host != nullptr && host->offersFiles() && mode != Files::DELETE_PLAYER) {
        // The host asks the pupil itself (the page: a download, the browser's file chooser).
        handFiles(*host);
        return;
    }
    if (_screensModel->currentScreen() == ScreensModel::FILES) {
        refresh();
    } else {
        _screensModel->setCurrentScreen(ScreensModel::FILES);
    }
}

void UiScreensController::handFiles(eng::Host& host) {
    if (_filesMode == Files::SAVE_PROGRESS) {
        const std::string player = PlayerModel::model().userName();
        const std::optional<std::string> text =
            player.empty() ? std::nullopt : progresstransfer::progressText(player);
        if (text) {
            const std::string name = progresstransfer::suggestedFileName(player);
            _saveMessage = host.offerFile(name, "application/json", *text)
                               ? tr("Your progress is saved as a file:") + "\n" + name + "\n" +
                                     tr("Keep it, or give it to your teacher.")
                               : tr("Your progress could not be saved as a file here.");
        }
        // Both calls are needed: the first leads to the saved games from another screen, and
        // refresh() rebuilds them with the new message when they were already shown.
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_A);
        refresh();
        return;
    }
    // Asked inside the tap that wants it (the page opens its chooser only then); the answer
    // comes later, on whichever screen is shown by then.
    const Files mode = _filesMode;
    // The mode is captured by value and put back in the callback, since _filesMode may have
    // changed before the answer comes. The controller is looked up again for the same reason: it
    // may be gone by then.
    host.chooseFile(".json,application/json", records::ProgressFile::MAX_BYTES,
                    [mode](eng::ChosenFile file) {
                        UiScreensController* screens = instance();
                        if (!file.chosen || screens == nullptr) {
                            return;
                        }
                        screens->_filesMode = mode;
                        if (file.tooLarge) {
                            screens->classroom(tr("This file is far too large for Shard Mine."));
                            return;
                        }
                        screens->fileBrought(file.bytes);
                    });
}

void UiScreensController::handedOver() {
    // A hidden layer needs no redraw now, because setActive(true) refreshes it when it returns.
    if (!_active || !_screensModel) {
        return;
    }
    const std::string current = _screensModel->currentScreen();
    for (const char* shows :
         {ScreensModel::ENTRY_SCREEN, ScreensModel::SELECT_USER, ScreensModel::CLASS_NAMES,
          ScreensModel::SELECT_SUB_GAME_A, ScreensModel::CLASSROOM}) {
        if (current == shows) {
            refresh();
            return;
        }
    }
}

void UiScreensController::filePicked(const std::string& path) {
    // In this mode "path" holds the key of a player. The question shows the display name when
    // there is one, and the key otherwise.
    if (_filesMode == Files::DELETE_PLAYER) {
        std::string name = path;
        for (const PlayerListEntry& p : PlayerModel::model().getPlayerList()) {
            if (p.name == path && !p.displayName.empty()) {
                name = p.displayName;
            }
        }
        // The answer comes through a callback, so it gets its own copy of the key and doesn't
        // depend on the caller's string. Index 0 is "yes", the first button in the list.
        const std::string key = path;
        eng::Alert::show(tr("Delete ") + name +
                             tr(" from this device: saved games, stars, high scores and answers? "
                                "Progress files saved before are kept."),
                         {tr("yes"), tr("no")}, [key](int index, const std::string&) {
                             if (UiScreensController* screens = instance(); screens && index == 0) {
                                 screens->deletePlayer(key);
                             }
                         });
        return;
    }
    if (_filesMode == Files::SAVE_PROGRESS) {
        PlayerModel& player = PlayerModel::model();
        const std::optional<std::string> text = progresstransfer::progressText(player.userName());
        if (!text) {
            _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_A);
            return;
        }
        const std::string name = progresstransfer::suggestedFileName(player.userName());
        const std::string error = fileplaces::writeFile(path, name, *text);
        // An empty error means the file was written; otherwise the error itself becomes the
        // message.
        _saveMessage = error.empty() ? tr("Saved: ") + path + "/" + name : error;
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_A);
        return;
    }
    std::string why;
    const std::optional<std::string> text =
        ClassroomModel::readSmallFile(path, records::ProgressFile::MAX_BYTES + 1, why);
    if (!text) {
        classroom(tr("The file cannot be read: ") + why);
        return;
    }
    fileBrought(*text);
}

void UiScreensController::fileBrought(const std::string& text) {
    // The mode decides how the text is read, so it must be set before this call. Every mode but
    // OPEN_SET takes the text as progress.
    if (_filesMode == Files::OPEN_SET) {
        ClassroomModel& room = ClassroomModel::model();
        const std::string error = room.openSet(text);
        classroom(error.empty() ? tr("Set opened: ") + room.activeSet()->name : error);
        return;
    }
    const progresstransfer::Loaded loaded = progresstransfer::loadProgressText(text);
    if (!loaded.ok) {
        classroom(loaded.error);
    } else if (!loaded.changed) {
        classroom(tr("This device already had all of ") + loaded.displayName + tr("'s progress."));
    } else {
        classroom(loaded.displayName + tr("'s progress is loaded."));
    }
}

void UiScreensController::guarded(const std::string& action) {
    if (!ClassroomModel::model().hasPin()) {
        runAction(action);
        return;
    }
    // Kept until the PIN screen answers: pinEntered() runs it on a right PIN, pinCancelled() drops
    // it. Without a PIN the action has already run above.
    _pendingAction = action;
    _pinMode = PinMode::CHECK;
    _pinMessage.clear();
    _screensModel->setCurrentScreen(ScreensModel::PIN);
}

void UiScreensController::runAction(const std::string& requested) {
    ClassroomModel& room = ClassroomModel::model();
    const std::string action = requested;  // a copy: the pending action is forgotten here
    _pendingAction.clear();
    if (action == "open_set") {
        files(Files::OPEN_SET);
    } else if (action == "close_set") {
        room.closeSet();
        classroom(tr("The set is closed."));
    } else if (action == "class_server") {
        _classroomMessage.clear();
        _screensModel->setCurrentScreen(ScreensModel::CLASS_SERVER);
    } else if (action == "class_list") {
        _classroomMessage.clear();  // the editor shows what went wrong with its names only
        _screensModel->setCurrentScreen(ScreensModel::CLASS_LIST);
    } else if (action == "set_pin") {
        _pinMode = PinMode::NEW;
        _pinMessage.clear();
        // When a PIN exists already, the teacher has just entered it, so the PIN screen is still
        // the current one. Setting it again would be no change; refresh() redraws it for the new
        // PIN.
        if (_screensModel->currentScreen() == ScreensModel::PIN) {
            refresh();
        } else {
            _screensModel->setCurrentScreen(ScreensModel::PIN);
        }
    } else if (action == "delete_player") {
        files(Files::DELETE_PLAYER);
    } else if (action == "quit") {
        room.quitNow();
    } else {
        classroom();
    }
}

void UiScreensController::pinEntered(const std::string& pin) {
    ClassroomModel& room = ClassroomModel::model();
    eng::Host* host = currentHostIfAny();
    const int64_t now = host != nullptr ? static_cast<int64_t>(host->nowMs()) : 0;
    if (_pinMode == PinMode::CHECK) {
        // A right PIN returns at once, as runAction() chooses the next screen. The other outcomes
        // leave a message and fall through to the refresh at the end.
        switch (room.tryPin(pin, now)) {
            case ClassroomModel::Try::RIGHT:
                runAction(_pendingAction);
                return;
            case ClassroomModel::Try::WRONG:
                _pinMessage = room.pinWaitLeft(now) > 0
                                  ? tr("Five wrong tries: wait a minute, then try again.")
                                  : tr("That PIN is not right. Try again.");
                break;
            case ClassroomModel::Try::WAIT:
                // Milliseconds are rounded up to whole seconds, so the message doesn't say 0 while
                // some wait is left: 1 ms gives 1, 1000 gives 1 and 1001 gives 2.
                _pinMessage = tr("Please wait ") +
                              std::to_string((room.pinWaitLeft(now) + 999) / 1000) +
                              tr(" seconds, then try again.");
                break;
        }
    } else if (_pinMode == PinMode::NEW) {
        if (!::classroom::TeacherPin::possible(pin)) {
            _pinMessage = tr("A PIN is 4 to 8 digits.");
        } else {
            // The first entry is only remembered. It reaches the model once it has been typed a
            // second time in AGAIN mode.
            _newPin = pin;
            _pinMode = PinMode::AGAIN;
            _pinMessage.clear();
        }
    } else {
        const bool same = pin == _newPin;
        _newPin.clear();
        // setPin() is called only when both entries match. So if "same" is still true further
        // down, the model refused the PIN, and the message differs from the one for two unlike
        // entries. Either way the teacher starts again with a new first entry.
        if (same && room.setPin(pin)) {
            classroom(tr("The teacher's PIN is set."));
            return;
        }
        _pinMode = PinMode::NEW;
        _pinMessage = same ? tr("This computer's PIN is set by the school.")
                           : tr("The two PINs were not the same. Start again.");
    }
    refresh();
}

void UiScreensController::pinCancelled() {
    _pendingAction.clear();
    _newPin.clear();
    classroom();
}

void UiScreensController::saveClassList(const std::string& names, bool locked) {
    ::classroom::ClassListRead read = ::classroom::namesFromText(names);
    if (!read.list) {
        // A text that can't be read as names leaves the editor open with the error and the stored
        // list unchanged.
        _classroomMessage = read.error;
        refresh();
        return;
    }
    read.list->locked = locked;
    const std::string error = ClassroomModel::model().setClassList(*read.list);
    classroom(error.empty() ? tr("Class list saved: ") + std::to_string(read.list->names.size()) +
                                  tr(" names.")
                            : error);
}

void UiScreensController::deletePlayer(const std::string& key) {
    PlayerModel& players = PlayerModel::model();
    // The display name is fetched before the deletion, while the player is still listed, because
    // the closing message needs it.
    std::string name = key;
    for (const PlayerListEntry& p : players.getPlayerList()) {
        if (p.name == key && !p.displayName.empty()) {
            name = p.displayName;
        }
    }
    // The answers and high scores go only after the player itself was deleted. If that fails they
    // are left untouched, and the classroom screen appears without a message.
    if (!players.deletePlayer(key)) {
        classroom();
        return;
    }
    FactsModel::model().deletePlayer(key);
    HighScoresModel::model().deletePlayer(key);
    classroom(name + tr("'s progress is deleted from this device."));
}

void UiScreensController::clearClassList() {
    ClassroomModel::model().clearClassList();
    classroom(tr("The class list is cleared."));
}
