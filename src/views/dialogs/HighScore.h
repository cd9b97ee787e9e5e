#pragma once

#include <cstdint>
#include <string>

#include "engine/controls/Label.h"
#include "model/HighScoresModel.h"
#include "views/KVBaseView.h"

// One row of the high-score table: rank and player, the objectives played, the score, in the
// columns of the table's headings.
class HighScore : public KVBaseView {
  public:
    static constexpr float PLAYER_WIDTH = 150;
    static constexpr float LEVELS_WIDTH = 150;
    static constexpr float SCORE_WIDTH = 80;

    // Lays the columns out in a row `width` wide.
    explicit HighScore(float width = 360) : _width(width) {}

    void init() override;

    // Fills the row for the entry at a position (0 is the best); no entry blanks it.
    void setData(int32_t position, const HighScoreRow* entry);
    void reset();

    const eng::Label& player() const { return *_player; }
    const eng::Label& levels() const { return *_levels; }
    const eng::Label& score() const { return *_score; }

  private:
    float _width;
    eng::Label* _player = nullptr;
    eng::Label* _levels = nullptr;
    eng::Label* _score = nullptr;
};

// "1200" for a whole score; the row shows scores without decimals.
std::string scoreText(double score);
