/*
 * Builds the banner's display on the first show, then on each show refreshes the goal line and the
 * random message, starts the animation and sets a timeout. When the timeout runs, continueToGame()
 * hides the banner and sets the game's status to START. A nonzero _timer stands for a pending
 * timeout, and show(), the callback and the destructor all rely on that. goalText() is static and
 * reads the mission, difficulty, calm mode and practice state from the models.
 */
#include "views/game/LoadingBanner.h"

#include <algorithm>

#include "engine/display/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/platform/Host.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/PlayerModel.h"
#include "model/PracticeModel.h"
#include "model/UserSettingsModel.h"
#include "util/RandomHelpers.h"

LoadingBanner::LoadingBanner() = default;

// The pending callback holds this view's pointer, so it must be cancelled before the view goes.
// The clip comes off the main juggler, where show() put it.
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

// Runs once, from show(), while _bg is still null. The picture is added first so that texts,
// animation and button lie over it.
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

    // Between the crystals of the picture and the message.
    auto goal = std::make_unique<eng::TextField>(CONTENT_WIDTH, 20, "", Assets::BIG_FONT_NAME, 16,
                                                 eng::Color{255, 222, 120, 255});
    goal->setHAlign(eng::HAlign::Center);
    goal->setAutoSize(eng::AutoSize::Vertical);
    goal->setY(GOAL_Y);
    goal->setTouchable(false);
    _goal = addChild(std::move(goal));

    // Both the factory and what it returns may be empty. _loading then stays null, and the casts
    // to MovieClip elsewhere give null and skip the animation.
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
        // The address is read at each press, not captured when the button is built.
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
    _goal->setText(goalText());
    if (_goal->boxWidth() > CONTENT_WIDTH) {
        _goal->setScale(CONTENT_WIDTH / _goal->boxWidth());
    }
    const std::vector<std::string>& messages = PlayEnvironment::instance().adMessages;
    // Which message shows is an effect: drawn from the effects stream.
    if (int32_t index = randomEffectIndex(messages.size()); index >= 0) {
        _copy->setText(tr(messages[size_t(index)]));
    } else {
        // Without a drawn index the text is emptied, so a message from an earlier show does not
        // stay.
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
            // The id is spent once the callback runs. Zeroing it first keeps a later show() or the
            // destructor from clearing a timeout that is already over.
            _timer = 0;
            continueToGame();
        });
    }
}

// Returns an empty text without a mission. A mission with neither seconds nor bubbles gives the
// bare goal, with no comma after it.
std::string LoadingBanner::goalText() {
    const MissionData* mission = GameModel::model().mission();
    if (mission == nullptr) {
        return "";
    }
    // Difficulties 1 to 3 become indexes 0 to 2 into the mission's limits. The clamp keeps others
    // in range: 0 gives index 0 and 5 gives index 2.
    const size_t index = size_t(std::clamp(PlayerModel::model().getDifficutly(), 1, 3) - 1);
    std::string limit;
    // Seconds win over bubbles when a mission has both, and calm mode replaces just the time
    // limit, not a throw limit.
    if (mission->seconds) {
        const int32_t seconds = (*mission->seconds)[index];
        if (UserSettingsModel::model().isOptedIn(UserSettingsModel::CALM_MODE)) {
            limit = tr("no time limit");
        } else {
            // A part that is zero is left out: 90 gives "1 minute 30 seconds", 120 gives "2
            // minutes" and 45 gives "45 seconds".
            const int32_t m = seconds / 60, s = seconds % 60;
            if (m > 0) {
                limit = std::to_string(m) + " " + tr(m == 1 ? "minute" : "minutes");
            }
            if (s > 0) {
                limit += (limit.empty() ? "" : " ") + std::to_string(s) + " " +
                         tr(s == 1 ? "second" : "seconds");
            }
        }
    } else if (mission->bubbles) {
        const int32_t throws = (*mission->bubbles)[index];
        limit = std::to_string(throws) + " " + tr(throws == 1 ? "throw" : "throws");
    }
    std::string text = tr("Clear the wall");
    if (!limit.empty()) {
        text += ", " + limit;
    }
    if (PracticeModel::model().active()) {
        text = tr("Practice") + ": " + text;
    }
    return text;
}

// The banner is hidden before the status changes, so whoever reacts to START finds it already
// gone. The clip then leaves the juggler, and show() adds it again next time.
void LoadingBanner::continueToGame() {
    hide();
    GameModel::model().setStatus(GameModel::START);
    if (auto* clip = dynamic_cast<eng::MovieClip*>(_loading)) {
        eng::Juggler::main().remove(clip);
    }
}
