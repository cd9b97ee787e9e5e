/*
 * Steers the pupil through the menus by asking the models what is already known and opening the
 * first screen whose question is still unanswered. The flow runs user, saved game, levels,
 * difficulty, mission, with each step calling the next directly. A default argument means that
 * nothing has been chosen yet. To change the screen, a step sets it in the screens model, whose
 * change event comes back to afterChangeEvent() to show the view. init() must run before the
 * steps, because it fills the model pointers they use.
 */
#include "controller/UiScreensController.h"

#include <algorithm>
#include <memory>

#include "controller/MenuDialogs.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/ScreensModel.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/NewUser.h"
#include "views/ui/ReviewScreen.h"
#include "views/ui/SelectDifficulty.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/SelectSubGameB.h"
#include "views/ui/SelectUser.h"

namespace {

// True for "" and for "  \t", false for " a".
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

}  // namespace

UiScreensController::UiScreensController() {
    setName("ui_screens");
}

UiScreensController::~UiScreensController() {
    // The pointer is null when init() never ran, and then there is no subscription to end.
    if (_screensModel) {
        _screensModel->unsuscribe(this);
    }
}

UiScreensController* UiScreensController::instance() {
    return dynamic_cast<UiScreensController*>(AppModel::model().uiScreens());
}

void UiScreensController::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    _appModel = &AppModel::model();
    _screensModel = &ScreensModel::model();
    _screensModel->init();
    _screensModel->suscribe(this);
    addView(ScreensModel::SELECT_SUB_GAME_A, BaseView::create<SelectSubGameA>());
    addView(ScreensModel::SELECT_SUB_GAME_B, BaseView::create<SelectSubGameB>());
    addView(ScreensModel::ENTRY_SCREEN, BaseView::create<EntryScreen>());
    addView(ScreensModel::NEW_USER, BaseView::create<NewUser>());
    addView(ScreensModel::SELECT_USER, BaseView::create<SelectUser>());
    addView(ScreensModel::SELECT_LEVEL, BaseView::create<SelectLevel>());
    addView(ScreensModel::SELECT_DIFFICULTY, BaseView::create<SelectDifficulty>());
    addView(ScreensModel::SELECT_MISSION, BaseView::create<SelectMission>());
    addView(ScreensModel::REVIEW, BaseView::create<ReviewScreen>());
    // Comes last, since showing the entry screen needs both the subscription and the registered
    // view.
    entryScreen();
}

void UiScreensController::entryScreen() {
    _screensModel->setCurrentScreen(ScreensModel::ENTRY_SCREEN);
}

void UiScreensController::newUser(const std::string& name, bool submitted) {
    // A blank name opens the form only when nothing was submitted; a submitted blank goes on to
    // the player model, and if that refuses it the screen stays as it is.
    if (blank(name) && !submitted) {
        _screensModel->setCurrentScreen(ScreensModel::NEW_USER);
        return;
    }
    if (PlayerModel::model().newUserData(name)) {
        selectSubGame();
    }
}

void UiScreensController::loadUser(const std::string& name, bool submitted) {
    if (blank(name) && !submitted) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_USER);
        return;
    }
    if (PlayerModel::model().loadUserData(name)) {
        selectSubGame();
    }
}

// With no saved game the index is ignored and a new one is begun. newSubGame() calls back here
// with the index of the game it added, so by then hasSubGames() must be true, or the two would
// keep calling each other on the web.
void UiScreensController::selectSubGame(int32_t index) {
    PlayerModel& player = PlayerModel::model();
    if (!player.hasSubGames()) {
        newSubGame();
    } else if (index >= 0) {
        player.setSubgame(index);
        selectLevel();
    } else {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_A);
    }
}

void UiScreensController::newSubGame(int32_t topicId) {
    // The web build has one fixed topic, so its topic screen is passed over.
    if (Settings::isWeb) {
        topicId = Settings::WEB_SUB_GAME;
    }
    if (topicId < 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_SUB_GAME_B);
        return;
    }
    selectSubGame(PlayerModel::model().addSubGame(topicId));
}

void UiScreensController::deleteSubGame(int32_t index) {
    PlayerModel::model().deleteSubgame(index);
}

void UiScreensController::selectLevel(const std::optional<std::vector<int32_t>>& levels) {
    PlayerModel& player = PlayerModel::model();
    // Levels already stored win over the argument. Otherwise a missing value asks the question,
    // while an empty list counts as an answer and is stored.
    if (player.hasLevels()) {
        selectDifficulty();
    } else if (!levels) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_LEVEL);
    } else {
        player.setLevels(*levels);
        selectDifficulty();
    }
}

void UiScreensController::selectDifficulty(int32_t difficulty) {
    PlayerModel& player = PlayerModel::model();
    // A stored difficulty wins over the argument; 0 stands for none chosen, both in the model and
    // as the parameter.
    if (player.getDifficutly() > 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
    } else if (difficulty == 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_DIFFICULTY);
    } else {
        player.setDifficulty(difficulty);
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
        // Reached only when the difficulty has just been chosen, so the start form of the settings
        // appears for a saved game without progress and not on each later visit.
        if (player.getGameProgress() == 0) {
            if (MenuDialogs* dialogs = MenuDialogs::current()) {
                dialogs->showSettings(true);
            }
        }
    }
}

void UiScreensController::selectMission(int32_t index) {
    if (!PlayerModel::model().getLevels()) {
        selectLevel();
    } else if (index < 0) {
        _screensModel->setCurrentScreen(ScreensModel::SELECT_MISSION);
    } else {
        // The mission is set before the status, so that whatever reacts to GAME finds the right
        // one.
        GameModel::model().setMissionId(index);
        _appModel->setAppStatus(AppModel::GAME);
    }
}

void UiScreensController::review(int32_t index) {
    PlayerModel& player = PlayerModel::model();
    if (index >= 0) {
        player.setSubgame(index);
    }
    const std::string& from = _screensModel->currentScreen();
    // Asking for a review while one is shown keeps the earlier return screen; otherwise going back
    // would lead to the review itself.
    if (from != ScreensModel::REVIEW) {
        _reviewReturn = from == ScreensModel::NONE ? ScreensModel::SELECT_MISSION : from;
    }
    _screensModel->setCurrentScreen(ScreensModel::REVIEW);
}

void UiScreensController::reviewBack() {
    // Nothing is remembered until the first review, hence the fallback.
    _screensModel->setCurrentScreen(_reviewReturn.empty() ? ScreensModel::SELECT_MISSION
                                                          : _reviewReturn);
}

void UiScreensController::practise() {
    PlayerModel& player = PlayerModel::model();
    SubGame* topic = AppModel::model().getSubgameById(player.subGameTypeId());
    if (topic == nullptr) {
        return;
    }
    // selectLevel() opens whichever question is still unanswered. The practice is not started
    // afterwards by itself; it has to be requested again.
    if (!player.hasLevels() || player.getDifficutly() == 0) {
        selectLevel();
        return;
    }
    const auto facts = FactsModel::model().factsOf(player.userName(), topic->id());
    PracticeModel::model().start(*topic,
                                 std::make_unique<learning::PracticePlan>(topic->id(), facts));
    // The furthest mission open to the player, played with the same rules as any other.
    const int32_t count = MissionsModel::model().getMissionCount();
    // With 10 missions, progress 12 gives mission 9. The inner max keeps the upper bound at 0 when
    // there are no missions, as std::clamp needs its bounds in order.
    const int32_t mission = std::clamp(player.getGameProgress(), 0, std::max(0, count - 1));
    selectMission(mission);
}

void UiScreensController::setActive(bool active) {
    // The layer starts out active, so a first setActive(true) does nothing.
    if (active == _active) {
        return;
    }
    _active = active;
    setVisible(active);
    if (active) {
        refresh();
    }
}

void UiScreensController::refresh() {
    if (!_screensModel) {
        return;
    }
    // Has to be a copy: a reference into the model would read NONE after the next step. Going
    // through NONE makes setting the same id a real change again.
    std::string current = _screensModel->currentScreen();
    _screensModel->setCurrentScreen(ScreensModel::NONE);
    hideAllViews();
    _screensModel->setCurrentScreen(current);
}

void UiScreensController::afterChangeEvent(BaseModel* model, const std::string& key) {
    (void)key;
    if (model != _screensModel) {
        return;
    }
    const std::string& id = _screensModel->currentScreen();
    showView(id);
    // A status of 0 means the screen has none of its own, and the application status is left
    // alone.
    if (int32_t status = ScreensModel::statusOf(id)) {
        _appModel->setAppStatus(status);
    }
}
