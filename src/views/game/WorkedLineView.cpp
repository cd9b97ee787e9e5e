#include "views/game/WorkedLineView.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Host.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "learning/WorkedLine.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"

WorkedLineView::WorkedLineView() {
    setTouchable(false);
}

WorkedLineView::~WorkedLineView() {
    cancelHide();
}

void WorkedLineView::init() {
    _gameModel = &GameModel::model();
    // Opaque, with the gold edge of the game's panels, so it reads over the crystals.
    _plate = addChild(std::make_unique<eng::ColorRect>(10, 10, eng::Color{226, 176, 64, 255}));
    _fill = addChild(std::make_unique<eng::ColorRect>(8, 8, eng::Color{48, 32, 22, 255}));
    auto label = std::make_unique<eng::TextField>(MAX_TEXT_WIDTH, 0, "", "", FONT_SIZE,
                                                  eng::Color{255, 246, 200, 255});
    label->setFont(PlayEnvironment::instance().questionFont);
    label->setHAlign(eng::HAlign::Center);
    label->setWordWrap(true);
    label->setAutoSize(eng::AutoSize::Vertical);
    label->setTouchable(false);
    _label = addChild(std::move(label));
}

void WorkedLineView::placeBelow(const eng::Image& questionPanel, float areaLeft, float areaWidth) {
    _centreX = areaLeft + areaWidth / 2;
    _top = questionPanel.y() + questionPanel.height() + GAP;
}

void WorkedLineView::cancelHide() {
    if (_hideTimer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_hideTimer);
        }
        _hideTimer = 0;
    }
}

void WorkedLineView::hideLine() {
    cancelHide();
    hide();
}

void WorkedLineView::showLine(const std::string& text) {
    if (text.empty()) {
        hideLine();
        return;
    }
    _label->setText(text);
    const eng::Rect tb = _label->textBounds();
    const float w = std::max(tb.width, 20.0f) + 2 * PADDING;
    const float h = std::max(tb.height, FONT_SIZE) + 2 * PADDING;
    _plate->setSize(w, h);
    _plate->setPosition(_centreX - w / 2, _top);
    _fill->setSize(w - 2 * BORDER, h - 2 * BORDER);
    _fill->setPosition(_centreX - w / 2 + BORDER, _top + BORDER);
    // The text's own box is MAX_TEXT_WIDTH wide and centred; its ink sits at tb.
    _label->setPosition(_centreX - (tb.x + tb.width / 2), _top + PADDING - tb.y);
    show();
    cancelHide();
    if (eng::Host* host = currentHostIfAny()) {
        _hideTimer = host->setTimeout(SHOW_MS, [this] {
            _hideTimer = 0;
            hide();
        });
    }
}

void WorkedLineView::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model != _gameModel) {
        return;
    }
    if (key == "hit") {
        if (_gameModel->lastHitRight()) {
            return;
        }
        SubGame* topic = _gameModel->subGame();
        if (topic == nullptr || !UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES)) {
            hideLine();
            return;
        }
        showLine(
            learning::workedLine(topic->id(), _gameModel->question(), _gameModel->lastValueHit()));
    } else if (key == "status") {
        const int32_t status = _gameModel->status();
        if (status != GameModel::PAUSE && status != GameModel::CONTINUE &&
            status != GameModel::START) {
            hideLine();
        }
    }
}
