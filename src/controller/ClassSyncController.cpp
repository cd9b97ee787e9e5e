/*
 * Decides at start-up whether the class sync runs, then feeds it from model events. The start
 * combines the saved record with a server named in the start parameters; if neither gives a server
 * or a join, nothing is created. Once built, the controller restores the saved state, listens to
 * four models, and either applies the pending join or syncs everything. State changes are written
 * back to the same record, which the next start reads.
 */
#include "controller/ClassSyncController.h"

#include "engine/util/Log.h"
#include "general/Settings.h"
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
    // The desktop's start names its server on the command line, given by whoever set the
    // machine up; a page's address is a link anyone can make, so its server is only offered
    // (used at once when it is the page's own).
    ClassJoinModel& joins = ClassJoinModel::model();
    const std::string server = host.startParameter("classServer").value_or("");
    const std::string code = host.startParameter("classCode").value_or("");
    if (!server.empty()) {
        const std::string said =
            Settings::isWeb ? joins.offer(server, code) : joins.join(server, code, false);
        if (!said.empty() && !joins.joining()) {
            eng::log::warning("class server: " + said);
        }
    }
    // Taken here because the controller does not listen yet; the request is handed to its
    // constructor instead.
    std::optional<ClassJoinModel::Request> asked = joins.takeJoin();
    if (!asked && (!hasSaved || !saved.contains("server"))) {
        return nullptr;
    }
    // Going through text turns the record's JSON type into the one the constructor takes.
    return std::make_unique<ClassSyncController>(host, top, std::move(docs),
                                                 nlohmann::json::parse(saved.dump()), asked);
}

ClassSyncController::ClassSyncController(eng::Host& host, eng::DisplayObjectContainer& top,
                                         std::unique_ptr<SyncDocuments> docs,
                                         const nlohmann::json& saved,
                                         const std::optional<ClassJoinModel::Request>& asked)
    : _docs(std::move(docs)), _top(top) {
    // The sync is given a reference to the documents; _docs is declared before it, so it is
    // destroyed after it.
    _sync = std::make_unique<ClassSync>(host, *_docs, [](const nlohmann::json& state) {
        storedrecord::write(RECORD, storedrecord::Json::parse(state.dump()));
    });
    _sync->restore(saved);
    _mark = _top.addChild(std::make_unique<SyncMark>(*_sync));
    GameModel::model().suscribe(this);
    AppModel::model().suscribe(this);
    PlayerModel::model().suscribe(this);
    ClassJoinModel::model().suscribe(this);
    // Comes after restore, so the join model hears of the saved server and class.
    tellCurrent();
    if (asked) {
        apply(*asked);
    } else {
        _sync->syncAll();
    }
}

void ClassSyncController::tellCurrent() {
    ClassJoinModel::model().setCurrent(_sync->server(),
                                       _sync->joined() ? _sync->className() : std::string());
}

void ClassSyncController::apply(const ClassJoinModel::Request& request) {
    _sync->setServer(request.server);
    tellCurrent();
    // Without a code only the server is set. With a code, a device that has already joined keeps
    // its class unless evenIfJoined is set; the request is then ended with an empty problem, and
    // everything is synced instead of joining.
    if (request.code.empty() || (_sync->joined() && !request.evenIfJoined)) {
        if (!request.code.empty()) {
            ClassJoinModel::model().joinEnded("");
        }
        _sync->syncAll();
        return;
    }
    // The callback holds its own share of the flag, so it can still read it after this controller
    // is destroyed; members are touched only while it is true.
    auto alive = _alive;
    _sync->join(request.code, [this, alive](const std::string& problem) {
        if (!problem.empty()) {
            eng::log::warning("class server: " + problem);
        }
        if (*alive) {
            tellCurrent();
            ClassJoinModel::model().joinEnded(problem);
        }
    });
}

ClassSyncController::~ClassSyncController() {
    *_alive = false;
    ClassJoinModel::model().unsuscribe(this);
    GameModel::model().unsuscribe(this);
    AppModel::model().unsuscribe(this);
    PlayerModel::model().unsuscribe(this);
    // The mark was built on *_sync, so it is removed here, before the members are destroyed.
    if (_mark) {
        _top.removeChild(_mark);
    }
}

void ClassSyncController::currentPupilChanged() {
    const std::string& name = PlayerModel::model().userName();
    if (!name.empty()) {
        // The pupil is reported as changed first, so that the sync that follows can include them.
        _sync->pupilChanged(PlayerModel::playerKey(name));
        _sync->syncNow();
    }
}

void ClassSyncController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &ClassJoinModel::model() && key == "join") {
        // The request may already have been taken by another listener; then there is nothing to
        // apply.
        if (std::optional<ClassJoinModel::Request> asked = ClassJoinModel::model().takeJoin()) {
            apply(*asked);
        }
    } else if (model == &GameModel::model() && key == "status") {
        const int32_t status = GameModel::model().status();
        if (status == GameModel::COMPLETE || status == GameModel::LOST ||
            status == GameModel::QUIT) {
            currentPupilChanged();
        }
    } else if (model == &PlayerModel::model() && key == "user") {
        currentPupilChanged();
    } else if (model == &AppModel::model() && key == "status" &&
               AppModel::model().appStatus() == AppModel::INACTIVE) {
        // No pupil is reported as changed here; this only starts a sync as the program goes
        // inactive.
        _sync->syncNow();
    }
}
