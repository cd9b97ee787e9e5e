#pragma once

#include <string>

#include "mvc/IModelListener.h"

// Plays the music track in a loop while the application status is GAME and music is switched
// on, and stops it otherwise (the menus are silent), on the run's host. Every start begins at
// the track's start.
class MusicView : public IModelListener {
  public:
    static constexpr int LOOPS = 1000;

    // Subscribes to the user settings, then to the application model.
    MusicView();
    ~MusicView() override;
    MusicView(const MusicView&) = delete;
    MusicView& operator=(const MusicView&) = delete;

    bool musicPlaying() const { return _musicPlaying; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    void startMusic();
    void stopMusic();

    bool _musicPlaying = false;
};
