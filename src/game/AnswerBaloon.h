#pragma once

#include <string>

#include "engine/display/Scale9Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "game/IAnimatableElement.h"
#include "views/KVBaseView.h"

// The balloon that shows the right answer for three seconds after a wrong hit; the next throw
// waits for it. It is centred across the play area and stays inside it (a long answer is
// scaled down to fit); its dark text goes without the display face's rim, so the holes of
// e, a, o and 8 stay open, and sits in the middle of the balloon's body.
class AnswerBaloon : public KVBaseView, public IAnimatableElement {
  public:
    static constexpr double SHOW_MS = 3000;
    static constexpr float HEIGHT = 27;
    // The balloon picture's body (its shadow lies below it), in its own units.
    static constexpr float BODY_TOP = 0.6f;
    static constexpr float BODY_HEIGHT = 24.4f;
    static constexpr float MIN_WIDTH = 100;
    static constexpr float SIDE = 10;   // the text's room on each side inside the balloon
    static constexpr float MARGIN = 4;  // the balloon's room inside the play area

    AnswerBaloon();
    ~AnswerBaloon() override;

    void init() override;

    // The play area's width in the balloon's parent's units (from x 0).
    void setAreaWidth(float width) { _areaWidth = width; }
    void setText(std::string text);
    const eng::TextField* label() const { return _label; }
    const eng::Scale9Image* background() const { return _bg; }

    void forwardAnimation() override {}
    bool isAnimationCompleted() override { return !showing(); }
    void resetAnimation() override {}

  private:
    void cancelHide();

    eng::Scale9Image* _bg = nullptr;
    eng::TextField* _label = nullptr;
    eng::TimerId _autoHideTimeout = 0;
    float _areaWidth = 300;
};
