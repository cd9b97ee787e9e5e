#include "model/ModelRun.h"

#include "engine/platform/MemoryRecordStore.h"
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

// Declared in the order of creation, so destroyed in reverse.
struct ModelRun::Owned {
    std::set<std::string> blockedRecords;
    std::unique_ptr<Translator> translator{new Translator};
    std::unique_ptr<UserSettingsModel> userSettings{new UserSettingsModel};
    std::unique_ptr<PlayerModel> players{new PlayerModel};
    std::unique_ptr<HighScoresModel> highScores{new HighScoresModel};
    std::unique_ptr<WindowStateModel> windowState{new WindowStateModel};
    std::unique_ptr<Assets> assets{new Assets};
    std::unique_ptr<Urls> urls{new Urls};
    std::unique_ptr<ScreensModel> screens{new ScreensModel};
    std::unique_ptr<GameModel> game{new GameModel};
    std::unique_ptr<MissionsModel> missions{new MissionsModel};
    std::unique_ptr<AppModel> app{new AppModel};
    std::unique_ptr<SaveStatusModel> saveStatus{new SaveStatusModel};
    std::unique_ptr<FactsModel> facts{new FactsModel};
    std::unique_ptr<PracticeModel> practice{new PracticeModel};
    std::unique_ptr<ClassroomModel> classroom{new ClassroomModel};
    std::unique_ptr<ClassJoinModel> classJoin{new ClassJoinModel};
    std::unique_ptr<SoundEffects> soundEffects{new SoundEffects};
};

ModelRun::ModelRun(RunMembers& members) : _members(members) {
    create();
}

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
    _previous = exchangeCurrentRun(&_members);
    // The models alone have no stage of their own: they share the one of the run before, if any.
    _members.stage = _previous ? _previous->stage : nullptr;
    Settings::reset();
    create();
    loadRecords();
}

void ModelRun::create() {
    _owned = std::make_unique<Owned>();
    Owned& o = *_owned;
    RunMembers& m = _members;
    m.blockedRecords = &o.blockedRecords;
    m.translator = o.translator.get();
    m.userSettings = o.userSettings.get();
    m.players = o.players.get();
    m.highScores = o.highScores.get();
    m.windowState = o.windowState.get();
    m.assets = o.assets.get();
    m.urls = o.urls.get();
    m.screens = o.screens.get();
    m.game = o.game.get();
    m.missions = o.missions.get();
    m.app = o.app.get();
    m.saveStatus = o.saveStatus.get();
    m.facts = o.facts.get();
    m.practice = o.practice.get();
    m.classroom = o.classroom.get();
    m.classJoin = o.classJoin.get();
    m.soundEffects = o.soundEffects.get();
}

void ModelRun::loadRecords() {
    _members.userSettings->load();
    _members.players->load();
    _members.highScores->load();
    _members.windowState->load();
    _members.facts->load();
    _members.classroom->load();
}

namespace {
// Clears a member's entry before it goes, so nothing reaches it while it is destroyed.
template <class T, class E>
void drop(std::unique_ptr<T>& owned, E*& entry) {
    entry = nullptr;
    owned.reset();
}
}  // namespace

ModelRun::~ModelRun() {
    Owned& o = *_owned;
    RunMembers& m = _members;
    drop(o.soundEffects, m.soundEffects);
    drop(o.classJoin, m.classJoin);
    drop(o.classroom, m.classroom);
    drop(o.practice, m.practice);
    drop(o.facts, m.facts);
    drop(o.saveStatus, m.saveStatus);
    drop(o.app, m.app);
    drop(o.missions, m.missions);
    drop(o.game, m.game);
    drop(o.screens, m.screens);
    drop(o.urls, m.urls);
    drop(o.assets, m.assets);
    drop(o.windowState, m.windowState);
    drop(o.highScores, m.highScores);
    drop(o.players, m.players);
    drop(o.userSettings, m.userSettings);
    drop(o.translator, m.translator);
    m.blockedRecords = nullptr;
    if (_alone) {
        Settings::reset();
        exchangeCurrentRun(_previous);
    }
}
