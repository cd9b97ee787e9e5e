/*
 * Builds the bar, title, logo and promotion once, then only switches their visibility as the
 * application status changes. init creates the elements, subscribes to the application model and
 * applies the current status itself; later changes arrive through afterChangeEvent. Both ways end
 * in applyStatus, the one place that decides what shows.
 */
#include "views/ui/UiButtons.h"

#include "controller/MenuDialogs.h"
#include "controller/UiScreensController.h"
#include "func/ImageMakers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/Urls.h"
#include "util/Layout.h"
#include "views/ui/MobileAds.h"

namespace {
constexpr float TITLE_INSET = 10;
constexpr float BAR_TOP = 5;
constexpr float BAR_RIGHT = 5;
constexpr float LOGO_INSET = 3;

// Without an atlas the result is a plain button, never a missing one, so init can place it and
// attach its listener as usual.
std::unique_ptr<eng::Button> uiIcon(const std::string& name) {
    auto atlas = Assets::model().uiAtlas();
    return atlas ? KVBaseView::createIconButtonFrom(name, *atlas) : std::make_unique<eng::Button>();
}
}  // namespace

UiButtons::~UiButtons() {
    // Pairs with the subscription in init, so that the model does not notify a destroyed view.
    AppModel::model().unsuscribe(this);
}

void UiButtons::init() {
    const float stageW = float(Settings::getWidth()), stageH = float(Settings::getHeight());
    std::shared_ptr<eng::Texture> titleTexture;
    if (auto game = Assets::model().gameAtlas()) {
        titleTexture = game->getTexture("game_title0000");
    }
    std::unique_ptr<eng::DisplayObject> title = createImage(titleTexture);
    // An empty container stands in for a missing picture, because _title is used without null
    // checks from here on.
    if (!title) {
        title = std::make_unique<eng::DisplayObjectContainer>();
    }
    _title = addChild(std::move(title));
    _title->setPosition(TITLE_INSET, TITLE_INSET);
    _title->setTouchable(false);
    // In other cases _subtitle stays null, which is why applyStatus tests it.
    if (Settings::webHasOneTopic()) {
        const SubGame* topic = AppModel::model().getSubgameById(Settings::webTopic);
        _subtitle = addChild(std::make_unique<eng::Label>(topic ? tr(topic->name()) : ""));
        _subtitle->addStyleName("bm-big");
        _subtitle->setAlpha(0.5f);
        _subtitle->setX(_title->x() + 50);
        _subtitle->setY(_title->y() + _title->height() - 5);
        _subtitle->setTouchable(false);
    }

    auto bar = std::make_unique<eng::DisplayObjectContainer>();
    _help = bar->addChild(uiIcon("help_btn"));
    _menu = bar->addChild(uiIcon("menu_btn"));
    _exit = bar->addChild(uiIcon("exit_btn"));
    _settings = bar->addChild(uiIcon("settings_btn"));
    _help->setX(0);
    // Menu and exit are only 10 apart and may overlap, because applyStatus never shows both: menu
    // belongs to the game, exit is hidden there.
    _menu->setX(30);
    _exit->setX(40);
    _settings->setX(70);
    eng::DisplayObjectContainer* barRaw = addChild(std::move(bar));
    rightToNumber(*barRaw, stageW, BAR_RIGHT);
    barRaw->setY(BAR_TOP);

    _logo = addChild(createIconButton("kv_logo"));
    // It has no action: drawn, but neither touched nor focused, so it never looks pressed.
    _logo->setTouchable(false);
    _logo->setX(LOGO_INSET);
    bottomToNumber(*_logo, stageH, LOGO_INSET);

    _ads = addChild(BaseView::create<MobileAds>());

    _exit->addTriggeredListener([](eng::Button&) {
        if (auto* screens = UiScreensController::instance()) {
            screens->entryScreen();
        }
    });
    _menu->addTriggeredListener(
        [](eng::Button&) { AppModel::model().setAppStatus(AppModel::MISSION_MENU); });
    _settings->addTriggeredListener([](eng::Button&) {
        if (MenuDialogs* dialogs = MenuDialogs::current()) {
            dialogs->showSettings(false);
        }
    });
    _help->addTriggeredListener([](eng::Button&) {
        if (MenuDialogs* dialogs = MenuDialogs::current()) {
            dialogs->showHelp();
        }
    });

    AppModel::model().suscribe(this);
    // Has to follow the creation of all elements, the promotion included, since applyStatus
    // dereferences them.
    applyStatus(AppModel::model().appStatus());
    _ads->request(Urls::model().getAdsUrl());
}

void UiButtons::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &AppModel::model() && key == "status") {
        applyStatus(AppModel::model().appStatus());
    }
}

// In the game this leaves menu, help and settings. The player menu shows title, logo, settings and
// promotion; the sub-game menu adds exit to these. Any other status looks like the sub-game menu
// without the promotion.
void UiButtons::applyStatus(int32_t status) {
    const bool game = status == AppModel::GAME;
    const bool playerMenu = status == AppModel::PLAYER_MENU;
    _exit->setVisible(!game && !playerMenu);
    _menu->setVisible(game);
    _help->setVisible(game);
    _settings->setVisible(true);
    _title->setVisible(!game);
    if (_subtitle) {
        _subtitle->setVisible(!game);
    }
    _logo->setVisible(!game);
    _ads->setVisible(playerMenu || status == AppModel::SUB_GAME_MENU);
}
