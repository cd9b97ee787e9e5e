#pragma once

#include <set>
#include <string>

namespace eng {
class Host;
class RecordStore;
class StageServices;
}  // namespace eng
class AppController;
class AppModel;
class ClassJoinModel;
class ClassroomModel;
class Assets;
class CrystalTextures;
class FactsModel;
class Game;
class GameModel;
class HelpDlg;
class HighScores;
class HighScoresModel;
class MenuDialogs;
class MissionsModel;
class PlayEnvironment;
class PlayerModel;
class PracticeModel;
class SaveStatusModel;
class ScreensModel;
class SettingsDlg;
class SoundEffects;
class Translator;
class UiScreensController;
class Urls;
class UserSettingsModel;
class WindowStateModel;
template <class Dialog>
class PopUpSlot;

// What the accessors of the game (AppModel::model(), PlayEnvironment::instance(),
// Game::game() and the like) answer with: the members of the current run of the program. The
// run object (src/ProgramRun.h) owns them and fills this in; the few pointers below "set while" are
// filled by the objects themselves while they exist. Nothing here owns anything.
struct RunMembers {
    // The host the run plays on, given by the entry (none for tools and model-only runs).
    eng::Host* host = nullptr;
    eng::RecordStore* records = nullptr;  // the host's records
    // The stage's clock, focus, pop-ups, theme and fonts: what the engine's
    // eng::currentStageServices() answers with (a run of the models alone shares the one before).
    eng::StageServices* stage = nullptr;
    // Records this run must not write: they exist but could be neither read nor moved aside.
    std::set<std::string>* blockedRecords = nullptr;
    Translator* translator = nullptr;
    UserSettingsModel* userSettings = nullptr;
    PlayerModel* players = nullptr;
    HighScoresModel* highScores = nullptr;
    WindowStateModel* windowState = nullptr;
    Assets* assets = nullptr;
    Urls* urls = nullptr;
    ScreensModel* screens = nullptr;
    GameModel* game = nullptr;
    MissionsModel* missions = nullptr;
    AppModel* app = nullptr;
    SaveStatusModel* saveStatus = nullptr;
    FactsModel* facts = nullptr;
    PracticeModel* practice = nullptr;
    ClassroomModel* classroom = nullptr;
    ClassJoinModel* classJoin = nullptr;
    SoundEffects* soundEffects = nullptr;
    PlayEnvironment* play = nullptr;
    CrystalTextures* crystalTextures = nullptr;
    PopUpSlot<HighScores>* highScoresDialog = nullptr;
    PopUpSlot<SettingsDlg>* settingsDialog = nullptr;
    PopUpSlot<HelpDlg>* helpDialog = nullptr;

    // Set while they exist: the mission being played, the root controller, the dialogs layer.
    Game* playing = nullptr;
    AppController* appController = nullptr;
    MenuDialogs* menuDialogs = nullptr;
};

// A member an object takes from its run when it is made; a run without it is a wiring fault that
// stops the program with a message naming who asked.
[[noreturn]] void missingRunMember(const char* asking);
template <class T>
T& runMember(T* entry, const char* asking) {
    if (entry == nullptr) {
        missingRunMember(asking);
    }
    return *entry;
}

// The current run's members. A call with no run alive is a wiring fault: it stops the
// program with a message naming what was asked for.
RunMembers& currentRun(const char* asking);
// The current run's members, null with no run alive (for objects that may outlive a run).
RunMembers* currentRunIfAny();
// The host the current run plays on (timers, frames, sounds, input, HTTP, links): the one way
// game code reaches the platform. The first stops the program when there is none (a wiring
// fault); the second is null with no run alive or a run without a host.
eng::Host& currentHost(const char* asking);
eng::Host* currentHostIfAny();
// Makes `run` current and returns the one current before (the run object only).
RunMembers* exchangeCurrentRun(RunMembers* run);
