/*
 * Builds the table once and refills it on each opening. showDialog() makes the title from the
 * topic, mission and difficulty, hands each row its entry or null, and then gives all rows a
 * common text size per column before the pop-up slot opens the dialog. The slot belongs to the
 * current run and takes the dialog back on close(), so the labels and rows made in init() serve
 * every later opening.
 */
#include "views/dialogs/HighScores.h"

#include <algorithm>

#include "func/ImageMakers.h"
#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"
#include "views/dialogs/DialogFrame.h"
#include "views/dialogs/PopUpSlot.h"

namespace {

PopUpSlot<HighScores>& slot() {
    return *currentRun("HighScores").highScoresDialog;
}

std::unique_ptr<eng::Label> heading(const std::string& text, const std::string& style,
                                    float width) {
    auto label = std::make_unique<eng::Label>(tr(text));
    label->addStyleName(style);
    label->setWidth(width);
    return label;
}

}  // namespace

HighScores& HighScores::instance() {
    return slot().get([] { return BaseView::create<HighScores>(); });
}

void HighScores::init() {
    setName("high_scores");
    addChild(createDialogFrame(DialogFrame::OPAQUE, WIDTH, HEIGHT));

    auto title = std::make_unique<eng::Label>();
    title->addStyleName("body");
    title->addStyleName("center");
    title->setWidth(WIDTH);
    title->setY(12);
    _title = addChild(std::move(title));

    // The rows get this width, 360, and start at SIDE like the headings, so the score column
    // begins at 20 + 360 - 80 = 300 for both.
    const float inner = WIDTH - 2 * SIDE;
    const float headingsY = 34;
    auto player = heading("Player", "body", HighScore::PLAYER_WIDTH);
    auto levels = heading("Levels", "body", HighScore::LEVELS_WIDTH);
    auto score = heading("Score", "right", HighScore::SCORE_WIDTH);
    player->setPosition(SIDE, headingsY);
    levels->setPosition(SIDE + HighScore::PLAYER_WIDTH, headingsY);
    score->setPosition(SIDE + inner - HighScore::SCORE_WIDTH, headingsY);
    addChild(std::move(player));
    addChild(std::move(levels));
    addChild(std::move(score));

    for (int32_t k = 0; k < ROWS; ++k) {
        auto row = BaseView::create<HighScore>(inner);
        // The first row lies at y = 54, the tenth at 54 + 9 * 15 = 189.
        row->setPosition(SIDE, headingsY + 20 + float(k) * ROW_GAP);
        row->show();
        _rows[size_t(k)] = addChild(std::move(row));
    }

    auto close = createBigButton(tr("close"));
    centerToNumberH(*close, WIDTH);
    bottomToNumber(*close, HEIGHT, 10);
    close->addTriggeredListener([this](eng::Button&) { this->close(); });
    _close = addChild(std::move(close));
}

std::string HighScores::titleText(const std::string& topicName, int32_t mission,
                                  int32_t difficulty) {
    std::string difficultyName;
    switch (difficulty) {
        case 1:
            difficultyName = tr("easy");
            break;
        case 2:
            difficultyName = tr("medium");
            break;
        case 3:
            difficultyName = tr("genius");
            break;
        // Another value leaves the name empty; the rest of the title is still built.
        default:
            break;
    }
    return topicName + " - " + tr("Mission") + " " + std::to_string(mission + 1) + " " +
           difficultyName + " " + tr("high scores");
}

void HighScores::showDialog(int32_t mission) {
    const int32_t difficulty = PlayerModel::model().getDifficutly();
    const SubGame* topic = GameModel::model().subGame();
    _title->setText(titleText(topic ? topic->name() : "", mission, difficulty));
    std::vector<HighScoreRow> entries;
    // Without a topic the list stays empty, and the loop below blanks the whole table.
    if (topic) {
        entries = HighScoresModel::model().getSubGameScores(topic->id(), mission, difficulty);
    }
    HighScore::Fit fit;
    for (int32_t k = 0; k < ROWS; ++k) {
        // Null for the places past the last entry clears what an earlier opening left there. The
        // row turns the entry into label texts at once, so the pointer into this local list is not
        // needed after the call.
        _rows[size_t(k)]->setData(k, size_t(k) < entries.size() ? &entries[size_t(k)] : nullptr);
        const HighScore::Fit row = _rows[size_t(k)]->fit();
        // Both factors start at 1 and only go down: rows needing 1, 0.8 and 0.9 give 0.8. The
        // minimum is known only after the last row, hence the second loop.
        fit.player = std::min(fit.player, row.player);
        fit.levels = std::min(fit.levels, row.levels);
    }
    // Every row on one line at one size per column: a long name or objectives list wrapped
    // over the next row.
    for (HighScore* row : _rows) {
        row->applyFit(fit);
    }
    show();
    if (!slot().open()) {
        // Takes back the show() above; the dialog is still owned by the slot and can be opened
        // later.
        hide();
    }
}

void HighScores::close() {
    slot().close();
    hide();
}

bool HighScores::isOpen() const {
    return slot().isOpen();
}
