#pragma once

#include <memory>
#include <string>

#include "engine/platform/FrameLoop.h"
#include "mvc/BaseController.h"

class AppModel;
class AppView;
class ClassSyncController;
class Korvane;
class LoadingErrorView;

namespace eng {
class Host;
}

// The root controller: runs the start-up once the display is ready, waits for the data folder,
// then brings up the translator and the four layer controllers, and from then on switches
// between the menu and game layers with the application status.
class AppController : public BaseController {
  public:
    // Relative to the page, so a site works at any address and in any folder.
    static constexpr const char* WEB_DATA_PATH = "gamedata/27_shardmine/";
    static constexpr const char* APP_DATA_PATH = "assets/";

    AppController();
    ~AppController() override;

    // The root controller once the display layer created it, or null.
    static AppController* instance();

    // Start-up: the root view, the application model, loading.
    void init();
    void activate();
    void deactivate();

    // How the data folder is named on the loading-error screen (default: the data path).
    void setDataFolderName(std::string name) { _dataFolderName = std::move(name); }

    AppView* view() const { return _view; }
    // The class server's sync of this run, or null when no class server is set.
    ClassSyncController* classSync() const { return _classSync.get(); }
    // Shown instead of the layers when required data files are missing or broken.
    LoadingErrorView* loadingError() const { return _loadingError; }
    // The layers are up (loading completed without problems).
    bool started() const { return _started; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    void loadComplete();
    // Once the menus have been drawn, the loaded pictures they do not show go to the renderer,
    // one a frame.
    void uploadPicturesAfterTheFirstFrame();
    void showLoadingError();

    AppModel* _appModel = nullptr;
    std::unique_ptr<ClassSyncController> _classSync;
    AppView* _view = nullptr;
    LoadingErrorView* _loadingError = nullptr;
    bool _started = false;
    bool _statusListening = false;
    eng::CallbackId _uploads = 0;      // the frame callback handing pictures over, or 0
    eng::Host* _uploadHost = nullptr;  // whose frame loop runs it
    int _uploadWait = 0;               // logic frames waited, -1 once the menus were drawn
    std::string _dataFolderName;
    std::shared_ptr<Korvane> _theme;
};
