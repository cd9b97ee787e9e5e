#pragma once

#include <string>

#include "engine/display/Scale9Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "game/IAnimatableElement.h"
#include "views/KVBaseView.h"

// The balloon that shows the right answer for three seconds after a wrong hit; the next throw
// waits for it.
class AnswerBaloon : public KVBaseView, public IAnimatableElement {
  public:
    static constexpr double SHOW_MS = 3000;
    static constexpr float HEIGHT = 27;
    static constexpr float AREA_WIDTH = 300;
    static constexpr float MIN_WIDTH = 100;

    AnswerBaloon();
    ~AnswerBaloon() override;

    void init() override;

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
};
