/*
 * Keeps one reusable dialog whose animation plays outside it, on the stage's overlay layer.
 * fetchAnimation() creates the animation into _held, showDialog() moves it to the overlay once the
 * dialog is on a stage, and close() takes it back, so a filled _held means "not on the overlay".
 * _animation points at the same object throughout, and _animationLife tells when a destroyed stage
 * has taken it along.
 */
#include "views/dialogs/HelpDlg.h"

#include <cmath>

#include "engine/display/OverlayLayer.h"
#include "engine/display/Stage.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "util/Layout.h"
#include "views/dialogs/DialogFrame.h"
#include "views/dialogs/PopUpSlot.h"

namespace {

PopUpSlot<HelpDlg>& slot() {
    return *currentRun("HelpDlg").helpDialog;
}

}  // namespace

HelpDlg& HelpDlg::instance() {
    return slot().get([] { return BaseView::create<HelpDlg>(); });
}

HelpDlg::~HelpDlg() {
    // The overlay does not outlive the stage; the animation goes with this dialog.
    if (_animation && !_held && !_animationLife.expired()) {
        _animation->stop();
        // The returned owner is dropped here, so this statement also destroys the animation.
        _animation->removeFromParent();
    }
}

void HelpDlg::init() {
    setName("help");
    _frame = addChild(createDialogFrame(DialogFrame::OPAQUE, WIDTH, HEIGHT));
    auto close = createBigButton(Translator::instance().translate("close"));
    centerToNumberH(*close, WIDTH);
    bottomToNumber(*close, HEIGHT, 10);
    close->addTriggeredListener([this](eng::Button&) { this->close(); });
    _close = addChild(std::move(close));
}

void HelpDlg::fetchAnimation() {
    if (_animation && !_held && _animationLife.expired()) {
        _animation = nullptr;  // went with a destroyed stage
    }
    if (_animation) {
        return;
    }
    Assets& assets = Assets::model();
    std::shared_ptr<const AnimationDocument> doc = assets.help();
    if (!doc) {
        return;  // the data folder has no help: the dialog shows its frame and button
    }
    _held =
        HelpAnimation::create(doc->text, assets.helpAtlas(), float(Settings::texturesScaleFactor));
    _animation = _held.get();
    if (_animation) {
        _animationLife = _animation->lifeToken();
        _animation->setOnFrame([this] { placeAnimation(); });
    }
}

void HelpDlg::showDialog() {
    fetchAnimation();
    show();
    if (!slot().open()) {
        hide();
    }
    // Asked after open(), since opening is what puts the dialog on a stage; without one the
    // animation stays in _held and does not play.
    eng::Stage* onStage = stage();
    if (_animation && _held && onStage) {
        eng::OverlayLayer::of(*onStage).addChild(std::move(_held));
    }
    if (_animation && !_held) {
        _animation->rewind();
        _animation->play();
        placeAnimation();
    }
    GameModel::model().setStatus(GameModel::PAUSE);
}

void HelpDlg::placeAnimation() {
    if (!_animation || _held || _animationLife.expired()) {
        return;
    }
    auto* overlay = dynamic_cast<eng::OverlayLayer*>(_animation->parent());
    if (!overlay || !_frame) {
        return;
    }
    eng::Point left = overlay->stageToScreen(_frame->localToGlobal({SIDE, TOP}));
    eng::Point right = overlay->stageToScreen(_frame->localToGlobal({WIDTH - SIDE, TOP}));
    // The corners are 415 - 2 * 30 = 355 units apart; if that becomes 710 on the screen and the
    // canvas is 1420 wide, the scale is 0.5. A canvas without width gets 1, which avoids dividing
    // by zero.
    float distance = std::hypot(right.x - left.x, right.y - left.y);
    _animation->setPosition(left.x, left.y);
    _animation->setScale(_animation->canvasWidth() > 0 ? distance / _animation->canvasWidth() : 1);
}

void HelpDlg::close() {
    slot().close();
    hide();
    if (_animation && !_animationLife.expired()) {
        if (!_held) {
            std::unique_ptr<eng::DisplayObject> back = _animation->removeFromParent();
            // Ownership passes on under the real type; the cast holds because the object removed
            // is _animation itself.
            _held.reset(static_cast<HelpAnimation*>(back.release()));
        }
        _animation->rewind();
        _animation->stop();
    }
    GameModel::model().setStatus(GameModel::CONTINUE);
}

bool HelpDlg::isOpen() const {
    return slot().isOpen();
}
