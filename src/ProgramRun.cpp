#include "ProgramRun.h"

#include "engine/controls/StageServices.h"
#include "engine/platform/MemoryRecordStore.h"
#include "game/CrystalAnimation.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/RunMember.h"
#include "general/Settings.h"
#include "model/ModelRun.h"
#include "views/dialogs/HelpDlg.h"
#include "views/dialogs/HighScores.h"
#include "views/dialogs/PopUpSlot.h"
#include "views/dialogs/SettingsDlg.h"

// The members in the order they are made; the language destroys them in reverse.
struct ProgramRun::Owned {
    explicit Owned(RunMembers& m);
    // Dialogs first, closed while the models they show still exist.
    ~Owned() {
        helpDialog->reset();
        settingsDialog->reset();
        highScoresDialog->reset();
    }

    RunMember<eng::StageServices, RunEntry::KeptWhileDestroyed> stage;
    ModelRun models;
    RunMember<PlayEnvironment> play;
    RunMember<CrystalTextures> crystalTextures;
    RunMember<PopUpSlot<HighScores>> highScoresDialog;
    RunMember<PopUpSlot<SettingsDlg>> settingsDialog;
    RunMember<PopUpSlot<HelpDlg>> helpDialog;
};

ProgramRun::Owned::Owned(RunMembers& m)
    : stage(m.stage, std::make_unique<eng::StageServices>()),
      models(m),
      play(m.play, std::make_unique<PlayEnvironment>()),
      crystalTextures(m.crystalTextures, std::unique_ptr<CrystalTextures>(new CrystalTextures)),
      highScoresDialog(m.highScoresDialog, std::make_unique<PopUpSlot<HighScores>>()),
      settingsDialog(m.settingsDialog, std::make_unique<PopUpSlot<SettingsDlg>>()),
      helpDialog(m.helpDialog, std::make_unique<PopUpSlot<HelpDlg>>()) {}

ProgramRun::ProgramRun(eng::RecordStore& store) {
    // Set before create(), which ends by loading the records. The base is named because the
    // accessor records() hides its member.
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
    _owned = std::make_unique<Owned>(static_cast<RunMembers&>(*this));
    // The records last, once every model exists.
    _owned->models.loadRecords();
}

void ProgramRun::destroy() {
    _owned.reset();
    // Held to the last, so what goes before can still cancel its timers on the host.
    RunMembers::host = nullptr;
    Settings::reset();
    exchangeCurrentRun(_previous);
}
