/*
 * Reacts to two models, the user settings and the application status, and turns either change into
 * a start or a stop. Both paths meet in startMusic, which checks the two conditions again, so the
 * order of the changes does not matter. _musicPlaying records whether a start succeeded.
 */
#include "views/MusicView.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/UserSettingsModel.h"

MusicView::MusicView() {
    UserSettingsModel::model().suscribe(this);
    AppModel::model().suscribe(this);
}

MusicView::~MusicView() {
    UserSettingsModel::model().unsuscribe(this);
    AppModel::model().unsuscribe(this);
}

void MusicView::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &UserSettingsModel::model() && key == "settings") {
        if (UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE)) {
            startMusic();
        } else {
            stopMusic();
        }
    } else if (model == &AppModel::model() && key == "status") {
        if (AppModel::model().appStatus() == AppModel::GAME) {
            startMusic();
        } else {
            stopMusic();
        }
    }
}

void MusicView::startMusic() {
    // Switching music on in a menu ends here without sound. The _musicPlaying test keeps a second
    // start from overwriting the channel id of the first, which stopMusic needs.
    if (_musicPlaying || AppModel::model().appStatus() != AppModel::GAME ||
        !UserSettingsModel::model().isOn(UserSettingsModel::MUSIC_ACTIVE)) {
        return;
    }
    Assets& assets = Assets::model();
    auto it = assets.sound().find("music");
    if (it == assets.sound().end()) {
        return;  // no music file: silence, and still not playing
    }
    eng::ChannelId channel = currentHost("MusicView").playSound(it->second, 0, LOOPS);
    // Channel 0 means nothing started. The flag stays false, so the next matching change tries
    // again.
    if (channel == 0) {
        return;
    }
    assets.musicChannel = channel;
    _musicPlaying = true;
}

void MusicView::stopMusic() {
    if (!_musicPlaying) {
        return;
    }
    currentHost("MusicView").stopChannel(Assets::model().musicChannel);
    Assets::model().musicChannel = 0;
    _musicPlaying = false;
}
