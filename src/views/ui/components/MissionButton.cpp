/*
 * Makes one mission tile by stacking a score, small stars and a high-score icon on a large button.
 * init builds the parts, after which setMissionId fills them from the player model and setIsLocked
 * sets how the tile looks and reacts. Both listeners read _missionId and _locked at the press, so
 * a tile can be given another mission without being rebuilt.
 */
#include "views/ui/components/MissionButton.h"

#include "controller/MenuDialogs.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"
#include "views/ui/components/Stars.h"

namespace {
// The label's centre sits this far above the button's centre.
constexpr float LABEL_RAISE = 35;
constexpr float SCORE_TOP = 30;
constexpr float STARS_TOP = 44;
constexpr float ICON_BOTTOM = 4;
constexpr float LOCKED_ALPHA = 0.7f;
}  // namespace

void MissionButton::init() {
    _button = addChild(createBigButton("", WIDTH, HEIGHT));
    eng::Padding p = _button->padding();
    p.top = 0;
    // Padding of 70 below and 0 above leaves 30 of the 100 for the label, whose centre is then at
    // 15 instead of 50, which is 35 higher.
    p.bottom = 2 * LABEL_RAISE;
    _button->setPadding(p);
    _button->addTriggeredListener([this](eng::Button&) {
        // A tile with no handler set ignores the press as well.
        if (!_locked && _onPress) {
            _onPress(_missionId);
        }
    });

    _score = addChild(std::make_unique<eng::Label>());
    _score->addStyleName("body");
    _score->addStyleName("center");
    _score->setWidth(WIDTH);
    _score->setY(SCORE_TOP);
    // The score and stars lie over the button; with touch off, a press on them reaches it.
    _score->setTouchable(false);

    _stars = addChild(BaseView::create<Stars>());
    _stars->setScale(0.5f);
    centerToNumberH(*_stars, WIDTH);
    _stars->setY(STARS_TOP);
    _stars->setTouchable(false);

    auto ui = Assets::model().uiAtlas();
    // The plain button used without an atlas keeps _highScores non-null for setIsLocked.
    _highScores =
        addChild(ui ? createIconButtonFrom("high_scores", *ui) : std::make_unique<eng::Button>());
    centerToNumberH(*_highScores, WIDTH);
    bottomToNumber(*_highScores, HEIGHT, ICON_BOTTOM);
    _highScores->addTriggeredListener([this](eng::Button&) {
        if (_locked) {
            return;
        }
        if (MenuDialogs* dialogs = MenuDialogs::current()) {
            dialogs->showHighScores(_missionId);
        }
    });
    show();
}

void MissionButton::setMissionId(int32_t index) {
    _missionId = index;
    // Indexes start at 0 and labels at 1, so index 4 reads "Mission 5".
    _button->setLabel(tr("Mission") + " " + std::to_string(index + 1));
    PlayerModel& player = PlayerModel::model();
    const int64_t score = player.getMissionScore(index);
    // A score of 0 leaves the label blank.
    _score->setText(score > 0 ? std::to_string(score) : "");
    _stars->setStars(player.getMissionStars(index));
}

// Sets each property for both cases, so that a tile can go from locked to unlocked and back.
void MissionButton::setIsLocked(bool locked) {
    _locked = locked;
    _highScores->setVisible(!locked);
    _button->setEnabled(!locked);
    setAlpha(locked ? LOCKED_ALPHA : 1.0f);
}
