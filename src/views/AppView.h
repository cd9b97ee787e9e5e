#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "views/KVBaseView.h"
#include "views/MusicView.h"

class AppModel;

// The root view: the full-screen background, the loading animation while the data folder
// loads, the holder that stacks the four layers scaled into the visible part of the window,
// and the music player.
class AppView : public KVBaseView {
  public:
    static constexpr float LOADING_FPS = 24;

    AppView();
    ~AppView() override;

    // Loading is complete: the animation goes, the holder comes with the layers in it.
    void initElements();
    // Stops and removes the loading animation.
    void stopLoadingAnimation();
    // Scales the holder by the content scale and centres it on the stage.
    void positionHold();
    // The window changed size: the content scale follows it, so the whole content stays visible.
    void updateContentScale();

    float contentScale() const { return _scale; }
    eng::DisplayObjectContainer* hold() const { return _hold; }
    eng::Image* background() const { return _background; }
    eng::MovieClip* loading() const { return _loading; }
    MusicView& music() { return *_music; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    // Fits the background to the scaled content's height, centred; returns its scale.
    float positionBackground();
    float computeContentScale() const;
    // The game background in GAME, the menu background otherwise (once loaded).
    void showStatusBackground();

    AppModel* _appModel = nullptr;
    eng::Image* _background = nullptr;
    eng::MovieClip* _loading = nullptr;
    float _scale = 1;
    eng::DisplayObjectContainer* _hold = nullptr;
    std::unique_ptr<MusicView> _music;
};
