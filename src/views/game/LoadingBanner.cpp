#include "views/game/LoadingBanner.h"

#include "engine/display/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/platform/Host.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "util/RandomHelpers.h"

LoadingBanner::LoadingBanner() = default;

LoadingBanner::~LoadingBanner() {
    if (_timer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_timer);
        }
    }
    if (auto* clip = dynamic_cast<eng::MovieClip*>(_loading)) {
        eng::Juggler::main().remove(clip);
    }
}

void LoadingBanner::build() {
    PlayEnvironment& env = PlayEnvironment::instance();
    auto bg = std::make_unique<eng::Image>(env.loadingBanner);
    bg->setScale(PlayEnvironment::pictureScale());
    _bg = addChild(std::move(bg));

    auto copy = std::make_unique<eng::TextField>(CONTENT_WIDTH, 30, "", Assets::BIG_FONT_NAME, 14,
                                                 eng::Color{255, 255, 255, 255});
    copy->setHAlign(eng::HAlign::Center);
    copy->setAutoSize(eng::AutoSize::Vertical);
    copy->setY(90);
    copy->setTouchable(false);
    _copy = addChild(std::move(copy));

    if (env.loadingAnimation) {
        if (std::unique_ptr<eng::DisplayObject> loading = env.loadingAnimation()) {
            loading->setScale(PlayEnvironment::pictureScale());
            loading->setPosition((CONTENT_WIDTH - loading->width()) / 2, 130);
            _loading = addChild(std::move(loading));
        }
    }

    std::unique_ptr<eng::Button> button = createBigButton(tr("More Games"));
    button->setPosition((CONTENT_WIDTH - button->width()) / 2,
                        _bg->height() - button->height() - 10);
    button->addTriggeredListener([](eng::Button&) {
        const std::string url = Settings::getMoreGamesURL();
        eng::Host* host = currentHostIfAny();
        if (!url.empty() && host != nullptr) {
            host->openURL(url);
        }
    });
    _getMoreBtn = addChild(std::move(button));
}

void LoadingBanner::show(const std::any& data) {
    KVBaseView::show(data);
    if (_bg == nullptr) {
        build();
    }
    // Without a maker's site there is nowhere for the button to lead: it is not offered.
    _getMoreBtn->setVisible(!Settings::getMoreGamesURL().empty());
    const std::vector<std::string>& messages = PlayEnvironment::instance().adMessages;
    // Which message shows is an effect: drawn from the effects stream.
    if (int32_t index = randomEffectIndex(messages.size()); index >= 0) {
        _copy->setText(tr(messages[size_t(index)]));
    } else {
        _copy->setText("");
    }
    if (auto* clip = dynamic_cast<eng::MovieClip*>(_loading)) {
        clip->play();
        eng::Juggler::main().add(clip);
    }
    if (eng::Host* host = currentHostIfAny()) {
        if (_timer != 0) {
            host->clearTimeout(_timer);  // shown again before it ran: one start only
        }
        _timer = host->setTimeout(SHOW_MS, [this] {
            _timer = 0;
            continueToGame();
        });
    }
}

void LoadingBanner::continueToGame() {
    hide();
    GameModel::model().setStatus(GameModel::START);
    if (auto* clip = dynamic_cast<eng::MovieClip*>(_loading)) {
        eng::Juggler::main().remove(clip);
    }
}
