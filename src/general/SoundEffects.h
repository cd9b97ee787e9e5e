#pragma once

#include <map>
#include <string>

class Assets;
class UserSettingsModel;

// Plays the short effects of a mission on the run's host, unless effects are switched off. Effects
// are never stopped or limited: several can sound at once.
class SoundEffects {
  public:
    static constexpr const char* HIT = "sfxHit";
    static constexpr const char* CRASH = "sfxCrash";
    static constexpr const char* EXPLODE = "sfxExplode";
    static constexpr const char* GAME_OVER = "sfxGameOver";
    static constexpr const char* COMPLETE = "sfxComplete";

    // The current run's; takes the catalogue's sound table at its first effect (after loading).
    static SoundEffects& instance();

    // True when the effect was started.
    bool playEffect(const std::string& name);

    // Takes the catalogue's table again (tests, after a new load).
    void refresh();

  private:
    friend class ModelRun;  // makes the one of each run
    SoundEffects(const Assets& assets, const UserSettingsModel& settings)
        : _assets(assets), _settings(settings) {}

    const Assets& _assets;
    const UserSettingsModel& _settings;
    std::map<std::string, std::string> _sound;
};
