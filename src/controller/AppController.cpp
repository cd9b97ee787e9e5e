#include "controller/AppController.h"

#include "controller/AppLayer.h"

#include "controller/ClassSyncController.h"
#include "engine/controls/PopUpManager.h"
#include "engine/display/Stage.h"
#include "engine/platform/Host.h"
#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/ClassJoinModel.h"
#include "model/DeviceProgressDocuments.h"
#include "model/MissionsModel.h"
#include "views/AppView.h"
#include "views/LoadingErrorView.h"
#include "views/theme/Korvane.h"
#include "views/theme/ThemeAssets.h"

AppController::AppController() {
    currentRun("AppController").appController = this;
    setName("app_controller");
    Settings::setDataPath(Settings::isWeb && !Settings::isDev ? WEB_DATA_PATH : APP_DATA_PATH);
}

AppController::~AppController() {
    // Its mark is a child of this controller and it listens to the run's models.
    _classSync.reset();
    if (_uploads) {
        _uploadHost->removeFrameCallback(_uploads);
    }
    RunMembers* run = currentRunIfAny();
    if (run && run->appController == this) {
        run->appController = nullptr;
    }
    Assets::model().unsuscribe(this);
    if (RunMembers* members = currentRunIfAny(); members && members->classJoin) {
        members->classJoin->unsuscribe(this);
    }
    if (_appModel) {
        _appModel->unsuscribe(this);
    }
}

AppController* AppController::instance() {
    RunMembers* run = currentRunIfAny();
    return run ? run->appController : nullptr;
}

void AppController::init() {
    if (_view) {
        return;
    }
    _view = addView("app", BaseView::create<AppView>());
    _view->setName("app");
    showView("app");

    _appModel = &AppModel::model();
    _appModel->init();

    // Listening before loading starts, so a loader that finishes at once is not missed.
    Assets::model().suscribe(this);
    Assets::model().init();
}

void AppController::activate() {
    if (_appModel) {
        _appModel->setAppStatus(_appModel->lastStatus());
    }
}

void AppController::deactivate() {
    if (_appModel) {
        _appModel->setAppStatus(AppModel::INACTIVE);
    }
}

void AppController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &Assets::model() && key == Assets::LOAD_COMPLETE) {
        loadComplete();
        return;
    }
    if (model == &ClassJoinModel::model() && key == "join" && !_classSync && _started) {
        // The first class server of this device, from a link or the class server screen.
        ClassJoinModel::model().unsuscribe(this);
        _classSync = std::make_unique<ClassSyncController>(
            currentHost("AppController"), *_view->hold(),
            std::make_unique<DeviceProgressDocuments>(), nlohmann::json::object(),
            ClassJoinModel::model().takeJoin());
        return;
    }
    if (model == _appModel && key == "status" && _statusListening) {
        AppLayer* screens = _appModel->uiScreens();
        AppLayer* game = _appModel->game();
        int32_t status = _appModel->appStatus();
        if (status == AppModel::INACTIVE) {
            return;  // both layers stay as they are
        }
        bool playing = status == AppModel::GAME;
        if (screens) {
            screens->setActive(!playing);
        }
        if (game) {
            game->setActive(playing);
        }
    }
}

void AppController::loadComplete() {
    Assets& assets = Assets::model();
    assets.unsuscribe(this);
    if (!assets.problems().empty()) {
        showLoadingError();
        return;
    }

    static const nlohmann::json noLanguages = nlohmann::json::object();
    const nlohmann::json* languages = assets.language();
    Translator::instance().init(currentHost("AppController").preferredLanguages(),
                                languages ? *languages : noLanguages);

    // Pop-ups open over everything under the root until the layers' holder takes them, and
    // every control takes its look from the theme by its style names.
    eng::PopUpManager::instance().setRoot(this);
    _theme = Korvane::install(ThemeAssets::fromCatalogue(), *this);

    MissionsModel::model().setProvider([] {
        Assets& a = Assets::model();
        return MissionsModel::Source{a.missionsFileName(), a.missions()};
    });

    // Menu screens, top bar, game, dialogs: each layer present is initialised in this order.
    for (AppModel::Layer layer : {AppModel::Layer::UiScreens, AppModel::Layer::UiButtons,
                                  AppModel::Layer::Game, AppModel::Layer::Dialogs}) {
        if (AppLayer* controller = _appModel->layer(layer)) {
            controller->init();
        }
    }
    _appModel->suscribe(this);
    _statusListening = true;
    _view->initElements();
    // The class server's sync, when one is set; its mark goes over the layers, scaled with them.
    _classSync = ClassSyncController::startIfSet(currentHost("AppController"), *_view->hold(),
                                                 std::make_unique<DeviceProgressDocuments>());
    if (!_classSync) {
        ClassJoinModel::model().suscribe(this);
    }
    _started = true;
    uploadPicturesAfterTheFirstFrame();
}

void AppController::uploadPicturesAfterTheFirstFrame() {
    _uploadWait = 0;
    _uploadHost = &currentHost("AppController");
    _uploads = _uploadHost->addFrameCallback([this] {
        // The menus have been drawn once the stage has nothing left to draw, and surely once
        // more logic frames ran than one turn of the loop runs (each turn ends drawing).
        if (_uploadWait >= 0) {
            const bool drawn = !_uploadHost->stage().needsRender() ||
                               ++_uploadWait > eng::FrameLoop::MAX_FRAMES_PER_TICK;
            _uploadWait = drawn ? -1 : _uploadWait;
            return;
        }
        if (!Assets::model().uploadNextPicture()) {
            _uploadHost->removeFrameCallback(_uploads);
            _uploads = 0;
        }
    });
}

void AppController::showLoadingError() {
    if (_view) {
        _view->stopLoadingAnimation();
        _view->setVisible(false);
    }
    auto screen = std::make_unique<LoadingErrorView>(
        Assets::model().problems(),
        _dataFolderName.empty() ? Assets::model().basePath() : _dataFolderName);
    // Scaled into the visible part of the window, like the layers.
    float scale = _view ? _view->contentScale() : 1;
    screen->setScale(scale);
    screen->setPosition(float(Settings::getWidth()) * (1 - scale) / 2,
                        float(Settings::getHeight()) * (1 - scale) / 2);
    for (const std::string& line : screen->lines()) {
        eng::log::error(line);
    }
    _loadingError = addChild(std::move(screen));
}
