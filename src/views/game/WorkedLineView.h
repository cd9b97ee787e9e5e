#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/platform/TimerQueue.h"
#include "views/KVBaseView.h"

class GameModel;
class SubGame;
class UserSettingsModel;

// The worked line after a wrong hit ("8 + 9 = double 8 + 1 = 17"): a plate of
// its own in the empty lower part of the play area, above the answer balloon and the dwarf, off
// the wall of crystals. It stays until the next throw, and at least long enough to be read
// (MIN_SHOW_MS plus MS_PER_WORD a word). Where the wall has come down so far that the band would
// hide a crystal framed as a right answer, the plate goes just below the question panel, or
// else over the panel itself. The pupil's "Worked answers" switch turns it off.
class WorkedLineView : public KVBaseView {
  public:
    static constexpr double MIN_SHOW_MS = 3000;
    static constexpr double MS_PER_WORD = 300;
    // The widest the text runs before it wraps onto another line, in stage units, and the
    // plain face's size: its digits are 21 px tall at 850 x 640.
    static constexpr float MAX_TEXT_WIDTH = 300;
    static constexpr float FONT_SIZE = 22;
    static constexpr int MAX_LINES = 3;
    static constexpr float PADDING = 5;
    static constexpr float BORDER = 1;
    static constexpr float GAP = 2;

    // Where the plate may go, in the view's parent's space.
    struct Places {
        float centreX = 166.5f;
        float bandBottom = 255;  // the bottom of the band above the balloon
        float belowPanel = 40;   // the top of the place just below the question panel
        float panelTop = 2;      // the top of the question panel
    };

    WorkedLineView();
    ~WorkedLineView() override;

    void init() override;
    void setPlaces(const Places& places) { _places = places; }
    // The rectangles (in the view's parent's space) of the crystals the plate must leave in
    // sight: those framed as right answers.
    void setKeepClear(std::function<std::vector<eng::Rect>()> rightCrystals) {
        _keepClear = std::move(rightCrystals);
    }

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    // Shows text until the next throw and at least its reading time (an empty text hides the
    // plate).
    void showLine(const std::string& text);
    void hideLine();
    // A throw: the plate goes once its reading time is over.
    void onThrow();
    // The least time the text stays, by its word count.
    static double readingMs(const std::string& text);
    // The line for the current miss: in the method of the objective asked, shortened to the key
    // step for a fact the pupil knows well.
    std::string lineFor(SubGame& topic) const;
    const eng::TextField& label() const { return *_label; }
    const eng::ColorRect& plate() const { return *_plate; }

  private:
    void cancelHide();
    void placePlate(float w, float h);

    GameModel* _gameModel = nullptr;
    eng::ColorRect* _plate = nullptr;  // the gold edge
    eng::ColorRect* _fill = nullptr;
    eng::TextField* _label = nullptr;
    eng::TimerId _hideTimer = 0;
    bool _readingTimeOver = false;
    bool _thrownSince = false;
    Places _places;
    std::function<std::vector<eng::Rect>()> _keepClear;
};
