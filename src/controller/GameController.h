#pragma once

#include <memory>
#include <string>

#include "controller/AppLayer.h"
#include "controller/FactsRecorder.h"
#include "engine/platform/TimerQueue.h"
#include "mvc/BaseController.h"

class Game;
class GameBG;
class AppModel;
class GameModel;
class MissionsModel;
class PlayEnvironment;
struct RunMembers;
class LoadingBanner;
class PlayerModel;
class ReadAloudButton;
class Thermometer;
class WorkedLineView;

// The game layer: turns each mission status into a change of the game screen and prepares,
// starts, stops and continues the game area.
class GameController : public BaseController, public AppLayer {
  public:
    static constexpr double PREPARE_DELAY_MS = 70;

    // Plays in the given run (the current one): its game, players, missions, topics and play
    // environment.
    explicit GameController(RunMembers& run);
    ~GameController() override;

    void init() override;
    bool active() const override { return _active; }
    void setActive(bool active) override;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    Game& game() const { return *_game; }
    Thermometer& thermometer() const { return *_thermometer; }
    WorkedLineView& workedLine() const { return *_workedLine; }
    ReadAloudButton& readAloud() const { return *_readAloud; }
    GameBG& display() const { return *_bg; }
    LoadingBanner& loadingBanner() const { return *_loadingBanner; }

  private:
    void onStatus(int32_t status);

    RunMembers& _run;
    GameModel* _gameModel;
    PlayerModel* _playerModel;
    AppModel& _app;
    MissionsModel& _missions;
    PlayEnvironment& _play;
    bool _active = false;
    Game* _game = nullptr;
    Thermometer* _thermometer = nullptr;
    WorkedLineView* _workedLine = nullptr;
    ReadAloudButton* _readAloud = nullptr;
    GameBG* _bg = nullptr;
    LoadingBanner* _loadingBanner = nullptr;
    eng::TimerId _prepareTimer = 0;
    bool _initialised = false;
    std::unique_ptr<FactsRecorder> _factsRecorder;
};
