/*
 * Runs the program's menus on a headless host, so that tests can tap, type and answer alerts as a
 * player would. The constructor prepares the host, the run, the topics and the game layer before
 * it builds Main, and start() then steps frames until the program is up. Unless the real game is
 * asked for, the game layer is a FakeGame that notes which missions were started and passes the
 * status changes to the rules. Input goes in at the host as touches and text, so it takes the
 * program's own path through hit testing and focus.
 */
#include "tests/src/controller/MenuWorld.h"

#include <filesystem>
#include <sstream>

#include "ProgramRun.h"
#include "controller/AppController.h"
#include "controller/GameController.h"
#include "engine/controls/Alert.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/PopUpManager.h"
#include "engine/controls/Theme.h"
#include "engine/display/Juggler.h"
#include "engine/display/Stage.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/UserSettingsModel.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/SubtractionLogic.h"
#include "views/theme/Korvane.h"

namespace menutest {

// Without tabs the tab count is 1, which puts every objective on tab 1 and leaves _tabs unset. A
// count that is given must be at least 1, because getLevels() takes a remainder by it.
MenuTopicLogic::MenuTopicLogic(int count, int columns, bool years, std::optional<int> tabs)
    : _count(count), _tabCount(tabs.value_or(1)) {
    _levelMenuColumns = columns;
    if (years) {
        _yearButtons = std::vector<int32_t>{1, 2, 3, 4};
    }
    if (tabs) {
        std::vector<TabItem> items;
        for (int t = 1; t <= *tabs; ++t) {
            items.push_back(TabItem{t});
        }
        _tabs = items;
    }
}

// Objective 3 belongs to two years, 3 and 4, so a year filter meets an objective that fits more
// than one button. The others get (i + 1) / 2 in whole numbers: objectives 1 and 2 year 1,
// objective 4 year 2, objectives 5 and 6 year 3. Tabs are dealt in turn: with two tabs, objectives
// 1 to 4 go to tabs 1, 2, 1, 2.
std::vector<std::unique_ptr<Level>> MenuTopicLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    for (int i = 1; i <= _count; ++i) {
        nlohmann::json years = i == 3 ? nlohmann::json{3, 4} : nlohmann::json{(i + 1) / 2};
        levels.push_back(std::make_unique<Level>(
            i, "Objective " + std::to_string(i), "O" + std::to_string(i),
            LevelData(nlohmann::json{{"year", years}}), 1 + (i - 1) % _tabCount));
    }
    return levels;
}

// The four arithmetic topics use the program's own logic. The other three use MenuTopicLogic,
// whose known counts of objectives give the menus a plain list, a list with year buttons and a
// list split over tabs.
void registerTopics() {
    AppModel::setLogicFactory(SubGameIds::ADDITION,
                              [] { return std::make_unique<AdditionLogic>(); });
    AppModel::setLogicFactory(SubGameIds::SUBSTRACTION,
                              [] { return std::make_unique<SubtractionLogic>(); });
    AppModel::setLogicFactory(SubGameIds::MULTIPLICATION,
                              [] { return std::make_unique<Multiplication>(); });
    AppModel::setLogicFactory(SubGameIds::DIVISION, [] { return std::make_unique<Division>(); });
    AppModel::setLogicFactory(SubGameIds::ROMAN_NUMERALS,
                              [] { return std::make_unique<MenuTopicLogic>(6, 1, false); });
    AppModel::setLogicFactory(SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
                              [] { return std::make_unique<MenuTopicLogic>(5, 1, true); });
    // Four objectives over two tabs: 1 and 3 on the first, 2 and 4 on the second.
    AppModel::setLogicFactory(SubGameIds::SIMPLIFY_FRACTIONS,
                              [] { return std::make_unique<MenuTopicLogic>(4, 1, false, 2); });
}

// init() gave the player model a plain pointer to this object, so it has to be withdrawn before
// the object goes.
FakeGame::~FakeGame() {
    PlayerModel::model().unsuscribe(this);
}

void FakeGame::init() {
    PlayerModel::model().suscribe(this);
}

// A repeated value is ignored, so missionsStarted gains one entry for each real start. The mission
// is noted before the status changes, so whoever listens for PREPARE finds it already recorded.
// Nothing here moves on to START: the mission stays in preparation until it is switched off or a
// test sets the status.
void FakeGame::setActive(bool active) {
    if (active == isActive) {
        return;
    }
    isActive = active;
    if (active) {
        missionsStarted.push_back(GameModel::model().missionId());
        PlayerModel::model().setLastMissionPlayed(GameModel::model().missionId());
        GameModel::model().setStatus(GameModel::PREPARE);
    } else {
        GameModel::model().setStatus(GameModel::QUIT);
    }
}

// Brings a newly chosen saved game to the rules. The topic is set first, so the missions are
// refreshed with the new topic in place; other models and keys are ignored.
void FakeGame::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &PlayerModel::model() && key == "subgame") {
        GameModel::model().setSubGame(
            AppModel::model().getSubgameById(PlayerModel::model().subGameTypeId()));
        MissionsModel::model().refreshMissionsData();
    }
}

MenuWorld::MenuWorld() : MenuWorld(Options{}) {}

MenuWorld::MenuWorld(Options options) {
    eng::StartParameters parameters;
    if (options.test) {
        parameters.set("istest", "1");  // the test missions, as the program is told
    }
    // The host comes first because the run below is built on its records and Main keeps working on
    // it.
    host = std::make_unique<eng::HeadlessHost>(eng::HeadlessHost::Config{Settings::stageSize,
                                                                         SHARDMINE_ASSETS_DIR,
                                                                         nullptr,
                                                                         parameters,
                                                                         {"en"},
                                                                         options.window,
                                                                         true});
    // A fresh run on the host's records, prepared here and handed to the program.
    auto run = std::make_unique<ProgramRun>(host->records());
    registerTopics();
    Settings::setMakerHost(options.makerHost);
    AppModel& app = AppModel::model();
    if (options.realGame) {
        app.setLayer(AppModel::Layer::Game,
                     std::make_unique<GameController>(currentRun("MenuWorld")));
    } else {
        // The app owns the layer; game is the plain pointer through which tests read what was
        // started. With the real game it is not assigned here.
        game = app.setLayer(AppModel::Layer::Game, std::make_unique<FakeGame>());
    }
    MenuDialogs::setCurrent(&dialogs);
    // The run moves into Main, which holds it from here on; the layer and the dialogs are already
    // in place when Main is built.
    main = std::make_unique<Main>(*host, std::move(run), SHARDMINE_ASSETS_DIR);
    // Main fixes the platform flags; a web build is asked for after it.
    if (options.web) {
        Settings::setPlatform(false, true);
        Settings::setDev(true);  // data from the local folder
    }
}

MenuWorld::~MenuWorld() {
    // Main was built on a reference to the host, so it must go before the host does.
    main.reset();  // and with it the run
    host.reset();
}

// A loading error ends the wait at once instead of using up the 3000 frames, but still gives
// false. The root is read again only after a successful wait, since it may be null until then.
bool MenuWorld::start() {
    bool up = host->stepUntil(
        [&] { return main->root() && (main->root()->started() || main->root()->loadingError()); },
        3000);
    return up && main->root()->started();
}

UiScreensController& MenuWorld::screens() const {
    return *UiScreensController::instance();
}

// Needs the app's buttons layer to exist and to be a UiButtonsController, because the result of
// the cast is used without a test.
UiButtonsController& MenuWorld::topBar() const {
    return *dynamic_cast<UiButtonsController*>(AppModel::model().uiButtons());
}

std::string MenuWorld::screen() const {
    return ScreensModel::model().currentScreen();
}

int32_t MenuWorld::status() const {
    return AppModel::model().appStatus();
}

// Touches the target only if a finger at its centre would reach it. The hit object or one of its
// parents must be the target; a target that is covered or off the stage gives false, with the
// reason in lastTapError.
bool MenuWorld::tap(const eng::DisplayObject& target) {
    eng::Stage& stage = host->stage();
    eng::Rect b = target.getBounds(&stage);
    eng::Point centre{b.x + b.width / 2, b.y + b.height / 2};
    eng::DisplayObject* hit = stage.hitTestStage(centre);
    bool onTarget = false;
    for (eng::DisplayObject* n = hit; n; n = n->parent()) {
        onTarget = onTarget || n == &target;
    }
    if (!onTarget) {
        std::ostringstream msg;
        msg << "nothing of '" << target.name() << "' at (" << centre.x << ", " << centre.y
            << "): hit " << (hit ? typeid(*hit).name() : "nothing");
        lastTapError = msg.str();
        return false;
    }
    const eng::Rect& vp = stage.viewport();
    // From stage units to window pixels: on a stage 800 wide shown 400 wide from x = 10, a centre
    // at 200 becomes 10 + 200 * 400 / 800 = 110.
    eng::Point px{vp.x + centre.x * vp.width / stage.stageWidth(),
                  vp.y + centre.y * vp.height / stage.stageHeight()};
    // The touch begins and ends in separate frames under the same id, so the program sees a press
    // and then a release.
    host->deliverTouch(1, eng::TouchPhase::Began, px);
    host->step(1);
    host->deliverTouch(1, eng::TouchPhase::Ended, px);
    host->step(1);
    return true;
}

void MenuWorld::type(const std::string& text) {
    host->deliverText(text);
    host->step(1);
}

// Counts any open pop-up, not only alerts.
bool MenuWorld::alertOpen() const {
    return eng::PopUpManager::instance().popUpCount() > 0;
}

// Presses the button through tap(), so a covered button is not pressed. False can mean no pop-up
// root, no alert, no button with this label, or a failed tap; only the last of these sets
// lastTapError.
bool MenuWorld::answerAlert(const std::string& label) {
    eng::DisplayObjectContainer* root = eng::PopUpManager::instance().root();
    if (!root) {
        return false;
    }
    // The newest pop-up is the alert; find its button by label.
    std::vector<eng::DisplayObject*> stack{root};
    eng::Alert* alert = nullptr;
    while (!stack.empty()) {
        eng::DisplayObject* n = stack.back();
        stack.pop_back();
        // An alert may lie at any depth below the root, and one that is not registered as a pop-up
        // does not count.
        if (auto* a = dynamic_cast<eng::Alert*>(n); a && eng::PopUpManager::instance().isPopUp(a)) {
            alert = a;
        }
        if (auto* c = dynamic_cast<eng::DisplayObjectContainer*>(n)) {
            for (eng::DisplayObject* child : c->children()) {
                stack.push_back(child);
            }
        }
    }
    if (!alert) {
        return false;
    }
    for (eng::Button* b : alert->buttons()) {
        if (b->label() == label) {
            return tap(*b);
        }
    }
    return false;
}

bool MenuWorld::capture(const std::string& name) {
    // A folder that already exists is no error here, so captures can follow one another; the name
    // is given without its extension.
    std::filesystem::create_directories(std::string(SHARDMINE_BINARY_DIR) + "/screens");
    return host->captureFrame(std::string(SHARDMINE_BINARY_DIR) + "/screens/" + name + ".png");
}

}  // namespace menutest
