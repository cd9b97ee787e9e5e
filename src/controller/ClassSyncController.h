#pragma once

#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/Host.h"
#include "model/ClassJoinModel.h"
#include "model/ClassSync.h"
#include "mvc/IModelListener.h"

class SyncMark;

// Runs the class server's sync for the run when a class server is set (--class-server, a link,
// the class server screen, or kept from an earlier run): joins as ClassJoinModel asks, sends every
// pupil at start, the pupil who played when a mission ends or is left, whoever is picked on the
// player screen, and what is queued when the program goes to the background; puts the sync mark on
// top of the screen.
class ClassSyncController : public IModelListener {
  public:
    static constexpr const char* RECORD = "class_server";

    // The sync, or none when no class server is set.
    static std::unique_ptr<ClassSyncController> startIfSet(eng::Host& host,
                                                           eng::DisplayObjectContainer& top,
                                                           std::unique_ptr<SyncDocuments> docs);

    // asked: the join asked for at start (ClassJoinModel), if any; later ones are heard.
    ClassSyncController(eng::Host& host, eng::DisplayObjectContainer& top,
                        std::unique_ptr<SyncDocuments> docs, const nlohmann::json& saved,
                        const std::optional<ClassJoinModel::Request>& asked);
    ~ClassSyncController() override;
    ClassSyncController(const ClassSyncController&) = delete;
    ClassSyncController& operator=(const ClassSyncController&) = delete;

    ClassSync& sync() { return *_sync; }
    SyncMark* mark() const { return _mark; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    void currentPupilChanged();
    void apply(const ClassJoinModel::Request& request);
    void tellCurrent();

    std::unique_ptr<SyncDocuments> _docs;
    std::unique_ptr<ClassSync> _sync;
    eng::DisplayObjectContainer& _top;
    SyncMark* _mark = nullptr;
    // A join's answer that comes after this controller is gone finds it false.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
