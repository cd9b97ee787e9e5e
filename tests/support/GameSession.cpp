/*
 * Brings the program up on a headless host, steps it to the end of loading and reads its saved
 * records back from disk. start() builds the host from the options and then the program on it;
 * later queries go through root(), which is null while no program exists. The host must outlive
 * the program, so the two are made in that order and dropped in reverse. The record readers look
 * at the save folder itself, not at the program's memory, so they also work after stop().
 */
#include "support/GameSession.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "Main.h"
#include "controller/AppController.h"
#include "engine/display/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"
#include "general/SoundEffects.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/SaveStatusModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"

namespace e2e {

GameSession::GameSession(Options options) : _options(std::move(options)) {}

GameSession::~GameSession() {
    stop();
}

bool GameSession::start() {
    // Calling this on a running session closes the old run first, so the old program is gone
    // before its host is replaced.
    stop();
    eng::HeadlessHost::Config config;
    config.stage = Settings::stageSize;
    config.dataFolder = _options.dataFolder;
    config.records = _options.store ? _options.store(_options.saveFolder)
                                    : std::make_unique<eng::FileRecordStore>(_options.saveFolder);
    config.parameters = _options.parameters;
    config.languages = _options.languages;
    config.window = _options.window;
    config.softwareRenderer = _options.softwareRenderer;
    _host = std::make_unique<eng::HeadlessHost>(std::move(config));
    if (_options.httpClient) {
        _host->setHttpClient(_options.httpClient());
    }
    if (_options.onHost) {
        _options.onHost(*_host);
    }

    // The same order as the program's own start-up: the entry makes a fresh run on the host's
    // records, so nothing of an earlier start is left.
    _main = std::make_unique<Main>(*_host, _options.dataFolder.string());
    if (_options.web) {
        Settings::setPlatform(false, true);
        Settings::setDev(true);
    }
    if (!_options.makerHost.empty()) {
        Settings::setMakerHost(_options.makerHost);
    }

    // Zero stands until loading ends: a start that runs out of frames returns false with the count
    // at 0 and the program still up. If loading ends during the third step, the count is 3.
    _loadingFrames = 0;
    for (int frame = 1; frame <= _options.maxLoadingFrames; ++frame) {
        _host->step(1);
        if (started() || loadingError()) {
            _loadingFrames = frame;
            SoundEffects::instance().refresh();
            return true;
        }
    }
    return false;
}

bool GameSession::restart() {
    return start();
}

void GameSession::stop() {
    if (!_host) {
        return;
    }
    // Main was built on a reference to the host, so it has to be destroyed while the host still
    // exists.
    _main.reset();  // the run goes with it: the next start begins with nothing in memory
    _host.reset();
}

bool GameSession::started() const {
    AppController* r = root();
    return r != nullptr && r->started();
}

LoadingErrorView* GameSession::loadingError() const {
    AppController* r = root();
    return r != nullptr ? r->loadingError() : nullptr;
}

AppController* GameSession::root() const {
    return _main ? _main->root() : nullptr;
}

void GameSession::step(int frames) {
    _host->step(frames);
}

void GameSession::tap(eng::Point stagePosition) {
    eng::Point px = _host->stage().viewportMatrix().transform(stagePosition);
    _host->deliverTouch(0, eng::TouchPhase::Began, px);
    // The frame between the two touches lets the program handle the press before the release
    // comes, so one tap takes two frames.
    _host->step(1);
    _host->deliverTouch(0, eng::TouchPhase::Ended, px);
    _host->step(1);
}

std::optional<std::string> GameSession::recordText(const std::string& name) const {
    std::ifstream in(_options.saveFolder / (name + ".json"), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<nlohmann::ordered_json> GameSession::record(const std::string& name) const {
    std::optional<std::string> text = recordText(name);
    if (!text) {
        return std::nullopt;
    }
    // With exceptions turned off, broken text gives a discarded value, which is returned as none.
    // An empty file ends the same way, since empty text is not JSON.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

std::vector<std::string> GameSession::saveFiles() const {
    std::vector<std::string> names;
    std::error_code ec;
    // Given an error code, the iterator over a folder that does not exist is simply empty, and so
    // is the list.
    for (const auto& entry : std::filesystem::directory_iterator(_options.saveFolder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> GameSession::keptAside(const std::string& name) const {
    std::vector<std::string> aside;
    for (const std::string& file : saveFiles()) {
        // Searching backwards from position 0 is a starts-with test: for "game", "game.corrupt-1"
        // passes and "mygame.corrupt-1" does not.
        if (file.rfind(name + ".corrupt-", 0) == 0) {
            aside.push_back(file);
        }
    }
    return aside;
}

}  // namespace e2e
