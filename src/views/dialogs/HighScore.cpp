#include "views/dialogs/HighScore.h"

#include <cmath>

namespace {

std::unique_ptr<eng::Label> column(const std::string& style, float width) {
    auto label = std::make_unique<eng::Label>();
    label->addStyleName(style);
    label->setWidth(width);
    return label;
}

}  // namespace

std::string scoreText(double score) {
    if (!std::isfinite(score)) {
        return "0";
    }
    return std::to_string(static_cast<long long>(std::llround(score)));
}

void HighScore::init() {
    _player = addChild(column("body", PLAYER_WIDTH));
    _levels = addChild(column("body", LEVELS_WIDTH));
    _levels->setX(PLAYER_WIDTH);
    _score = addChild(column("right", SCORE_WIDTH));
    _score->setX(_width - SCORE_WIDTH);
    // A row is only read; touches go to the dialog's buttons.
    setTouchable(false);
}

void HighScore::setData(int32_t position, const HighScoreRow* entry) {
    if (!entry) {
        reset();
        return;
    }
    _player->setText(std::to_string(position + 1) + ". " + entry->playerDisplayName);
    std::string levels;
    for (size_t i = 0; i < entry->levels.size(); ++i) {
        levels += (i ? ", " : "") + std::to_string(entry->levels[i]);
    }
    _levels->setText(levels);
    _score->setText(scoreText(entry->score));
}

void HighScore::reset() {
    _player->setText("");
    _levels->setText("");
    _score->setText("");
}
