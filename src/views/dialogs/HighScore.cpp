/*
 * Turns a score entry into three labels and keeps the name and the objectives on one line each.
 * setData() writes the texts at the theme's size, fit() measures what still overflows, and
 * applyFit() scales the fonts by factors the caller chooses, so they are called in that order,
 * after init() has made the labels. The measuring goes through oneLineWidth() at each step.
 */
#include "views/dialogs/HighScore.h"

#include <cmath>

#include "general/Translator.h"

namespace {

std::unique_ptr<eng::Label> column(const std::string& style, float width) {
    auto label = std::make_unique<eng::Label>();
    label->addStyleName(style);
    label->setWidth(width);
    return label;
}

// Measures on a throwaway field with wrapping off, since a wrapped text would give the width of
// its widest line, not of the whole text.
float oneLineWidth(const eng::TextFormat& format, const std::string& text) {
    eng::TextField probe(0, 0);
    eng::TextFormat line = format;
    line.wordWrap = false;
    eng::applyTextFormat(probe, line);
    probe.setAutoSize(eng::AutoSize::Horizontal);
    probe.setText(text);
    return probe.textBounds().width;
}

float shrinkToFit(const eng::Label& column) {
    const float width = oneLineWidth(column.textFormat(), column.text());
    const float room = column.width();
    // A text 200 wide in a column of 150 gives 0.75; one that fits gives 1, so nothing is
    // enlarged.
    return width > room && room > 0 ? room / width : 1.0f;
}

void oneLineAt(eng::Label& column, float factor) {
    // Without this the factors would multiply: two calls with 0.75 would leave 0.5625 of the size.
    column.restyle();  // the theme's size again
    eng::TextFormat format = column.textFormat();
    format.wordWrap = false;
    format.size *= factor;
    column.setTextFormat(format);
}

}  // namespace

std::string shortenedToFit(const std::string& text, const eng::TextFormat& format, float width) {
    if (oneLineWidth(format, text) <= width) {
        return text;
    }
    std::string kept = text;
    while (!kept.empty()) {
        // One code point off the end.
        do {
            kept.pop_back();
        } while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80);
        if (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0xC0) {
            kept.pop_back();  // a lead byte left without its continuation
        }
        const size_t end = kept.find_last_not_of(' ');
        // Spaces at the cut are dropped before the dots: "Anna B" less its last letter is tried as
        // "Anna...".
        const std::string candidate =
            (end == std::string::npos ? std::string() : kept.substr(0, end + 1)) + "...";
        if (oneLineWidth(format, candidate) <= width) {
            return candidate;
        }
    }
    return "...";
}

std::string levelsText(const std::vector<int32_t>& levels, const eng::TextFormat& format,
                       float width) {
    std::string all;
    for (size_t i = 0; i < levels.size(); ++i) {
        all += (i ? ", " : "") + std::to_string(levels[i]);
    }
    if (oneLineWidth(format, all) <= width) {
        return all;
    }
    std::string ranges;
    for (size_t i = 0; i < levels.size();) {
        size_t j = i;
        while (j + 1 < levels.size() && levels[j + 1] == levels[j] + 1) {
            ++j;
        }
        ranges += ranges.empty() ? "" : ", ";
        // In 1, 2, 3, 7 the first run ends at j = 2 and becomes "1-3". A run of two writes its
        // first number and the scan goes on at the second, giving "1, 2". The result is not
        // measured again; fit() handles what is still too wide.
        if (j - i >= 2) {
            ranges += std::to_string(levels[i]) + "-" + std::to_string(levels[j]);
            i = j + 1;
        } else {
            ranges += std::to_string(levels[i]);
            ++i;
        }
    }
    return ranges;
}

std::string scoreText(double score) {
    // NaN and infinities have no whole number to round to, so they are caught before llround().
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
    // Rows are reused, and an earlier applyFit() may have left a smaller font that would falsify
    // the measuring.
    _player->restyle();
    _player->setText(shortenedToFit(std::to_string(position + 1) + ". " + entry->playerDisplayName,
                                    _player->textFormat(), PLAYER_WIDTH - NAME_GAP));
    _levels->restyle();
    // A calm result (no time limit) says so before its objectives, so the table stays fair.
    const std::string calm = entry->calm ? Translator::instance().translate("calm") + ": " : "";
    _levels->setText(calm + levelsText(entry->levels, _levels->textFormat(),
                                       LEVELS_WIDTH - (calm.empty() ? 0 : 30)));
    _score->setText(scoreText(entry->score));
}

void HighScore::reset() {
    _player->setText("");
    _levels->setText("");
    _score->setText("");
}

HighScore::Fit HighScore::fit() const {
    oneLineAt(*_player, 1);
    oneLineAt(*_levels, 1);
    return {shrinkToFit(*_player), shrinkToFit(*_levels)};
}

void HighScore::applyFit(const Fit& fit) {
    oneLineAt(*_player, fit.player);
    oneLineAt(*_levels, fit.levels);
}
