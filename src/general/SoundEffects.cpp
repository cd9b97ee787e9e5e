#include "general/SoundEffects.h"

#include "engine/platform/Host.h"
#include "model/Assets.h"
#include "model/UserSettingsModel.h"

namespace {
eng::Host*& currentHost() {
    static eng::Host* host = nullptr;
    return host;
}
}  // namespace

SoundEffects& SoundEffects::instance() {
    static SoundEffects effects;
    return effects;
}

void SoundEffects::setHost(eng::Host* host) {
    currentHost() = host;
}

SoundEffects::SoundEffects() {
    refresh();
}

void SoundEffects::refresh() {
    _sound = Assets::model().sound();
}

bool SoundEffects::playEffect(const std::string& name) {
    if (!UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE)) {
        return false;
    }
    auto it = _sound.find(name);
    eng::Host* host = currentHost();
    if (it == _sound.end() || host == nullptr) {
        return false;
    }
    return host->playSound(it->second, 0, 0) != 0;
}
