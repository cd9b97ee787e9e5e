#include "Main.h"

#include <charconv>

#include "ProgramRun.h"
#include "controller/AppController.h"
#include "controller/DialogController.h"
#include "controller/GameController.h"
#include "controller/KeyboardController.h"
#include "controller/MenuLayers.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "engine/display/Image.h"
#include "engine/display/OverlayLayer.h"
#include "engine/display/Stage.h"
#include "engine/platform/Random.h"
#include "game/CrystalTextures.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/ClassroomModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "model/WindowStateModel.h"
#include "views/AppView.h"

Main::Main(eng::Host& host, std::string dataFolderName, bool webBuild)
    : Main(host, std::make_unique<ProgramRun>(host.records()), std::move(dataFolderName),
           webBuild) {}

Main::Main(eng::Host& host, std::unique_ptr<ProgramRun> run, std::string dataFolderName,
           bool webBuild)
    : _run(std::move(run)), _host(host), _dataFolderName(std::move(dataFolderName)) {
    // The one way game code reaches the host from here on: the run's (see ProgramRun.h).
    _run->setHost(&host);
    Settings::setPlatform(isIOS(), webBuild);
    Settings::setTestParameter(host.startParameter("istest"));
    // A given seed makes a run repeatable (the same walls and questions), for comparing the
    // frames of two builds.
    if (std::optional<std::string> seed = host.startParameter("seed")) {
        uint64_t value = 0;
        auto [end, ec] = std::from_chars(seed->data(), seed->data() + seed->size(), value);
        if (ec == std::errc() && end == seed->data() + seed->size()) {
            eng::seedUniform(value);
            // The effects too: a seeded run shows the same banner messages and drifts.
            eng::seedEffects(value);
        }
    }
    // A teacher's set, class list and the machine's defaults, before the first screen.
    ClassroomModel::model().start(host, Settings::isWeb);
    // The loader reads below the data path that the root controller sets.
    Assets::model().setPlatform(AssetLoaderPlatform::of(host, Settings::isWeb && !Settings::isDev
                                                                  ? AppController::WEB_DATA_PATH
                                                                  : AppController::APP_DATA_PATH));
    installMenuLayers();
    if (!AppModel::model().game()) {
        AppModel::model().setLayer(AppModel::Layer::Game,
                                   std::make_unique<GameController>(_run->members()));
    }
    _keyboard = std::make_unique<KeyboardController>();
    if (!AppModel::model().dialogs()) {
        AppModel::model().setLayer(AppModel::Layer::Dialogs, std::make_unique<DialogController>());
    }

    // Typed text and keys reach the focused control.
    eng::FocusManager::instance().connect(host);
    host.setActivateCallback([this] { activated(); });
    host.setDeactivateCallback([this] { deactivated(); });

    // The fit comes first here: the built-in loading atlas is taken in the chosen set.
    host.setResizeCallback([this](eng::WindowSize size) { resized(size); });
    resized(host.windowSize());
    Assets::model().loadBuiltIn();

    // The start-up picture covers the whole window, on the plain layer above the stage (whose
    // units are window pixels), until the root controller shows its own.
    if (auto picture = Assets::model().getLoadingBG()) {
        eng::WindowSize window = host.windowSize();
        noBorderNumber(*picture, float(window.width), float(window.height));
        _startupPicture = eng::OverlayLayer::of(host.stage()).addChild(std::move(picture));
    }
    // The display is ready on the next turn of the loop.
    _rootTimer = host.setTimeout(0, [this] {
        _rootTimer = 0;
        rootCreated();
    });
}

Main::~Main() {
    if (_keepsWindowState) {
        _host.setWindowStateCallback(nullptr);
        _host.clearTimeout(_windowSaveTimer);
        WindowStateModel::model().save();
    }
    _host.setActivateCallback(nullptr);
    _host.setDeactivateCallback(nullptr);
    _host.setResizeCallback(nullptr);
    _host.clearTimeout(_rootTimer);
    // The host outlives this object: what this run put on its stage goes before the run does.
    _keyboard.reset();
    eng::FocusManager::instance().disconnect();
    eng::PopUpManager::instance().setRoot(nullptr);
    if (_startupPicture) {
        eng::OverlayLayer::of(_host.stage()).removeChild(_startupPicture);
    }
    if (_root) {
        _host.stage().removeChild(_root);
    }
}

// Opt-in: without this call no window state is watched or saved. The present state is remembered
// first, so that the first change is compared with the real window and not with an older record.
void Main::keepWindowState() {
    _keepsWindowState = true;
    WindowStateModel::model().remember(_host.windowState());
    _host.setWindowStateCallback([this](const eng::WindowState& s) { windowStateChanged(s); });
}

void Main::windowStateChanged(const eng::WindowState& state) {
    WindowStateModel& model = WindowStateModel::model();
    // Has to be read before remember() takes the new state in; afterwards both sides would agree
    // and a switch to or from full screen would go unnoticed.
    bool switched = state.fullscreen != model.state().fullscreen;
    // When remember() returns false nothing is written, and a save already waiting keeps its time.
    if (!model.remember(state)) {
        return;
    }
    // Each accepted change cancels the waiting save and starts the delay again, so a long drag
    // ends in one write. A full-screen switch skips the delay, and cancelling first keeps the old
    // timer from writing a second time.
    _host.clearTimeout(_windowSaveTimer);
    _windowSaveTimer = 0;
    if (switched) {
        model.save();
        return;
    }
    // Dragging a window's edge resizes it many times a second: write once it has settled.
    _windowSaveTimer = _host.setTimeout(WINDOW_SAVE_DELAY_MS, [this] {
        _windowSaveTimer = 0;
        WindowStateModel::model().save();
    });
}

void Main::rootCreated() {
    if (_root) {
        return;
    }
    if (_startupPicture) {
        eng::OverlayLayer::of(_host.stage()).removeChild(_startupPicture);
        _startupPicture = nullptr;
    }
    auto root = std::make_unique<AppController>();
    root->setDataFolderName(_dataFolderName);
    _root = _host.stage().addChild(std::move(root));
    _root->init();
}

void Main::resized(eng::WindowSize size) {
    // The host has fitted the stage to cover the window; the same fit gives the factor.
    StageFit fit = fitStage(size.width, size.height);
    // After loading started the set stays the loaded one (see Settings::lockResolutionSet):
    // the pictures in memory are of that set, so only scaleFactor follows a late resize.
    Settings::setScaleFactor(fit.viewport.height / Settings::getHeight());
    if (_root && _root->view()) {
        _root->view()->updateContentScale();
        // A finger's touch area (window pixels) in the content's units.
        const eng::Stage& stage = _host.stage();
        const float pxPerUnit = stage.viewportMatrix().a * _root->view()->contentScale();
        Settings::setMinTouchUnits(pxPerUnit > 0 ? stage.minTouchSize() / pxPerUnit : 0);
    }
    if (_keyboard) {
        _keyboard->navigator().refresh();  // the buttons moved with the content
    }
}

// The host may activate before the root is built; then only the frame loop starts. deactivated()
// mirrors this.
void Main::activated() {
    _host.startFrameLoop();
    if (_root) {
        _root->activate();
    }
}

void Main::deactivated() {
    _host.stopFrameLoop();
    if (_root) {
        _root->deactivate();
    }
}
