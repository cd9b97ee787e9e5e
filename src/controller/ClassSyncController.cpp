#include "controller/ClassSyncController.h"

#include "engine/util/Log.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/StoredRecord.h"
#include "views/SyncMark.h"

std::unique_ptr<ClassSyncController> ClassSyncController::startIfSet(
    eng::Host& host, eng::DisplayObjectContainer& top, std::unique_ptr<SyncDocuments> docs) {
    storedrecord::Json saved;
    bool hasSaved = storedrecord::open(RECORD, [&](const storedrecord::Json& j) {
        if (!j.is_object()) {
            return false;
        }
        saved = j;
        return true;
    });
    std::string server = host.startParameter("classServer").value_or("");
    if (server.empty() && (!hasSaved || !saved.contains("server"))) {
        return nullptr;
    }
    std::string code = host.startParameter("classCode").value_or("");
    return std::make_unique<ClassSyncController>(host, top, std::move(docs),
                                                 nlohmann::json::parse(saved.dump()), server, code);
}

ClassSyncController::ClassSyncController(eng::Host& host, eng::DisplayObjectContainer& top,
                                         std::unique_ptr<SyncDocuments> docs,
                                         const nlohmann::json& saved, const std::string& server,
                                         const std::string& code)
    : _docs(std::move(docs)), _top(top) {
    _sync = std::make_unique<ClassSync>(host, *_docs, [](const nlohmann::json& state) {
        storedrecord::write(RECORD, storedrecord::Json::parse(state.dump()));
    });
    _sync->restore(saved);
    if (!server.empty()) {
        _sync->setServer(server);
    }
    _mark = _top.addChild(std::make_unique<SyncMark>(*_sync));
    GameModel::model().suscribe(this);
    AppModel::model().suscribe(this);
    PlayerModel::model().suscribe(this);
    if (!_sync->joined() && !code.empty()) {
        _sync->join(code, [](const std::string& problem) {
            if (!problem.empty()) {
                eng::log::warning("class server: " + problem);
            }
        });
    } else {
        _sync->syncAll();
    }
}

ClassSyncController::~ClassSyncController() {
    GameModel::model().unsuscribe(this);
    AppModel::model().unsuscribe(this);
    PlayerModel::model().unsuscribe(this);
    if (_mark) {
        _top.removeChild(_mark);
    }
}

void ClassSyncController::currentPupilChanged() {
    const std::string& name = PlayerModel::model().userName();
    if (!name.empty()) {
        _sync->pupilChanged(PlayerModel::playerKey(name));
        _sync->syncNow();
    }
}

void ClassSyncController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &GameModel::model() && key == "status") {
        const int32_t status = GameModel::model().status();
        if (status == GameModel::COMPLETE || status == GameModel::LOST ||
            status == GameModel::QUIT) {
            currentPupilChanged();
        }
    } else if (model == &PlayerModel::model() && key == "user") {
        currentPupilChanged();
    } else if (model == &AppModel::model() && key == "status" &&
               AppModel::model().appStatus() == AppModel::INACTIVE) {
        _sync->syncNow();
    }
}
