#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "views/KVBaseView.h"

class GameModel;

// The game screen's display: the question panel, the score and the time or throw counter.
class GameBG : public KVBaseView {
  public:
    static constexpr float QUESTION_X = 45;
    static constexpr float QUESTION_Y = 2;
    static constexpr float WRAP = 1.4f;
    static constexpr float FIT = 0.8f;
    // Narrower wraps tried for a question that does not fit at full size: each 10 % of the
    // widest wrap narrower than the last, down to 40 % of it.
    static constexpr int NARROWER_WRAPS = 6;
    static constexpr float WRAP_STEP = 0.1f;
    // And wider ones, for a long question at the style's large size.
    static constexpr float WIDER_WRAPS[] = {1.25f, 1.5f, 2, 2.5f, 3, 4};

    void init() override;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    const eng::TextField& questionLabel() const { return *_question; }
    const eng::TextField& scoreLabel() const { return *_score; }
    const eng::TextField& scoreCaption() const { return *_scoreLbl; }
    const eng::TextField& timerLabel() const { return *_timer; }
    const eng::TextField& timerCaption() const { return *_timerLbl; }
    const eng::Image& questionPanel() const { return *_questionBG; }

    // Shows that text as the question: wrapped and scaled to fit the panel, centred on it.
    void showQuestion(const std::string& text);

  private:
    // Wraps the question at that width (scale 1) and gives the scale that fits it in the panel.
    float layOutQuestion(float wrapWidth);

    GameModel* _gameModel = nullptr;
    eng::Image* _questionBG = nullptr;
    eng::Image* _scoreBG = nullptr;
    eng::Image* _timerBG = nullptr;
    eng::TextField* _question = nullptr;
    eng::TextField* _scoreLbl = nullptr;
    eng::TextField* _score = nullptr;
    eng::TextField* _timerLbl = nullptr;
    eng::TextField* _timer = nullptr;
    eng::DisplayObjectContainer* _staticGraphics = nullptr;
};
