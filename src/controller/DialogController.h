#pragma once

#include <string>

#include "controller/AppLayer.h"
#include "controller/MenuDialogs.h"
#include "engine/platform/TimerQueue.h"
#include "mvc/BaseController.h"

class GameEnd;
class GameModel;
class SaveStatusModel;
namespace eng {
class Alert;
}

// The topmost layer: holds the mission-end dialog and shows it when a mission is won or lost.
// It also tells the pupil, once a sitting, when progress is not being saved (a message box,
// held back while a mission is being played).
// (The high-score, settings and help dialogs are pop-ups of their own; the controller opens
// them for the menu screens and the top bar.)
class DialogController : public BaseController, public AppLayer, public MenuDialogs {
  public:
    static constexpr const char* GAME_END = "game_end";

    DialogController();
    ~DialogController() override;

    // Registers the mission-end dialog and listens to the rules model. Once.
    void init() override;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    void showSettings(bool startForm) override;
    void showHelp() override;
    void showHighScores(int32_t missionIndex) override;

    GameEnd* gameEnd() const { return _gameEnd; }

  private:
    void showSaveNoticeWhenDue();

    GameModel* _gameModel = nullptr;
    SaveStatusModel* _saveStatus = nullptr;
    GameEnd* _gameEnd = nullptr;
    eng::Alert* _saveNotice = nullptr;
    bool _saveNoticeShown = false;
    eng::TimerId _noticeTimer = 0;
};
