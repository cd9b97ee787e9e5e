#include "Main.h"

#include <charconv>
#include <chrono>
#include <fstream>
#include <sstream>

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
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/CrystalTextures.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/FactsModel.h"
#include "model/FactsReport.h"
#include "model/HighScoresModel.h"
#include "model/ModelRun.h"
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
    // The loader reads below the data path that the root controller sets.
    Assets::model().setPlatform(AssetLoaderPlatform::of(host, Settings::isWeb && !Settings::isDev
                                                                  ? AppController::WEB_DATA_PATH
                                                                  : AppController::APP_DATA_PATH));
    installMenuLayers();
    if (!AppModel::model().game()) {
        AppModel::model().setLayer(AppModel::Layer::Game, std::make_unique<GameController>());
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

void Main::keepWindowState() {
    _keepsWindowState = true;
    WindowStateModel::model().remember(_host.windowState());
    _host.setWindowStateCallback([this](const eng::WindowState& s) { windowStateChanged(s); });
}

void Main::windowStateChanged(const eng::WindowState& state) {
    WindowStateModel& model = WindowStateModel::model();
    bool switched = state.fullscreen != model.state().fullscreen;
    if (!model.remember(state)) {
        return;
    }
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
    }
    if (_keyboard) {
        _keyboard->navigator().refresh();  // the buttons moved with the content
    }
}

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

eng::StartParameters LaunchOptions::parameters() const {
    eng::StartParameters p;
    if (istest) {
        p.set("istest", *istest);
    }
    if (seed) {
        p.set("seed", std::to_string(*seed));
    }
    return p;
}

namespace {

std::optional<int> parseInt(const std::string& text, int min, int max) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<eng::WindowSize> parseWindow(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto w = parseInt(text.substr(0, x), 1, 16384);
    auto h = parseInt(text.substr(x + 1), 1, 16384);
    if (!w || !h) {
        return std::nullopt;
    }
    return eng::WindowSize{*w, *h};
}

}  // namespace

LaunchParse parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                return false;
            }
            out = args[++i];
            return true;
        };
        auto flag = [&](bool& out) {
            out = true;
            return !inlineValue.has_value();
        };
        std::string v;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            ok = flag(o.help);
        } else if (arg == "--version") {
            ok = flag(o.version);
        } else if (arg == "--fullscreen") {
            ok = flag(o.fullscreen);
        } else if (arg == "--windowed") {
            ok = flag(o.windowed);
        } else if (arg == "--headless") {
            ok = flag(o.headless);
        } else if (arg == "--istest") {
            ok = value(v);
            o.istest = v;
        } else if (arg == "--window") {
            ok = value(v) && (o.window = parseWindow(v)).has_value();
        } else if (arg == "--data") {
            ok = value(v) && !v.empty();
            o.dataDir = v;
        } else if (arg == "--save-dir") {
            ok = value(v) && !v.empty();
            o.saveDir = v;
        } else if (arg == "--frames") {
            auto n = value(v) ? parseInt(v, 1, 10'000'000) : std::nullopt;
            ok = n.has_value();
            o.frames = n.value_or(1);
            framesGiven = true;
        } else if (arg == "--screenshot") {
            ok = value(v) && !v.empty();
            o.screenshot = v;
        } else if (arg == "--script") {
            ok = value(v) && !v.empty();
            o.script = v;
        } else if (arg == "--report") {
            ok = flag(o.report);
        } else if (arg == "--out") {
            ok = value(v) && !v.empty();
            o.out = v;
        } else if (arg == "--seed") {
            uint64_t n = 0;
            ok = value(v) && !v.empty() &&
                 std::from_chars(v.data(), v.data() + v.size(), n).ptr == v.data() + v.size();
            o.seed = n;
        } else if (arg == "--web-build") {
            ok = flag(o.webBuild);
        } else if (arg == "--timings") {
            ok = flag(o.timings);
        } else {
            return {std::nullopt, "unknown argument: " + args[i]};
        }
        if (!ok) {
            return {std::nullopt, "missing or bad value for " + arg};
        }
    }
    if (!o.headless && (framesGiven || o.screenshot || o.webBuild)) {
        return {std::nullopt, "--frames, --screenshot and --web-build need --headless"};
    }
    if (o.out && !o.report) {
        return {std::nullopt, "--out needs --report"};
    }
    if (o.report && (o.headless || o.fullscreen || o.windowed || o.window)) {
        return {std::nullopt, "--report opens no window"};
    }
    if (o.headless && (o.fullscreen || o.windowed)) {
        return {std::nullopt, "--fullscreen and --windowed have no meaning with --headless"};
    }
    if (o.fullscreen && o.windowed) {
        return {std::nullopt, "--fullscreen and --windowed exclude each other"};
    }
    return {o, ""};
}

const std::vector<LaunchOptionInfo>& launchOptionList() {
    static const std::vector<LaunchOptionInfo> list{
        {"--help", "", "show this text and exit", false, ""},
        {"--version", "", "show the version and exit", false, ""},
        {"--istest", "VALUE", "play the test missions (any non-empty VALUE)", false, "1"},
        {"--window", "WxH", "window size in pixels (default: as last time, else 850x640)", false,
         "800x600"},
        {"--fullscreen", "", "fill the screen (F11 or Alt+Enter switches while playing)", false,
         ""},
        {"--windowed", "", "open in a window even if the screen was filled last time", false, ""},
        {"--data", "DIR", "the data folder (default: found beside the program)", false, "/d"},
        {"--save-dir", "DIR", "where players and scores are kept (default: the user's data folder)",
         false, "/s"},
        {"--script", "FILE", "replay timed touches and keys (see README)", false, "s.txt"},
        {"--timings", "", "print when the entry screen was first drawn", false, ""},
        {"--headless", "", "run without a window (for tests and screenshots):", false, ""},
        {"--frames", "N", "logic frames to run, 60 a second (default 1)", true, "10"},
        {"--screenshot", "FILE", "write the last frame as a PNG", true, "a.png"},
        {"--report", "", "write every player's missed and right answers as CSV, then exit", false,
         ""},
        {"--out", "FILE",
         "where --report writes (default: shardmine-report.csv beside the records)", false,
         "r.csv"},
        {"--seed", "N", "seed the random source (the same walls and questions each run)", false,
         "7"},
        {"--web-build", "", "run as the web build does (its one topic; --data: the site's data)",
         true, ""},
    };
    return list;
}

std::string usageText(const std::string& program) {
    std::string text = "Usage: " + program +
                       " [options]\n"
                       "Shard Mine, a maths game for primary-school pupils.\n\n";
    for (const LaunchOptionInfo& o : launchOptionList()) {
        std::string left = std::string(o.headlessOnly ? "    " : "  ") + o.name;
        if (*o.value) {
            left += std::string(" ") + o.value;
        }
        left.resize(std::max<size_t>(left.size() + 1, 23), ' ');
        text += left + o.help + "\n";
    }
    text +=
        "\nKeys: arrows or Tab move between buttons, Enter or Space presses; in a mission Left "
        "and Right aim\n(with Shift in big steps), Space or Enter throws, Escape pauses; F11 or "
        "Alt+Enter fills the screen.\n";
    return text;
}

std::string versionText() {
#ifdef SHARDMINE_VERSION
    return std::string("Shard Mine ") + SHARDMINE_VERSION;
#else
    return "Shard Mine";
#endif
}

std::filesystem::path findDataFolder(const std::filesystem::path& programFolder) {
#ifndef SHARDMINE_INSTALLED_DATA
#define SHARDMINE_INSTALLED_DATA "../share/shardmine/assets"
#endif
    const std::filesystem::path candidates[] = {
        programFolder / "assets",
        (programFolder / SHARDMINE_INSTALLED_DATA).lexically_normal(),
    };
    for (const auto& folder : candidates) {
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) {
            return folder;
        }
    }
    return candidates[0];
}

bool readInputScript(const LaunchOptions& options, eng::InputScript& script, std::ostream& err) {
    if (!options.script) {
        return true;
    }
    std::ifstream in(*options.script, std::ios::binary);
    if (!in) {
        err << "cannot read the script " << options.script->string() << "\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    script = eng::InputScript::parse(text.str());
    if (!script.ok()) {
        err << options.script->string() << ":" << script.errorLine << ": " << script.error << "\n";
        return false;
    }
    return true;
}

int runReport(const LaunchOptions& options, const std::filesystem::path& saveFolder,
              std::ostream& out, std::ostream& err) {
    eng::FileRecordStore records(saveFolder);
    ModelRun run(records);  // the models only, their records read from the folder
    const std::filesystem::path path = options.out.value_or(factsreport::defaultPath());
    std::string error;
    const bool written = factsreport::write(path, error);
    if (!written) {
        err << "The report could not be written: " << error << "\n";
        return 1;
    }
    out << "Report written to " << path.string() << "\n";
    return 0;
}

int runHeadless(const LaunchOptions& options, const std::filesystem::path& dataFolder,
                std::ostream& out, std::ostream& err) {
    eng::InputScript script;
    if (!readInputScript(options, script, err)) {
        return 1;
    }
    std::unique_ptr<eng::RecordStore> records;
    if (options.saveDir) {
        std::error_code ec;
        std::filesystem::create_directories(*options.saveDir, ec);
        records = std::make_unique<eng::FileRecordStore>(*options.saveDir);
    }
    eng::HeadlessHost::Config config{dataFolder,
                                     std::move(records),
                                     options.parameters(),
                                     eng::HeadlessHost::Config{}.languages,
                                     options.window.value_or(eng::WindowSize{850, 640}),
                                     eng::HeadlessHost::Config{}.screen,
                                     false};
    eng::HeadlessHost host(std::move(config));

    auto begin = std::chrono::steady_clock::now();
    Main main(host, dataFolder.string(), options.webBuild || isBrowser());
    host.playScript(std::move(script));
    // Frame by frame, to tell when loading ended (wall time, for start-up measurements).
    std::optional<int> loadedAt;
    double loadMs = 0;
    for (int frame = 1; frame <= options.frames; ++frame) {
        host.step(1);
        AppController* r = main.root();
        if (!loadedAt && r && (r->started() || r->loadingError())) {
            loadedAt = frame;
            loadMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
        }
    }

    int code = 0;
    AppController* root = main.root();
    std::string state = "loading";
    if (root && root->loadingError()) {
        state = "data error";
        code = 2;
    } else if (root && root->started()) {
        state = "loaded";
    }
    out << "frames " << options.frames << ", " << state << ", set " << Settings::resId << ", data "
        << dataFolder.string();
    if (loadedAt) {
        out << ", loading ended at frame " << *loadedAt << " after " << int(loadMs) << " ms";
    }
    out << "\n";
    if (options.screenshot && !host.captureFrame(options.screenshot->string())) {
        err << "cannot write " << options.screenshot->string() << "\n";
        code = 1;
    }
    return code;
}
