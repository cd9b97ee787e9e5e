#include "ProgramRun.h"

#include "engine/controls/StageServices.h"
#include "engine/platform/MemoryRecordStore.h"
#include "game/CrystalAnimation.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "model/ModelRun.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/PopUpSlot.h"
#include "views/dialogs/SettingsDlg.h"

// Declared in the order of creation, so destroyed in reverse.
struct ProgramRun::Owned {
    std::unique_ptr<eng::StageServices> stage;
    std::unique_ptr<ModelRun> models;
    std::unique_ptr<PlayEnvironment> play;
    std::unique_ptr<CrystalTextures> crystalTextures;
    std::unique_ptr<PopUpSlot<HighScores>> highScoresDialog;
    std::unique_ptr<PopUpSlot<SettingsDlg>> settingsDialog;
    std::unique_ptr<PopUpSlot<HelpDlg>> helpDialog;
};

ProgramRun::ProgramRun(eng::RecordStore& store) {
    RunMembers::records = &store;
    create();
}

ProgramRun::ProgramRun() : _ownRecords(std::make_unique<eng::MemoryRecordStore>()) {
    RunMembers::records = _ownRecords.get();
    create();
}

ProgramRun::~ProgramRun() {
    destroy();
}

void ProgramRun::create() {
    _previous = exchangeCurrentRun(this);
    Settings::reset();
    _owned = std::make_unique<Owned>();
    Owned& o = *_owned;
    o.stage = std::make_unique<eng::StageServices>();
    stage = o.stage.get();
    o.models = std::make_unique<ModelRun>(static_cast<RunMembers&>(*this));
    o.play = std::make_unique<PlayEnvironment>();
    play = o.play.get();
    o.crystalTextures = std::unique_ptr<CrystalTextures>(new CrystalTextures);
    crystalTextures = o.crystalTextures.get();
    o.highScoresDialog = std::make_unique<PopUpSlot<HighScores>>();
    highScoresDialog = o.highScoresDialog.get();
    o.settingsDialog = std::make_unique<PopUpSlot<SettingsDlg>>();
    settingsDialog = o.settingsDialog.get();
    o.helpDialog = std::make_unique<PopUpSlot<HelpDlg>>();
    helpDialog = o.helpDialog.get();
    // The records last, once every model exists.
    o.models->loadRecords();
}

namespace {
// Clears a member's entry before it goes, so nothing reaches it while it is destroyed.
template <class T, class E>
void drop(std::unique_ptr<T>& owned, E*& entry) {
    entry = nullptr;
    owned.reset();
}
}  // namespace

void ProgramRun::destroy() {
    Owned& o = *_owned;
    // Dialogs first, closed while the models they show still exist.
    o.helpDialog->reset();
    o.settingsDialog->reset();
    o.highScoresDialog->reset();
    drop(o.helpDialog, helpDialog);
    drop(o.settingsDialog, settingsDialog);
    drop(o.highScoresDialog, highScoresDialog);
    drop(o.crystalTextures, crystalTextures);
    drop(o.play, play);
    o.models.reset();
    // Current while they go: controls they destroy still leave the focus manager.
    o.stage.reset();
    stage = nullptr;
    _owned.reset();
    // Held to the last, so what goes before can still cancel its timers on the host.
    RunMembers::host = nullptr;
    Settings::reset();
    exchangeCurrentRun(_previous);
}
