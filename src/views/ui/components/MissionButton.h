#pragma once

#include <functional>

#include "views/KVBaseView.h"

class Stars;

// One mission tile: its number, the saved game's best score and stars for it, and the button
// of its high-score table. A locked tile is dimmed and ignores taps.
class MissionButton : public KVBaseView {
  public:
    static constexpr float WIDTH = 70;
    static constexpr float HEIGHT = 100;

    void init() override;

    int32_t missionId() const { return _missionId; }
    // Sets the number and reads the score and stars from the player model.
    void setMissionId(int32_t index);
    bool isLocked() const { return _locked; }
    void setIsLocked(bool locked);

    // Told when the unlocked tile is pressed, with its mission index.
    void setOnPress(std::function<void(int32_t)> fn) { _onPress = std::move(fn); }

    eng::Button& button() const { return *_button; }
    eng::Button& highScoresButton() const { return *_highScores; }
    eng::Label& scoreLabel() const { return *_score; }
    Stars& stars() const { return *_stars; }

  private:
    eng::Button* _button = nullptr;
    eng::Label* _score = nullptr;
    Stars* _stars = nullptr;
    eng::Button* _highScores = nullptr;
    int32_t _missionId = 0;
    bool _locked = false;
    std::function<void(int32_t)> _onPress;
};
