#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // Kept clear between a long name and the objectives.
    static constexpr float NAME_GAP = 6;

    // Lays the columns out in a row `width` wide.
    explicit HighScore(float width = 360) : _width(width) {}

    void init() override;

    // Fills the row for the entry at a position (0 is the best); no entry blanks it.
    void setData(int32_t position, const HighScoreRow* entry);
    void reset();

    // Every column on one line: the factor (at most 1) by which the player's and the
    // objectives' texts must shrink to fit their columns at the theme's size (a long name is
    // shortened instead, so its factor is 1), and that shrinking applied. The table gives all
    // its rows the smallest factor of each column, so that a long row is not smaller than the
    // others.
    struct Fit {
        float player = 1, levels = 1;
    };
    Fit fit() const;
    void applyFit(const Fit& fit);

    const eng::Label& player() const { return *_player; }
    const eng::Label& levels() const { return *_levels; }
    const eng::Label& score() const { return *_score; }

  private:
    float _width;
    eng::Label* _player = nullptr;
    eng::Label* _levels = nullptr;
    eng::Label* _score = nullptr;
};

// The text itself when it fits `width` on one line, else shortened to fit with "...".
std::string shortenedToFit(const std::string& text, const eng::TextFormat& format, float width);

// The objectives of a row: "1, 2, 3, 7" when that fits the column on one line at `size`,
// else with runs of three or more written as ranges ("1-3, 7").
std::string levelsText(const std::vector<int32_t>& levels, const eng::TextFormat& format,
                       float width);

// "1200" for a whole score; the row shows scores without decimals.
std::string scoreText(double score);
