#pragma once

#include <string>

#include "controller/AppLayer.h"
#include "controller/MenuDialogs.h"
#include "mvc/BaseController.h"

class GameEnd;
class GameModel;

// The topmost layer: holds the mission-end dialog and shows it when a mission is won or lost.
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
    GameModel* _gameModel = nullptr;
    GameEnd* _gameEnd = nullptr;
};
