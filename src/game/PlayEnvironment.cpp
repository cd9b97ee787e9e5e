/*
 * Feeds mission play its pictures, fonts and sounds. useAssets() fills the gaps from the asset
 * catalogue, so it belongs after loading. playSound() turns an effect kind into a catalogue name
 * and hands it to SoundEffects, unless a replacement player is set.
 */
#include "game/PlayEnvironment.h"

#include "game/CrystalTextures.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/SoundEffects.h"
#include "model/Assets.h"

PlayEnvironment& PlayEnvironment::instance() {
    return *currentRun("PlayEnvironment::instance()").play;
}

void PlayEnvironment::playSound(Sound sound) const {
    // A set player takes over entirely: SoundEffects, and with it the effects switch, is not
    // consulted.
    if (soundPlayer) {
        soundPlayer(sound);
        return;
    }
    const char* name = SoundEffects::HIT;
    switch (sound) {
        case Sound::HIT:
            name = SoundEffects::HIT;
            break;
        case Sound::CRASH:
            name = SoundEffects::CRASH;
            break;
        case Sound::EXPLODE:
            name = SoundEffects::EXPLODE;
            break;
        case Sound::GAME_OVER:
            name = SoundEffects::GAME_OVER;
            break;
        case Sound::COMPLETE:
            name = SoundEffects::COMPLETE;
            break;
    }
    SoundEffects::instance().playEffect(name);
}

void PlayEnvironment::useAssets() {
    Assets& assets = Assets::model();
    if (!throwAnimAtlas) {
        throwAnimAtlas = assets.throwAnimAtlas();
    }
    if (!missionEndAnimAtlas) {
        missionEndAnimAtlas = assets.missionEndAnimAtlas();
    }
    if (!explossionAtlas) {
        explossionAtlas = assets.explossionAtlas();
    }
    if (!uiAtlas) {
        uiAtlas = assets.uiAtlas();
    }
    if (!loadingBanner) {
        loadingBanner = assets.loadingBanner();
    }
    if (adMessages.empty()) {
        adMessages = assets.adMessages();
    }
    if (!questionFont) {
        questionFont = assets.bmFontArial();
    }
    if (!valueFont) {
        valueFont = assets.bmFontValues();
    }
    if (!narrowValueFont) {
        narrowValueFont = assets.bmFontValuesNarrow();
    }
    if (!loadingAnimation) {
        // Looks the catalogue up at each call rather than capturing it, so a run must be current
        // whenever the banner asks. The caller owns the result.
        loadingAnimation = [] {
            return std::unique_ptr<eng::DisplayObject>(Assets::model().getLoadingAnimation());
        };
    }
    CrystalTextures& textures = CrystalTextures::instance();
    // Textures that already have an atlas keep it, and a catalogue without a game atlas leaves
    // them untouched.
    if (!textures.atlas() && assets.gameAtlas()) {
        textures.setAtlas(assets.gameAtlas(), &assets.gameAtlasBitmaps());
    }
}

// With the "sd" set's 2.38 pixels per unit this gives about 0.42.
float PlayEnvironment::pictureScale() {
    return float(1.0 / Settings::texturesScaleFactor);
}
