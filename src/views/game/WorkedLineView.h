#pragma once

#include <string>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "views/KVBaseView.h"

class GameModel;
class UserSettingsModel;

// The worked line after a wrong hit: a plate just below the question panel, where the pupil
// looks, that works the missed question out ("19 − 7: count on from 7 to 19, that is 12") for
// as long as the answer balloon shows. The pupil's "Worked answers" switch turns it off.
class WorkedLineView : public KVBaseView {
  public:
    static constexpr double SHOW_MS = 3000;
    // The widest the text runs before it wraps onto a second line, in stage units.
    static constexpr float MAX_TEXT_WIDTH = 300;
    static constexpr float PADDING = 4;
    static constexpr float FONT_SIZE = 16;
    static constexpr float BORDER = 1;
    static constexpr float GAP = 2;

    WorkedLineView();
    ~WorkedLineView() override;

    void init() override;
    // Centres the plate across the play area, GAP below the panel.
    void placeBelow(const eng::Image& questionPanel, float areaLeft, float areaWidth);

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    // Shows text for SHOW_MS (an empty text hides the plate).
    void showLine(const std::string& text);
    void hideLine();
    const eng::TextField& label() const { return *_label; }
    const eng::ColorRect& plate() const { return *_plate; }

  private:
    void cancelHide();

    GameModel* _gameModel = nullptr;
    eng::ColorRect* _plate = nullptr;  // the gold edge
    eng::ColorRect* _fill = nullptr;
    eng::TextField* _label = nullptr;
    eng::TimerId _hideTimer = 0;
    float _centreX = 166.5f;
    float _top = 40;
};
