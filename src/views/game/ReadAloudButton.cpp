/*
 * Brings the button, the game model's "read_aloud" event and each new question together in
 * speakShown(), which has the host speak. Changes of the settings switch the button's visibility,
 * and a status outside play stops the speech. init() must come before any reading, as it fetches
 * both models.
 */
#include "views/game/ReadAloudButton.h"

#include <memory>

#include "engine/platform/Host.h"
#include "func/SpokenText.h"
#include "general/RunMembers.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "subgameslogic/SubGame.h"
#include "views/game/WorkedLineView.h"

// _settings is null until init() has run, and then there is no subscription to end.
ReadAloudButton::~ReadAloudButton() {
    if (_settings != nullptr) {
        _settings->unsuscribe(this);
    }
}

void ReadAloudButton::init() {
    _gameModel = &GameModel::model();
    _settings = &UserSettingsModel::model();
    // Without an atlas a plain button stands in, so button() has an object to return.
    auto atlas = Assets::model().uiAtlas();
    _button = addChild(atlas ? createIconButtonFrom("speaker_btn", *atlas)
                             : std::make_unique<eng::Button>());
    _button->addTriggeredListener([this](eng::Button&) { readNow(); });
    _settings->suscribe(this);
    refreshShown();
}

// The view must already have its parent, in whose space the panel is measured. A panel at x 100, y
// 2, 30 high puts the button at x 70, y 4.
void ReadAloudButton::placeBeside(const eng::DisplayObject& questionPanel) {
    const eng::Rect panel = questionPanel.getBounds(parent());
    setPosition(panel.x - SIZE - GAP, panel.y + (panel.height - SIZE) / 2);
}

void ReadAloudButton::refreshShown() {
    setVisible(_settings->isOptedIn(UserSettingsModel::READ_ALOUD));
}

void ReadAloudButton::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == _settings) {
        refreshShown();
        return;
    }
    if (model != _gameModel) {
        return;
    }
    if (key == "read_aloud") {
        readNow();
    } else if (key == "question") {
        // Goes straight to speakShown(), so a new question is read even while a worked line is
        // still on show.
        if (_settings->isOptedIn(UserSettingsModel::READ_EACH_QUESTION) &&
            !_gameModel->question().display.empty()) {
            speakShown(_gameModel->question().display);
        }
    } else if (key == "status") {
        const int32_t status = _gameModel->status();
        // Pausing silences the speech too, since it is neither START nor CONTINUE.
        if (status != GameModel::START && status != GameModel::CONTINUE) {
            if (eng::Host* host = currentHostIfAny()) {
                host->stopSpeaking();
            }
        }
    }
}

// Either switch is enough: with just "read each question" on, the button is hidden but the
// "read_aloud" event still reads.
void ReadAloudButton::readNow() {
    if (!_settings->isOptedIn(UserSettingsModel::READ_ALOUD) &&
        !_settings->isOptedIn(UserSettingsModel::READ_EACH_QUESTION)) {
        return;
    }
    if (_workedLine != nullptr && _workedLine->visible() && !_workedLine->label().text().empty()) {
        speakShown(_workedLine->label().text());
    } else {
        speakShown(_gameModel->question().display);
    }
}

void ReadAloudButton::speakShown(const std::string& shown) {
    eng::Host* host = currentHostIfAny();
    SubGame* topic = _gameModel->subGame();
    if (host == nullptr || topic == nullptr || shown.empty()) {
        return;
    }
    host->speak(spokenText(shown, topic->id()));
}
