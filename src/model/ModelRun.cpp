/*
 * Builds the models of a run, enters them in a RunMembers and takes them down again. As part of a
 * whole run it only makes them, and the owner calls loadRecords() later. On its own it also
 * supplies the RunMembers, makes it the current run, loads the records at once, and puts the run
 * before back when it ends.
 */
#include "model/ModelRun.h"

#include "engine/platform/MemoryRecordStore.h"
#include "general/RunMember.h"
#include "general/Settings.h"
#include "general/SoundEffects.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/ClassJoinModel.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/SaveStatusModel.h"
#include "model/ScreensModel.h"
#include "model/Urls.h"
#include "model/UserSettingsModel.h"
#include "model/WindowStateModel.h"

// The members in the order they are made, each with what it uses; the language destroys them in
// reverse. Adding a model: one line here (made after what it takes), its entry in RunMembers.
struct ModelRun::Owned {
    explicit Owned(RunMembers& m);

    RunMember<std::set<std::string>> blockedRecords;
    RunMember<Translator> translator;
    RunMember<UserSettingsModel> userSettings;
    RunMember<PlayerModel> players;
    RunMember<HighScoresModel> highScores;
    RunMember<WindowStateModel> windowState;
    RunMember<MissionsModel> missions;
    // Takes references to missions and userSettings, so it has to stay below both; assets in turn
    // takes game.
    RunMember<GameModel> game;
    RunMember<Assets> assets;
    RunMember<Urls> urls;
    RunMember<ScreensModel> screens;
    RunMember<AppModel> app;
    RunMember<SaveStatusModel> saveStatus;
    RunMember<FactsModel> facts;
    RunMember<PracticeModel> practice;
    RunMember<ClassroomModel> classroom;
    RunMember<ClassJoinModel> classJoin;
    // Last because it takes assets and userSettings, and so it is destroyed before them.
    RunMember<SoundEffects> soundEffects;
};

// Initialisation follows the declaration order in the struct, not the order of this list, so a
// dependency such as *missions is ready only if it is declared earlier. Plain new is used because
// constructors such as those of HighScoresModel and MissionsModel are private with ModelRun as
// friend, which std::make_unique could not reach.
ModelRun::Owned::Owned(RunMembers& m)
    : blockedRecords(m.blockedRecords, std::make_unique<std::set<std::string>>()),
      translator(m.translator, std::unique_ptr<Translator>(new Translator)),
      userSettings(m.userSettings, std::unique_ptr<UserSettingsModel>(new UserSettingsModel)),
      players(m.players, std::unique_ptr<PlayerModel>(new PlayerModel)),
      highScores(m.highScores, std::unique_ptr<HighScoresModel>(new HighScoresModel)),
      windowState(m.windowState, std::unique_ptr<WindowStateModel>(new WindowStateModel)),
      missions(m.missions, std::unique_ptr<MissionsModel>(new MissionsModel)),
      game(m.game, std::unique_ptr<GameModel>(new GameModel(*missions, *userSettings))),
      assets(m.assets, std::unique_ptr<Assets>(new Assets(*game))),
      urls(m.urls, std::unique_ptr<Urls>(new Urls)),
      screens(m.screens, std::unique_ptr<ScreensModel>(new ScreensModel)),
      app(m.app, std::unique_ptr<AppModel>(new AppModel(*players))),
      saveStatus(m.saveStatus, std::unique_ptr<SaveStatusModel>(new SaveStatusModel)),
      facts(m.facts, std::unique_ptr<FactsModel>(new FactsModel)),
      practice(m.practice, std::unique_ptr<PracticeModel>(new PracticeModel)),
      classroom(m.classroom, std::unique_ptr<ClassroomModel>(new ClassroomModel)),
      classJoin(m.classJoin, std::unique_ptr<ClassJoinModel>(new ClassJoinModel)),
      soundEffects(m.soundEffects,
                   std::unique_ptr<SoundEffects>(new SoundEffects(*assets, *userSettings))) {}

// Leaves _alone empty, which tells the destructor that the current run is not its to change.
ModelRun::ModelRun(RunMembers& members) : _members(members) {
    create();
}

// _alone is declared before _members, so the reference is bound to an object that already exists.
// The store is kept by pointer and must outlive this run.
ModelRun::ModelRun(eng::RecordStore& records)
    : _alone(std::make_unique<RunMembers>()), _members(*_alone) {
    startAlone(records);
}

ModelRun::ModelRun()
    : _alone(std::make_unique<RunMembers>()),
      _ownRecords(std::make_unique<eng::MemoryRecordStore>()),
      _members(*_alone) {
    startAlone(*_ownRecords);
}

void ModelRun::startAlone(eng::RecordStore& records) {
    _members.records = &records;
    // Done before the models are made and loaded, so that lookups of the current run, as in
    // MissionsModel::model(), find this one.
    _previous = exchangeCurrentRun(&_members);
    // The models alone have no stage of their own: they share the one of the run before, if any.
    _members.stage = _previous ? _previous->stage : nullptr;
    Settings::reset();
    create();
    loadRecords();
}

void ModelRun::create() {
    _owned = std::make_unique<Owned>(_members);
}

// Needs create() to have filled the entries. MissionsModel is not among them: its data comes from
// a file through refreshMissionsData().
void ModelRun::loadRecords() {
    _members.userSettings->load();
    _members.players->load();
    _members.highScores->load();
    _members.windowState->load();
    _members.facts->load();
    _members.classroom->load();
}

ModelRun::~ModelRun() {
    // The models go first, while this run's members still exist and, for a run on its own, are
    // still current.
    _owned.reset();
    if (_alone) {
        Settings::reset();
        // Restores the run found at the start, so runs made inside one another must end in reverse
        // order.
        exchangeCurrentRun(_previous);
    }
}
