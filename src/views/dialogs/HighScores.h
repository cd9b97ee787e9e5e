#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/controls/Button.h"
#include "engine/controls/Label.h"
#include "views/KVBaseView.h"
#include "views/dialogs/HighScore.h"

// The high-score table of one mission of the current topic at the current saved game's
// difficulty: a modal pop-up centred on the stage, opened from a mission tile and from the
// mission-end dialog. It only reads the table.
class HighScores : public KVBaseView {
  public:
    static constexpr float WIDTH = 400;
    static constexpr float HEIGHT = 270;
    static constexpr int32_t ROWS = 10;
    static constexpr float ROW_GAP = 15;
    static constexpr float SIDE = 20;  // the columns' margin inside the frame

    static HighScores& instance();

    void init() override;

    // Fills the title and the ten rows for mission index m and opens the pop-up.
    void showDialog(int32_t mission);
    // "close": removes the pop-up.
    void close();
    bool isOpen() const;

    // "Addition - Mission 3 easy high scores" for topic name, mission index 2, difficulty 1.
    static std::string titleText(const std::string& topicName, int32_t mission, int32_t difficulty);

    const eng::Label& title() const { return *_title; }
    const HighScore& row(int32_t k) const { return *_rows[size_t(k)]; }
    eng::Button& closeButton() const { return *_close; }

  private:
    eng::Label* _title = nullptr;
    std::array<HighScore*, ROWS> _rows{};
    eng::Button* _close = nullptr;
};
