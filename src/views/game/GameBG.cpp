#include "views/game/GameBG.h"

#include <algorithm>
#include <memory>

#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"

namespace {

constexpr eng::Color WHITE{255, 255, 255, 255};

std::unique_ptr<eng::Image> uiImage(const char* name) {
    const auto& atlas = PlayEnvironment::instance().uiAtlas;
    auto image = std::make_unique<eng::Image>(atlas ? atlas->getTexture(name) : nullptr);
    image->setScale(PlayEnvironment::pictureScale());
    return image;
}

// A centred line across a panel's width in the display font.
std::unique_ptr<eng::TextField> panelText(const eng::Image& panel, float top, float size,
                                          std::string text) {
    auto label = std::make_unique<eng::TextField>(panel.width(), size * 1.3f, std::move(text),
                                                  Assets::BIG_FONT_NAME, size, WHITE);
    label->setHAlign(eng::HAlign::Center);
    label->setWordWrap(false);
    label->setPosition(panel.x(), panel.y() + top);
    label->setTouchable(false);
    return label;
}

}  // namespace

void GameBG::init() {
    _gameModel = &GameModel::model();
    setTouchable(false);
    const float stageW = float(Settings::getWidth());
    const float stageH = float(Settings::getHeight());

    _staticGraphics = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _questionBG = _staticGraphics->addChild(uiImage("question_bg0000"));
    _questionBG->setPosition(QUESTION_X, QUESTION_Y);
    _scoreBG = _staticGraphics->addChild(uiImage("score_bg0000"));
    _scoreBG->setPosition(stageW - _scoreBG->width() - 1, 35);
    _timerBG = _staticGraphics->addChild(uiImage("timer_bg0000"));
    _timerBG->setPosition(stageW - _timerBG->width() - 5, stageH - _timerBG->height() - 7);

    _scoreLbl = _staticGraphics->addChild(panelText(*_scoreBG, 5, 10, tr("Score")));
    _timerLbl = _staticGraphics->addChild(panelText(*_timerBG, 25, 10, ""));
    _score = addChild(panelText(*_scoreBG, 15, 16, "0"));
    _timer = addChild(panelText(*_timerBG, 5, 16, "00"));

    auto question =
        std::make_unique<eng::TextField>(_questionBG->width() * WRAP, 0, "", "", 16, WHITE);
    question->setFont(PlayEnvironment::instance().questionFont);
    question->setHAlign(eng::HAlign::Center);
    question->setWordWrap(true);
    question->setAutoSize(eng::AutoSize::Vertical);
    question->setTouchable(false);
    _question = addChild(std::move(question));
}

float GameBG::layOutQuestion(float wrapWidth) {
    _question->setWidth(wrapWidth);
    const eng::Rect tb = _question->textBounds();
    if (tb.width <= 0 || tb.height <= 0) {
        return 1;
    }
    const float w = _questionBG->width(), h = _questionBG->height();
    return std::min({1.0f, FIT * w / tb.width, FIT * h / tb.height});
}

void GameBG::showQuestion(const std::string& text) {
    _question->setScale(1);
    _question->setText(text);
    const float w = _questionBG->width(), h = _questionBG->height();
    // The widest wrap first. A long question (a seven-digit number in words) fills that line
    // and is then scaled too small to read; a narrower wrap is taken only where its more,
    // shorter lines let the text show larger.
    float wrap = w * WRAP;
    float scale = layOutQuestion(wrap);
    for (int step = 1; step <= NARROWER_WRAPS && scale < 1; ++step) {
        const float narrower = w * WRAP * (1 - WRAP_STEP * float(step));
        const float s = layOutQuestion(narrower);
        if (s > scale * 1.001f) {
            wrap = narrower;
            scale = s;
        }
    }
    layOutQuestion(wrap);
    const eng::Rect tb = _question->textBounds();
    _question->setScale(scale);
    _question->setPosition(_questionBG->x() + w / 2 - (tb.x + tb.width / 2) * scale,
                           _questionBG->y() + h / 2 - (tb.y + tb.height / 2) * scale);
}

void GameBG::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model != _gameModel) {
        return;
    }
    if (key == "question") {
        showQuestion(_gameModel->question().display);
    } else if (key == "score") {
        _score->setText(std::to_string(int64_t(_gameModel->score())));
    } else if (key == "timer") {
        _timer->setText(_gameModel->getTimerString());
        _timerLbl->setText(_gameModel->timerLegend());
    } else if (key == "status" && _gameModel->status() == GameModel::PREPARE) {
        showQuestion("");
    }
}
