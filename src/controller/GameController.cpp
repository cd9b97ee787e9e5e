/*
 * Drives the mission screen from the game model's status. init builds the game area, the views and
 * the banner once and subscribes to the models; setActive only sets a status, and the visible work
 * is done in onStatus when the model reports the change. PREPARE shows the banner and prepares the
 * mission after a short delay, START shows and starts the game, and COMPLETE, LOST or QUIT stop it
 * and hide the layer.
 */
#include "controller/GameController.h"

#include <memory>

#include "engine/platform/Host.h"
#include "game/Crystals.h"
#include "game/Game.h"
#include "game/Item.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "views/game/GameBG.h"
#include "views/game/LoadingBanner.h"
#include "views/game/ReadAloudButton.h"
#include "views/game/Thermometer.h"
#include "views/game/WorkedLineView.h"

GameController::GameController(RunMembers& run)
    : _run(run),
      _gameModel(&runMember(run.game, "GameController")),
      _playerModel(&runMember(run.players, "GameController")),
      _app(runMember(run.app, "GameController")),
      _missions(runMember(run.missions, "GameController")),
      _play(runMember(run.play, "GameController")) {
    setVisible(false);
}

GameController::~GameController() {
    // Before init the view pointers are null and nothing is subscribed. The views are taken off
    // the model here, in the destructor body, while they still exist.
    if (_initialised) {
        _gameModel->unsuscribe(this);
        _playerModel->unsuscribe(this);
        _gameModel->unsuscribe(_bg);
        _gameModel->unsuscribe(_thermometer);
        _gameModel->unsuscribe(_workedLine);
        _gameModel->unsuscribe(_readAloud);
    }
    // The waiting callback captures this, so it must not outlive the controller.
    if (_prepareTimer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_prepareTimer);
        }
    }
}

void GameController::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    _play.useAssets();

    _game = addChildAt(std::make_unique<Game>(_run), 0);
    _game->init();
    _thermometer = addView("thermometer", BaseView::create<Thermometer>());
    _bg = addView("bg", BaseView::create<GameBG>(), 0);
    showView("thermometer");
    showView("bg");
    // Above the display, hidden until a miss.
    _workedLine = addView("worked_line", BaseView::create<WorkedLineView>());
    {
        // These places are measured from the background's question panel, so that view has to be
        // made first. The centre is midway between the walls: 100 and 500 give 100 + 400 / 2 =
        // 300.
        const eng::Image& panel = _bg->questionPanel();
        WorkedLineView::Places places;
        places.centreX = float(_gameModel->leftWallX() +
                               (_gameModel->rightWallX() - _gameModel->leftWallX()) / 2);
        places.bandBottom = float(_gameModel->ceilY()) + Game::BALOON_Y - WorkedLineView::GAP;
        places.belowPanel = panel.y() + panel.height() + WorkedLineView::GAP;
        places.panelTop = panel.y();
        _workedLine->setPlaces(places);
        // Reads the field anew at each call and returns the bounds of visible items showing green,
        // in this layer's coordinates.
        _workedLine->setKeepClear([this] {
            std::vector<eng::Rect> right;
            for (Item* item : _game->crystals().items()) {
                if (item != nullptr && item->visible() && item->greenShown()) {
                    right.push_back(item->getBounds(this));
                }
            }
            return right;
        });
    }
    // On top of the views, where the panel's edge leaves room for it.
    _readAloud = addView("read_aloud", BaseView::create<ReadAloudButton>(),
                         int32_t(viewsHold().numChildren()));
    _readAloud->placeBeside(_bg->questionPanel());
    _readAloud->setWorkedLine(_workedLine);
    _loadingBanner = addChild(BaseView::create<LoadingBanner>());

    _playerModel->suscribe(this);
    _gameModel->suscribe(this);
    _gameModel->suscribe(_bg);
    _gameModel->suscribe(_thermometer);
    _gameModel->suscribe(_workedLine);
    _gameModel->suscribe(_readAloud);
    // Subscribes itself in its constructor and unsubscribes in its destructor, so the controller's
    // own destructor has no line for it.
    _factsRecorder = std::make_unique<FactsRecorder>();
}

void GameController::setActive(bool active) {
    if (active == _active) {
        return;
    }
    _active = active;
    // onStatus also clears _active when a mission ends, so a later setActive(false) returns early
    // and leaves COMPLETE or LOST in place instead of setting QUIT.
    _gameModel->setStatus(active ? GameModel::PREPARE : GameModel::QUIT);
}

void GameController::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == _playerModel && key == "subgame") {
        _gameModel->setSubGame(_app.getSubgameById(_playerModel->subGameTypeId()));
        _missions.refreshMissionsData();
    } else if (model == _gameModel && key == "status") {
        onStatus(_gameModel->status());
    }
}

void GameController::onStatus(int32_t status) {
    switch (status) {
        case GameModel::COMPLETE:
        case GameModel::LOST:
        case GameModel::QUIT:
            _game->stopGame();
            setVisible(false);
            _active = false;
            break;
        case GameModel::PAUSE:
            // The layer stays visible and active, so CONTINUE can take up the same mission.
            _game->stopGame();
            break;
        case GameModel::START:
            setVisible(true);
            _game->setVisible(true);
            showView("thermometer");
            _game->startGame();
            break;
        case GameModel::PREPARE: {
            setVisible(true);
            _game->setVisible(false);
            hideView("thermometer");
            setChildIndex(_loadingBanner, numChildren() - 1);
            _loadingBanner->show();
            if (eng::Host* host = currentHostIfAny()) {
                // A second PREPARE within the delay replaces the waiting timer, so the two lead to
                // one preparation.
                if (_prepareTimer != 0) {
                    host->clearTimeout(_prepareTimer);
                }
                _prepareTimer = host->setTimeout(PREPARE_DELAY_MS, [this] {
                    // The timer is spent once it fires; zero keeps the destructor and the next
                    // PREPARE from clearing it.
                    _prepareTimer = 0;
                    _game->prepareMission();
                });
            }
            break;
        }
        case GameModel::CONTINUE:
            _game->continueGame();
            break;
        default:
            break;
    }
}
