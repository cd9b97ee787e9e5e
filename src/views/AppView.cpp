/*
 * Builds the root of the display in two phases. The constructor puts up the background and the
 * loading animation; initElements later removes the animation and adds a holder for the layers
 * taken from the application model. One content scale, computed from the window, sizes the
 * background, animation and holder alike, so it must be refreshed before they are placed. A
 * subscription to the model swaps the background when the status changes.
 */
#include "views/AppView.h"

#include <algorithm>

#include "engine/controls/PopUpManager.h"
#include "engine/display/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/Assets.h"

AppView::AppView() {
    // The music player comes first; its first use of the application model creates it.
    _music = std::make_unique<MusicView>();
    _appModel = &AppModel::model();
    _scale = computeContentScale();

    Assets& assets = Assets::model();
    if (auto picture = assets.getLoadingBG()) {
        _background = addChild(std::move(picture));
    }
    float s = positionBackground();
    if (auto clip = assets.getLoadingAnimation()) {
        clip->setFps(LOADING_FPS);
        // The animation follows the background's scale to keep its size relative to the picture.
        // The scale is set before the position because centring reads the scaled width and height.
        clip->setScale(s * float(assets.loadingAnimationRelativeScale()));
        clip->setPosition((Settings::getWidth() - clip->width()) / 2,
                          (Settings::getHeight() - clip->height()) / 2);
        _loading = addChild(std::move(clip));
        eng::Juggler::main().add(_loading);
        _loading->play();
    }
    _appModel->suscribe(this);
}

AppView::~AppView() {
    // The model was given this view's address, so the subscription must end before the view is
    // gone.
    if (_appModel) {
        _appModel->unsuscribe(this);
    }
}

float AppView::computeContentScale() const {
    eng::WindowSize window = currentHost("AppView").windowSize();
    StageFit fit = fitStage(window.width, window.height);
    if (fit.viewport.width <= 0 || fit.viewport.height <= 0) {
        return 1;
    }
    // The smaller ratio makes both sides fit: a window of 800 by 600 with a viewport of 1000 by
    // 600 gives min(0.8, 1) = 0.8. An empty viewport has already returned 1, which avoids dividing
    // by zero.
    return std::min(float(window.width) / fit.viewport.width,
                    float(window.height) / fit.viewport.height);
}

float AppView::positionBackground() {
    if (!_background) {
        return 1;
    }
    // The height must be measured unscaled, or repeated calls would build on each other: for a
    // target of 600, a picture 300 high gets scale 2, but measured again at 600 it would get 1.
    _background->setScale(1);
    float h = _background->height();
    if (h <= 0) {
        return 1;
    }
    float s = float(Settings::getHeight()) * _scale / h;
    _background->setScale(s);
    _background->setPosition((Settings::getWidth() - _background->width()) / 2,
                             (Settings::getHeight() - _background->height()) / 2);
    return s;
}

void AppView::stopLoadingAnimation() {
    if (_loading) {
        // The juggler lets go of the clip before the display list does, so it never advances a
        // removed one. Clearing the pointer makes a second call harmless.
        eng::Juggler::main().remove(_loading);
        removeChild(_loading);
        _loading = nullptr;
    }
}

void AppView::initElements() {
    stopLoadingAnimation();
    _hold = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _hold->setName("hold");
    positionHold();
    // Dialogs are scaled with the content: open pop-ups move along into the holder.
    eng::PopUpManager::instance().setRoot(_hold);
    // Bottom to top: game, menu screens, top bar, dialogs.
    for (AppModel::Layer layer : {AppModel::Layer::Game, AppModel::Layer::UiScreens,
                                  AppModel::Layer::UiButtons, AppModel::Layer::Dialogs}) {
        // Each node's ownership passes to the holder, and the order of adding is the stacking
        // order. A layer without a node is skipped.
        if (auto node = _appModel->takeLayerNode(layer)) {
            _hold->addChild(std::move(node));
        }
    }
    // Loading is over: the background of the status (the menu's, when no screen set one yet).
    showStatusBackground();
}

void AppView::positionHold() {
    if (!_hold) {
        return;
    }
    _hold->setScale(_scale);
    // Scaling works from the top left corner, so half of the space left over is added: a width of
    // 800 at scale 0.8 covers 640 and starts at 80.
    _hold->setPosition((Settings::getWidth() - Settings::getWidth() * _scale) / 2,
                       (Settings::getHeight() - Settings::getHeight() * _scale) / 2);
}

void AppView::updateContentScale() {
    _scale = computeContentScale();
    float s = positionBackground();
    if (_loading) {
        _loading->setScale(s * float(Assets::model().loadingAnimationRelativeScale()));
        _loading->setPosition((Settings::getWidth() - _loading->width()) / 2,
                              (Settings::getHeight() - _loading->height()) / 2);
    }
    positionHold();
}

void AppView::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == _appModel && key == "status") {
        showStatusBackground();
    }
}

void AppView::showStatusBackground() {
    Assets& assets = Assets::model();
    // Until loading is complete the loading picture stays.
    if (!assets.loadComplete()) {
        return;
    }
    auto texture = _appModel->appStatus() == AppModel::GAME ? assets.gameBG() : assets.menuBG();
    // Without a texture the present background stays.
    if (!texture) {
        return;
    }
    if (_background) {
        _background->setTexture(texture, true);
    } else {
        // Index 0 puts a late background beneath the holder, which initElements has already added;
        // at the end of the list it would cover the layers.
        _background = addChildAt(std::make_unique<eng::Image>(texture), 0);
    }
    // The new picture may differ in height from the old one, so the scale is worked out again.
    positionBackground();
}
