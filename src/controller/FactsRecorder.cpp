/*
 * Listens to GameModel and AppModel and turns their events into calls on FactsModel. Hits are
 * counted as they happen, while writing waits for a flush at the end of a mission or on going
 * inactive.
 */
#include "controller/FactsRecorder.h"

#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/UserSettingsModel.h"

FactsRecorder::FactsRecorder() : _gameModel(&GameModel::model()), _appModel(&AppModel::model()) {
    _gameModel->suscribe(this);
    _appModel->suscribe(this);
}

FactsRecorder::~FactsRecorder() {
    _gameModel->unsuscribe(this);
    _appModel->unsuscribe(this);
}

void FactsRecorder::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == _gameModel && key == "hit") {
        SubGame* topic = _gameModel->subGame();
        // Without a subgame there is no id to count under, and with REVIEW_ACTIVE off nothing is
        // counted.
        if (topic == nullptr ||
            !UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE)) {
            return;
        }
        FactsModel::model().count(PlayerModel::model().userName(), topic->id(),
                                  topic->logic().questionLevelId(), _gameModel->question(),
                                  _gameModel->lastHitRight(), _gameModel->lastValueHit());
    } else if (model == _gameModel && key == "status") {
        // PAUSE is not among these, so a paused mission keeps its practice running.
        const int32_t status = _gameModel->status();
        if (status == GameModel::COMPLETE || status == GameModel::LOST ||
            status == GameModel::QUIT) {
            FactsModel::model().flush();
            PracticeModel::model().stop();
        }
    } else if (model == _appModel && key == "status" &&
               _appModel->appStatus() == AppModel::INACTIVE) {
        // Only writes: the mission may go on afterwards, so practice is not stopped.
        FactsModel::model().flush();
    }
}
