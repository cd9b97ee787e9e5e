/*
 * Turns change events from the game and application models into entries in FactsModel. It
 * subscribes to both on construction and unsubscribes on destruction, so it listens for as long as
 * it exists. An answer is counted at the hit itself, while play time is added only at the end,
 * from the clock reading kept in _startedMs.
 */
#include "controller/FactsRecorder.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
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
        // Only a crystal answers: a bomb, a rock or an iron block hit alone is neither right
        // nor wrong for the fact.
        if (topic == nullptr || !_gameModel->lastHitAnswered() ||
            !UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE)) {
            return;
        }
        const bool right = _gameModel->lastHitRight();
        FactsModel::model().count(PlayerModel::model().userName(), topic->id(),
                                  topic->logic().questionLevelId(), _gameModel->question(), right,
                                  right ? nullptr : _gameModel->lastValueHit());
    } else if (model == _gameModel && key == "status") {
        const int32_t status = _gameModel->status();
        eng::Host* host = currentHostIfAny();
        if (status == GameModel::START && host != nullptr) {
            _startedMs = host->nowMs();
        }
        if (status == GameModel::COMPLETE || status == GameModel::LOST ||
            status == GameModel::QUIT) {
            // An end without a start, such as a quit while still preparing, adds no time because
            // _startedMs is then -1. Seconds are rounded to the nearest: 61600 ms gives 61.6 +
            // 0.5, cut to 62, while 61400 ms gives 61.
            if (_startedMs >= 0 && host != nullptr &&
                UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE)) {
                FactsModel::model().addPlayed(
                    PlayerModel::model().userName(),
                    static_cast<int64_t>((host->nowMs() - _startedMs) / 1000.0 + 0.5));
            }
            // Cleared so that a second end status cannot count the same mission again. The flush
            // and the stop below run even with review off.
            _startedMs = -1;
            FactsModel::model().flush();
            PracticeModel::model().stop();
        }
    } else if (model == _appModel && key == "status" &&
               _appModel->appStatus() == AppModel::INACTIVE) {
        FactsModel::model().flush();
    }
}
