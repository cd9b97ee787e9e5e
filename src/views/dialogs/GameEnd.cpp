/*
 * Runs the dialog at the end of a mission. init builds every label and button once, and must come
 * before show. Each show then calls fill, which reads the result from GameModel, sets texts and
 * visibility, and ends in placeButtons to centre what is left visible. Exit, retry and next
 * mission hide the dialog first and then set the application status, which moves the program on. A
 * status change from elsewhere hides it through afterChangeEvent.
 */
#include "views/dialogs/GameEnd.h"

#include "controller/UiScreensController.h"
#include "model/UserSettingsModel.h"

#include "general/Settings.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "util/Layout.h"
#include "views/dialogs/DialogFrame.h"
#include "views/dialogs/HighScore.h"
#include "views/dialogs/HighScores.h"
#include "views/ui/SelectMission.h"

namespace {

std::unique_ptr<eng::Label> bigText() {
    auto label = std::make_unique<eng::Label>();
    label->addStyleName("bm-big-center");
    // The fixed width lets init centre the label while it is still empty; texts set later do not
    // move it.
    label->setWidth(GameEnd::TEXT_WIDTH);
    return label;
}

}  // namespace

std::string GameEnd::reasonText(int reason) {
    switch (GameModel::LossReason(reason)) {
        case GameModel::LossReason::TimeUp:
            return TIME_UP;
        case GameModel::LossReason::NoThrowsLeft:
            return NO_THROWS_LEFT;
        case GameModel::LossReason::WrongInARow:
            return WRONG_IN_A_ROW;
        case GameModel::LossReason::None:
            break;
    }
    // None and values outside the enum end here. fill takes the empty text as a sign to leave the
    // reason label hidden.
    return "";
}

GameEnd::GameEnd() {
    AppModel::model().suscribe(this);
}

GameEnd::~GameEnd() {
    AppModel::model().unsuscribe(this);
}

void GameEnd::init() {
    setName("game_end");
    // Centred on the stage, over the hidden game layer.
    setPosition((float(Settings::getWidth()) - WIDTH) / 2,
                (float(Settings::getHeight()) - HEIGHT) / 2);
    addChild(createDialogFrame(DialogFrame::SEE_THROUGH, WIDTH, HEIGHT));

    _message = addChild(bigText());
    centerToNumberH(*_message, WIDTH);
    _message->setY(16);

    // Why a mission was lost, under "Mission Failed" (where a won one shows its stars).
    _reason = addChild(bigText());
    centerToNumberH(*_reason, WIDTH);
    _reason->setY(REASON_Y);
    _reason->setVisible(false);

    _stars = addChild(BaseView::create<Stars>());
    _stars->show();
    centerToNumberH(*_stars, WIDTH);
    // This overlaps the reason label at REASON_Y (62). fill never shows both: the stars belong to
    // a completed mission, the reason to a lost one.
    _stars->setY(66);

    _score = addChild(bigText());
    centerToNumberH(*_score, WIDTH);
    _score->setY(118);

    _highScores = addChild(createIconButton("high_scores", Assets::model().uiAtlas()));
    centerToNumberH(*_highScores, WIDTH);
    _highScores->setY(146);
    _highScores->addTriggeredListener([this](eng::Button&) { openHighScores(); });
    _review = addChild(createBigButton(Translator::instance().translate("Review"), 80, 24));
    // Centres the 24-high button on the high-score button, which must have its y by now. If that
    // one were 40 high, this would be 146 + 8 = 154.
    _review->setY(_highScores->y() + (_highScores->height() - 24) / 2);
    _review->addTriggeredListener([this](eng::Button&) { openReview(); });

    // Shown as written, untranslated.
    auto exitButton = createBigButton("exit", BUTTON_WIDTH);
    auto retryButton = createBigButton("retry", BUTTON_WIDTH);
    auto nextButton = createBigButton("next mission", BUTTON_WIDTH);
    for (eng::Button* b : {exitButton.get(), retryButton.get(), nextButton.get()}) {
        bottomToNumber(*b, HEIGHT, 10);
    }
    exitButton->addTriggeredListener([this](eng::Button&) { exit(); });
    retryButton->addTriggeredListener([this](eng::Button&) { retry(); });
    nextButton->addTriggeredListener([this](eng::Button&) { nextMission(); });
    _exit = addChild(std::move(exitButton));
    _retry = addChild(std::move(retryButton));
    _next = addChild(std::move(nextButton));
    // The first layout has all the buttons visible; fill repeats it after each change of
    // visibility.
    placeButtons();
}

void GameEnd::placeButtons() {
    // The high-score button alone centred; with "Review" beside it, the pair centred.
    const float pair = _highScores->width() + REVIEW_GAP + _review->width();
    // A hidden review button takes no room, and the high-score button is centred alone.
    const float left = _review->visible() ? (WIDTH - pair) / 2 : (WIDTH - _highScores->width()) / 2;
    _highScores->setX(left);
    _review->setX(left + _highScores->width() + REVIEW_GAP);
    // The buttons shown, as one row centred on the frame.
    std::vector<eng::Button*> shown;
    // The order of this list is the order on screen, from left to right.
    for (eng::Button* b : {_exit, _retry, _next}) {
        if (b->visible()) {
            shown.push_back(b);
        }
    }
    // Exit and retry are not hidden by this class, so there are at least two buttons and size() -
    // 1 does not wrap. Three make a row of 3 * 100 + 2 * 5 = 310, starting at x = 35; two make
    // 205, starting at 87.5.
    const float row = float(shown.size()) * BUTTON_WIDTH + float(shown.size() - 1) * BUTTON_GAP;
    float x = (WIDTH - row) / 2;
    for (eng::Button* b : shown) {
        b->setX(x);
        x += BUTTON_WIDTH + BUTTON_GAP;
    }
}

void GameEnd::show(const std::any& data) {
    // Filled before the base class shows the dialog, so the last mission's result does not appear.
    fill();
    KVBaseView::show(data);
}

void GameEnd::fill() {
    GameModel& game = GameModel::model();
    _review->setVisible(UserSettingsModel::model().isOn(UserSettingsModel::REVIEW_ACTIVE));
    const Translator& tr = Translator::instance();
    const bool feedback = UserSettingsModel::model().isOn(UserSettingsModel::FEEDBACK_EFFECTS);
    // Cleared on every fill, because the dialog is reused and an earlier loss may have left the
    // reason visible.
    _reason->setVisible(false);
    // Any status other than COMPLETE is presented as a failed mission.
    if (game.status() == GameModel::COMPLETE) {
        // Within an open set, its missions only.
        const bool last = !SelectMission::nextMission(game.missionId());
        // last means that SelectMission found no next mission. The message then changes and the
        // next button goes away.
        _message->setText(tr.translate(last ? ALL_COMPLETED : COMPLETED));
        _next->setVisible(!last);
        _score->setText("Score: " + scoreText(game.score()));
        // Both branches show the same number of stars. arrive() needs feedback effects on and less
        // motion off.
        if (feedback && !UserSettingsModel::model().lessMotion()) {
            _stars->arrive(game.stars());
        } else {
            _stars->setStars(game.stars());
        }
        _score->setVisible(true);
        _stars->setVisible(true);
    } else {
        _message->setText(tr.translate(FAILED));
        const std::string reason = reasonText(int(game.lossReason()));
        if (feedback && !reason.empty()) {
            _reason->setText(tr.translate(reason));
            _reason->setVisible(true);
        }
        _next->setVisible(false);
        _stars->setVisible(false);
        _score->setVisible(false);
    }
    // Has to follow the setVisible calls above, since placeButtons reads visible() to decide what
    // takes up room.
    placeButtons();
}

void GameEnd::afterChangeEvent(BaseModel* model, const std::string&) {
    // The key is not looked at: any change of the application model closes an open dialog. The
    // button handlers have already hidden it by then, so this does not hide it twice.
    if (model == &AppModel::model() && showing()) {
        hide();
    }
}

void GameEnd::exit() {
    hide();
    AppModel::model().setAppStatus(AppModel::MISSION_MENU);
}

void GameEnd::openReview() {
    hide();
    // Without a screens controller the dialog just closes.
    if (UiScreensController* screens = UiScreensController::instance()) {
        screens->review();
    }
}

void GameEnd::retry() {
    hide();
    // The mission id is left as it is, so the same mission is played again.
    AppModel::model().forceStatus(AppModel::GAME);
}

void GameEnd::nextMission() {
    hide();
    GameModel& game = GameModel::model();
    const std::optional<int32_t> next = SelectMission::nextMission(game.missionId());
    // Asked again here instead of relying on the hidden button, as this method is public. With no
    // next mission it leads to the mission menu, like exit.
    if (!next) {
        AppModel::model().setAppStatus(AppModel::MISSION_MENU);
        return;
    }
    // The id is set before the status, so that whatever reacts to GAME finds the new mission.
    game.setMissionId(*next);
    AppModel::model().forceStatus(AppModel::GAME);
}

void GameEnd::openHighScores() {
    // Unlike the other buttons, this one does not hide the dialog; the scores shown are those of
    // the mission just ended.
    HighScores::instance().showDialog(GameModel::model().missionId());
}
