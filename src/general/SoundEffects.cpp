/*
 * Plays effects by catalogue name on the current host, using a copy of the sound table.
 */
#include "general/SoundEffects.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "model/Assets.h"
#include "model/UserSettingsModel.h"

SoundEffects& SoundEffects::instance() {
    return *currentRun("SoundEffects::instance()").soundEffects;
}

void SoundEffects::refresh() {
    _sound = _assets.sound();
}

bool SoundEffects::playEffect(const std::string& name) {
    if (!_settings.isOn(UserSettingsModel::SFX_ACTIVE)) {
        return false;
    }
    // A table that is still empty is fetched again at the next effect.
    if (_sound.empty()) {
        refresh();  // the first effect comes after loading: the catalogue's table is there
    }
    auto it = _sound.find(name);
    eng::Host* host = currentHostIfAny();
    // An unknown name or a missing host means silence, not an error.
    if (it == _sound.end() || host == nullptr) {
        return false;
    }
    return host->playSound(it->second, 0, 0) != 0;
}
