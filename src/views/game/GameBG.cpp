/*
 * Draws the question, score and timer panels of the game screen and keeps their texts in step with
 * the game model. init() builds the panels first, since the texts are placed from them, and
 * afterChangeEvent() then refreshes the text whose key changed. Fitting the question takes the
 * most work: showQuestion() tries several wrap widths through layOutQuestion(), keeps the one that
 * shows largest, and centres the result on the panel. The question field is therefore rewrapped
 * and measured several times for one text.
 */
#include "views/game/GameBG.h"

#include <algorithm>
#include <memory>

#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "views/theme/Korvane.h"

namespace {

constexpr eng::Color WHITE{255, 255, 255, 255};

std::unique_ptr<eng::Image> uiImage(const char* name) {
    const auto& atlas = PlayEnvironment::instance().uiAtlas;
    // Without an atlas the image is made with a null texture, so the view can be built before the
    // pictures are there.
    auto image = std::make_unique<eng::Image>(atlas ? atlas->getTexture(name) : nullptr);
    image->setScale(PlayEnvironment::pictureScale());
    return image;
}

// A centred line across a panel's width in the display font.
// Where a text's glyphs lie in its local units: the ink, not the line boxes, so a line of
// digits is fitted and centred by what shows of it.
eng::Rect inkBounds(const eng::TextField& text) {
    // Text without glyphs has no ink to measure, so its line box stands in.
    const auto& glyphs = text.glyphs();
    if (glyphs.empty()) {
        return text.textBounds();
    }
    // Starts from the first glyph and not from zero, which would pull the local origin into the
    // box: glyphs from 12 to 40 must give a left edge of 12 and a width of 28.
    float l = glyphs.front().local.x, t = glyphs.front().local.y;
    float r = glyphs.front().local.right(), b = glyphs.front().local.bottom();
    for (const auto& g : glyphs) {
        l = std::min(l, g.local.x);
        t = std::min(t, g.local.y);
        r = std::max(r, g.local.right());
        b = std::max(b, g.local.bottom());
    }
    return {l, t, r - l, b - t};
}

// The panel must already be in its final place, because its position and width are read once here.
// The box is 1.3 times the font size high, so size 10 gives 13.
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

    // Children added later are drawn on top: the panels and captions go into this container first,
    // the changing texts come after it.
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

    auto question = std::make_unique<eng::TextField>(_questionBG->width() * WRAP, 0, "", "",
                                                     Korvane::QUESTION_SIZE, WHITE);
    question->setFont(PlayEnvironment::instance().questionFont);
    question->setHAlign(eng::HAlign::Center);
    question->setWordWrap(true);
    question->setAutoSize(eng::AutoSize::Vertical);
    question->setTouchable(false);
    _question = addChild(std::move(question));
}

// The result is never above 1, so short questions are not enlarged. For a panel 200 by 50, text
// 250 wide with ink 40 high gives min(1, 160 / 250, 40 / 40) = 0.64.
float GameBG::layOutQuestion(float wrapWidth) {
    _question->setWidth(wrapWidth);
    const eng::Rect tb = _question->textBounds();
    const eng::Rect ink = inkBounds(*_question);
    // Nothing visible to fit: this avoids a division by zero, and the 1 makes showQuestion() skip
    // its other wraps.
    if (tb.width <= 0 || ink.height <= 0) {
        return 1;
    }
    const float w = _questionBG->width(), h = _questionBG->height();
    return std::min({1.0f, FIT * w / tb.width, FIT * h / ink.height});
}

void GameBG::showQuestion(const std::string& text) {
    // The measurements below hold for scale 1, so the scale left by the last question has to go
    // first.
    _question->setScale(1);
    _question->setText(text);
    const float w = _questionBG->width(), h = _questionBG->height();
    // The panel's wrap first. A long question (a seven-digit number in words) on lines of
    // that width is scaled too small to read: on more, shorter lines or on fewer, longer ones
    // it may show larger, and another wrap is taken only where it does.
    float wrap = w * WRAP;
    float scale = layOutQuestion(wrap);
    // Stops as soon as the text fits at full size. The sixth step wraps at 1.4 * 0.4 = 0.56 of the
    // panel's width.
    for (int step = 1; step <= NARROWER_WRAPS && scale < 1; ++step) {
        const float narrower = w * WRAP * (1 - WRAP_STEP * float(step));
        const float s = layOutQuestion(narrower);
        // A gain of less than a thousandth is treated as rounding, so the earlier wrap stays.
        if (s > scale * 1.001f) {
            wrap = narrower;
            scale = s;
        }
    }
    // Goes on from the best scale of the narrower wraps, so a wider one has to beat that too.
    for (float wider : WIDER_WRAPS) {
        if (scale >= 1) {
            break;
        }
        const float s = layOutQuestion(w * WRAP * wider);
        if (s > scale * 1.001f) {
            wrap = w * WRAP * wider;
            scale = s;
        }
    }
    // The field still has the last wrap tried, which need not be the chosen one.
    layOutQuestion(wrap);
    const eng::Rect tb = _question->textBounds();
    const eng::Rect ink = inkBounds(*_question);
    _question->setScale(scale);
    // The bounds are in unscaled local units, so their centre is scaled before it is subtracted.
    // With the panel at 45 and 200 wide, bounds from 40 to 240 and scale 0.5, x is 145 - 140 * 0.5
    // = 75, and the text's centre lands on 145.
    _question->setPosition(_questionBG->x() + w / 2 - (tb.x + tb.width / 2) * scale,
                           _questionBG->y() + h / 2 - (ink.y + ink.height / 2) * scale);
}

void GameBG::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model != _gameModel) {
        return;
    }
    if (key == "question") {
        showQuestion(_gameModel->question().display);
    } else if (key == "score") {
        // The cast drops any fraction, so the panel shows whole points.
        _score->setText(std::to_string(int64_t(_gameModel->score())));
    } else if (key == "timer") {
        _timer->setText(_gameModel->getTimerString());
        _timerLbl->setText(_gameModel->timerLegend());
    } else if (key == "status" && _gameModel->status() == GameModel::PREPARE) {
        // Clears the panel while a mission is prepared, so the last question of the one before
        // does not linger.
        showQuestion("");
    }
}
