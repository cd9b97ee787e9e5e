/*
 * Shows what the current player misses most in the current topic, with a times table grid for
 * multiplication and division. init builds the display objects once; show then sets the font,
 * empties the report line and has fill put the player's facts into those same objects. The display
 * tree owns them, and the class keeps plain pointers. Plates are sized from measured text, so font
 * and text must be set before any measuring. Writing the report is a separate path, started by its
 * button, that ends in placeReport.
 */
#include "views/ui/ReviewScreen.h"

#include <algorithm>
#include <memory>

#include "engine/util/Log.h"
#include "game/PlayEnvironment.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/FactsReport.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {

constexpr eng::Color WHITE{255, 255, 255, 255};
constexpr eng::Color GOLD{255, 222, 120, 255};
constexpr eng::Color EDGE{226, 176, 64, 255};
constexpr eng::Color PLATE{48, 32, 22, 235};
constexpr eng::Color DARK{30, 20, 10, 255};
constexpr float MARGIN = 8;
constexpr float PAD = 6;  // text's room inside a plate
// The edge is a larger rectangle behind the fill, and this much of it shows on each side.
constexpr float EDGE_W = 1;
// Below the menus' title, and the buttons clear of the logo at the bottom left.
constexpr float TITLE_Y = 44;
// Where the list's plate starts below a title of one line; fill moves it down when the title
// wraps.
constexpr float TOP = 64;
constexpr float MIN_TITLE_SCALE = 0.9f;
// The grid's plate ends at 280 (42 + 238 high), which leaves 6 units above the buttons.
constexpr float BUTTONS_Y = 286;
constexpr float BUTTONS_X = 62;
constexpr float BUTTON_W = 90;
constexpr float BUTTON_GAP = 6;
// The grid's plate at the right: its title, a row of column numbers, twelve rows, the legend.
constexpr float GRID_PAD = 4;
// One column of row numbers and twelve of cells: 2 * 4 + 13 * 14 = 190 units.
constexpr float GRID_PLATE_W = 2 * GRID_PAD + float(ReviewScreen::GRID + 1) * ReviewScreen::CELL;
constexpr float GRID_PLATE_X = float(Settings::stageRect.width) - MARGIN - GRID_PLATE_W;
constexpr float GRID_PLATE_Y = 42;
// Row 0 of the grid, at 17, holds the column numbers; the cells of row 1 start one CELL lower, at
// 31.
constexpr float GRID_TOP = 17;  // the column numbers' row, below the grid's title
constexpr float LEGEND_ROW = 14;
// The list's room: left of the grid, above the report line.
constexpr float LIST_BOTTOM = 240;
// The report's plate keeps its bottom here, at 282, and grows upwards from it.
constexpr float REPORT_BOTTOM = BUTTONS_Y - 4;
constexpr float REPORT_SIZE = 12;

using learning::Sureness;

}  // namespace

// Shared by the legend and the cells, so the two cannot differ. NotAsked has no case of its own
// and takes the default grey.
eng::Color ReviewScreen::colourOf(Sureness sureness) {
    switch (sureness) {
        case Sureness::Missing:
            return {196, 48, 48, 255};
        case Sureness::GettingThere:
            return {222, 150, 30, 255};
        case Sureness::Sure:
            return {30, 120, 55, 255};
        default:
            return {92, 84, 78, 255};
    }
}

eng::Color ReviewScreen::markColourOf(Sureness sureness) {
    // White on the dark cells; on the orange one a white mark would be 2.5 : 1, a dark one 7 : 1.
    return sureness == Sureness::GettingThere ? DARK : WHITE;
}

// Adds an empty text field to parent, which then owns it, and notes it in _allText so that show
// can change its font. A field made in another way would keep the font it was created with.
eng::TextField* ReviewScreen::text(eng::DisplayObjectContainer& parent, float width, float size,
                                   eng::Color colour, bool wrap) {
    auto field =
        std::make_unique<eng::TextField>(width, 0, "", Assets::BIG_FONT_NAME, size, colour);
    field->setWordWrap(wrap);
    // A wrapped field keeps its width and grows in height; an unwrapped one takes both from its
    // text, so the width passed in does not limit it.
    field->setAutoSize(wrap ? eng::AutoSize::Vertical : eng::AutoSize::Both);
    field->setTouchable(false);
    eng::TextField* raw = parent.addChild(std::move(field));
    _allText.push_back(raw);
    return raw;
}

// The edge must be child 0 and the fill child 1, since sizePlate finds them by index and the fill
// has to cover the edge. Further children, such as the grid, come after them. The sizes given here
// are placeholders until sizePlate is called.
eng::DisplayObjectContainer* ReviewScreen::plate(eng::DisplayObjectContainer& parent) {
    auto holder = std::make_unique<eng::DisplayObjectContainer>();
    holder->setTouchable(false);
    holder->addChild(std::make_unique<eng::ColorRect>(10, 10, EDGE));
    holder->addChild(std::make_unique<eng::ColorRect>(8, 8, PLATE));
    return parent.addChild(std::move(holder));
}

void ReviewScreen::sizePlate(eng::DisplayObjectContainer& plate, float width, float height) {
    auto* edge = static_cast<eng::ColorRect*>(plate.getChildAt(0));
    auto* fill = static_cast<eng::ColorRect*>(plate.getChildAt(1));
    edge->setSize(width, height);
    // A plate narrower than its two edges gets a fill of size 0 instead of a negative one.
    fill->setSize(std::max(width - 2 * EDGE_W, 0.0f), std::max(height - 2 * EDGE_W, 0.0f));
    fill->setPosition(EDGE_W, EDGE_W);
}

void ReviewScreen::init() {
    _title = text(*this, STAGE_W - 2 * MARGIN, 15, GOLD, false);
    _title->setPosition(MARGIN, TITLE_Y);

    // The missed facts on a plate of their own, so the patterned ground does not show through.
    _listPlate = plate(*this);
    // Plates are added before the text that lies on them, so that the text is drawn on top.
    _listPlate->setPosition(MARGIN, TOP);
    _list = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _list->setPosition(MARGIN + PAD, TOP + PAD);
    // Question i and line i belong to the same fact. The fields are made for the longest list, and
    // fill hides those it does not need. Their width of 10 is replaced there too.
    for (size_t i = 0; i < MAX_FACTS_SHOWN; ++i) {
        _questions.push_back(text(*_list, 10, TEXT_SIZE, GOLD, true));
        _lines.push_back(text(*_list, 10, TEXT_SIZE, WHITE, true));
    }
    _empty = text(*_list, 10, TEXT_SIZE, WHITE, true);

    // The grid on its plate: a title, "×" in the corner, a header row and column of 1 to 12,
    // then a coloured, marked cell per fact, and the legend below.
    _gridPlate = plate(*this);
    _gridPlate->setPosition(GRID_PLATE_X, GRID_PLATE_Y);
    _grid = _gridPlate->addChild(std::make_unique<eng::DisplayObjectContainer>());
    _grid->setPosition(GRID_PAD, GRID_PAD);
    const float inner = GRID_PLATE_W - 2 * GRID_PAD;
    _gridTitle = text(*_grid, inner, 13, GOLD, false);
    // The corner, the row and column numbers and the marks get no position here: fillGrid centres
    // them by their ink, which depends on the font that show sets later.
    _corner = text(*_grid, CELL, LABEL_SIZE, GOLD, false);
    _corner->setText("\xC3\x97");  // ×
    for (int i = 1; i <= GRID; ++i) {
        eng::TextField* across = text(*_grid, CELL, LABEL_SIZE, GOLD, false);
        across->setText(std::to_string(i));
        _columnLabels.push_back(across);
        eng::TextField* down = text(*_grid, CELL, LABEL_SIZE, GOLD, false);
        down->setText(std::to_string(i));
        _rowLabels.push_back(down);
    }
    // Row by row, so cell (row, column) has index (row - 1) * 12 + column - 1 in both _cells and
    // _marks. fillGrid, cellMark and cellColour count on this order.
    for (int row = 1; row <= GRID; ++row) {
        for (int column = 1; column <= GRID; ++column) {
            auto cell = std::make_unique<eng::ColorRect>(CELL - 1, CELL - 1);
            cell->setPosition(float(column) * CELL, GRID_TOP + float(row) * CELL);
            // Added without a colour, which fillGrid gives it, and before its mark, which must lie
            // above it.
            _cells.push_back(_grid->addChild(std::move(cell)));
            eng::TextField* mark = text(*_grid, CELL, MARK_SIZE, WHITE, false);
            _marks.push_back(mark);
        }
    }
    // The legend, colour and mark together, in two columns below the grid.
    const float legendTop = GRID_TOP + float(GRID + 1) * CELL + 3;
    int k = 0;
    for (Sureness s :
         {Sureness::Missing, Sureness::GettingThere, Sureness::Sure, Sureness::NotAsked}) {
        // Entries run left to right, then down: k = 0 to 3 gives x = 0, 91, 0, 91, with y one
        // LEGEND_ROW lower from k = 2 on.
        const float x = (k % 2) * inner / 2;
        const float y = legendTop + float(k / 2) * LEGEND_ROW;
        auto swatch = std::make_unique<eng::ColorRect>(CELL - 1, CELL - 1, colourOf(s));
        swatch->setPosition(x, y);
        _grid->addChild(std::move(swatch));
        eng::TextField* mark = text(*_grid, CELL, MARK_SIZE, markColourOf(s), false);
        mark->setText(learning::markOf(s));
        // The swatch's corner is kept with the mark, so that fillGrid can centre the mark once the
        // font is known.
        _legendMarks.push_back({mark, {x, y}});
        eng::TextField* words = text(*_grid, inner / 2 - CELL - 3, 11, WHITE, false);
        words->setText(tr(learning::wordsOf(s)));
        words->setPosition(x + CELL + 2, y);
        ++k;
    }
    // 202 + 2 * 14 + 2 * 4 = 238 units high, the same for every player, so it is set once here.
    sizePlate(*_gridPlate, GRID_PLATE_W, legendTop + 2 * LEGEND_ROW + 2 * GRID_PAD);

    _reportPlate = plate(*this);
    _reportLabel = text(*this, GRID_PLATE_X - 2 * MARGIN - 2 * PAD, REPORT_SIZE, WHITE, true);

    auto practise = createBigButton(tr("Practise"), BUTTON_W, 28);
    auto report = createBigButton(tr("Report"), BUTTON_W, 28);
    auto back = createBigButton(tr("Back"), BUTTON_W, 28);
    float x = BUTTONS_X;
    for (eng::Button* b : {practise.get(), report.get(), back.get()}) {
        b->setPosition(x, BUTTONS_Y);
        x += BUTTON_W + BUTTON_GAP;
    }
    // The controller is looked up at the press, not here, because screens() is null until the
    // screen is registered.
    practise->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->practise();
        }
    });
    report->addTriggeredListener([this](eng::Button&) { writeReport(); });
    back->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->reviewBack();
        }
    });
    _practise = addChild(std::move(practise));
    _report = addChild(std::move(report));
    _back = addChild(std::move(back));
}

// The font comes first because fill measures widths and heights with it. Emptying the label and
// calling placeReport hides a message left from an earlier visit. When there is no question font
// the fields keep the one they have.
void ReviewScreen::show(const std::any& data) {
    // The legible question font, once the game's assets are in.
    if (auto font = PlayEnvironment::instance().questionFont) {
        for (eng::TextField* field : _allText) {
            field->setFont(font);
        }
    }
    _reportLabel->setText("");
    placeReport();
    fill();
    ScreenView::show(data);
}

// Fits the plate to the label, or hides both when the label is empty. To be called after each
// change of the label's text.
void ReviewScreen::placeReport() {
    const bool shown = !_reportLabel->text().empty();
    _reportPlate->setVisible(shown);
    _reportLabel->setVisible(shown);
    if (!shown) {
        return;
    }
    // 5 units above and below the text: a label 30 high gives a plate 40 high, from 242 to 282,
    // with the text at 247.
    const float h = _reportLabel->height() + 2 * PAD - 2;
    sizePlate(*_reportPlate, GRID_PLATE_X - 2 * MARGIN, h);
    _reportPlate->setPosition(MARGIN, REPORT_BOTTOM - h);
    _reportLabel->setPosition(MARGIN + PAD, REPORT_BOTTOM - h + PAD - 1);
}

// Lays the screen out from top to bottom: the title decides where the list starts, that decides
// how many facts fit, and they decide the plate's height. Fields are reused, so whatever an
// earlier player's data may have changed is set again.
void ReviewScreen::fill() {
    PlayerModel& player = PlayerModel::model();
    const int32_t topicId = player.subGameTypeId();
    SubGame* topic = AppModel::model().getSubgameById(topicId);
    _title->setText(player.displayName() + ": " + tr("what to practise") +
                    (topic != nullptr ? " (" + topic->name() + ")" : ""));

    const auto facts = FactsModel::model().factsOf(player.userName(), topicId);
    const bool grid = topicId == SubGameIds::MULTIPLICATION || topicId == SubGameIds::DIVISION;
    _gridPlate->setVisible(grid);
    // With the grid shown, the list and title share the stage with it; without it they take the
    // full width.
    const float column = (grid ? GRID_PLATE_X - 4 : STAGE_W) - 2 * MARGIN;
    const float titleRoom = grid ? GRID_PLATE_X - MARGIN - 4 : STAGE_W - 2 * MARGIN;
    // One line when it fits at 90 % of its size or more; else two lines, so that a long name
    // and topic stay readable (the list then starts lower).
    _title->setScale(1);
    _title->setWordWrap(false);
    _title->setAutoSize(eng::AutoSize::Both);
    float top = TOP;
    if (_title->width() > titleRoom) {
        // With room for 300 units, a title of 320 gives 0.94 and is scaled; one of 400 gives 0.75
        // and wraps at full size.
        const float fit = titleRoom / std::max(1.0f, _title->boxWidth());
        if (fit >= MIN_TITLE_SCALE) {
            _title->setScale(fit);
        } else {
            _title->setWordWrap(true);
            _title->setAutoSize(eng::AutoSize::Vertical);
            _title->setWidth(titleRoom);
            const float inked = _title->textBounds().width;
            if (inked > titleRoom) {  // one word wider than the room
                _title->setScale(titleRoom / inked);
            }
            // A wrapped title 30 high ends at 74, so the list starts at 77 instead of 64.
            top = std::max(TOP, _title->y() + _title->height() + 3);
        }
    }
    _listPlate->setY(top);
    _list->setY(top + PAD);
    const float width = column - 2 * PAD;

    // As many of the most missed facts as the plate holds, each with its worked line.
    const auto missed = learning::mostMissed(facts, MAX_FACTS_SHOWN);
    // Measured inside _list, so the plate's padding above and below is taken off: 240 - 64 - 12 =
    // 164 below a title of one line.
    const float room = LIST_BOTTOM - top - 2 * PAD;
    float y = 0;
    for (size_t i = 0; i < MAX_FACTS_SHOWN; ++i) {
        eng::TextField* q = _questions[i];
        eng::TextField* line = _lines[i];
        bool used = i < missed.size();
        if (used) {
            const learning::Fact& fact = *missed[i];
            // Widths go before texts, and the line is placed after the question's text is set,
            // since wrapping decides the question's height.
            q->setWidth(width);
            line->setWidth(width - 10);
            q->setText(fact.question + "   " + tr("missed") + " " + std::to_string(fact.missed()) +
                       " " + tr("of") + " " + std::to_string(fact.asked));
            line->setText(
                learning::workedLineOf(fact, learning::practisedTable(topic, fact.objective)));
            q->setY(y);
            line->setPosition(10, q->y() + q->height());
            // The first fact is shown even if it is too tall, so the list is not blank when
            // something was missed. A later one that does not fit is hidden and leaves y as it
            // was, so a shorter fact after it may still take the room.
            used = i == 0 || line->y() + line->height() <= room;
        }
        q->setVisible(used);
        line->setVisible(used);
        if (used) {
            y = line->y() + line->height() + 6;
        }
    }
    _empty->setVisible(missed.empty());
    _empty->setWidth(width);
    _empty->setText(tr(NOTHING_MISSED));
    if (missed.empty()) {
        y = _empty->height() + 6;
    }
    // y includes the gap of 6 after the last entry, which is taken off before the padding is
    // added: entries ending at 100 give a plate 112 high.
    sizePlate(*_listPlate, column, y - 6 + 2 * PAD);
    // Practice is offered as soon as the topic has any facts, even if none was missed.
    _practise->setVisible(!missed.empty() || !facts.empty());
    if (grid) {
        fillGrid(facts);
    }
}

void ReviewScreen::fillGrid(const std::vector<const learning::Fact*>& facts) {
    const float inner = GRID_PLATE_W - 2 * GRID_PAD;
    _gridTitle->setText(tr("Your times tables"));
    _gridTitle->setScale(1);
    if (_gridTitle->width() > inner) {
        _gridTitle->setScale(inner / std::max(1.0f, _gridTitle->boxWidth()));
    }
    _gridTitle->setPosition((inner - _gridTitle->width()) / 2, 0);
    // Numbers centred on their cells by their ink.
    auto centre = [](eng::TextField& t, float x, float y) {
        const eng::Rect ink = t.textBounds();
        t.setPosition(x + (CELL - 1) / 2 - (ink.x + ink.width / 2),
                      y + (CELL - 1) / 2 - (ink.y + ink.height / 2));
    };
    centre(*_corner, 0, GRID_TOP);
    for (int i = 1; i <= GRID; ++i) {
        centre(*_columnLabels[size_t(i - 1)], float(i) * CELL, GRID_TOP);
        centre(*_rowLabels[size_t(i - 1)], 0, GRID_TOP + float(i) * CELL);
    }
    for (auto& [mark, at] : _legendMarks) {
        centre(*mark, at.first, at.second);
    }
    // Gathered here first, because several facts can fall on one cell; a cell no fact reaches
    // stays NotAsked.
    std::vector<Sureness> sure(size_t(GRID * GRID), Sureness::NotAsked);
    for (const learning::Fact* fact : facts) {
        // Facts that give no times table pair are left out of the grid.
        if (auto pair = learning::timesTablePair(*fact)) {
            const learning::Sureness s = learning::surenessOf(*fact);
            // A fact counts for both orders: 3 and 4 mark index 27 (row 3, column 4) and index 38
            // (row 4, column 3). A square such as 6 and 6 is combined into its one cell twice.
            for (auto [r, c] : {*pair, std::make_pair(pair->second, pair->first)}) {
                Sureness& cell = sure[size_t((r - 1) * GRID + (c - 1))];
                cell = learning::combine(cell, s);
            }
        }
    }
    for (int row = 1; row <= GRID; ++row) {
        for (int column = 1; column <= GRID; ++column) {
            const size_t i = size_t((row - 1) * GRID + (column - 1));
            _cells[i]->setColor(colourOf(sure[i]));
            eng::TextField* mark = _marks[i];
            mark->setText(learning::markOf(sure[i]));
            mark->setColor(markColourOf(sure[i]));
            centre(*mark, float(column) * CELL, GRID_TOP + float(row) * CELL);
        }
    }
}

const eng::TextField& ReviewScreen::cellMark(int row, int column) const {
    return *_marks[size_t((row - 1) * GRID + (column - 1))];
}

const eng::ColorRect& ReviewScreen::cellColour(int row, int column) const {
    return *_cells[size_t((row - 1) * GRID + (column - 1))];
}

bool ReviewScreen::gridShown() const {
    return _gridPlate->visible();
}

// Goes by visibility, because a hidden field may still hold the text of a fact that did not fit or
// of an earlier visit.
std::vector<std::string> ReviewScreen::listedQuestions() const {
    std::vector<std::string> out;
    for (eng::TextField* q : _questions) {
        if (q->visible()) {
            out.push_back(q->text());
        }
    }
    return out;
}

std::vector<std::string> ReviewScreen::listedLines() const {
    std::vector<std::string> out;
    for (eng::TextField* line : _lines) {
        if (line->visible()) {
            out.push_back(line->text());
        }
    }
    return out;
}

// noFolder is tested before saved, so a missing folder gets its own message instead of the general
// failure. It has no path to shorten, hence the empty one.
void ReviewScreen::writeReport() {
    const factsreport::SavedReport report = factsreport::saveBesideRecords();
    const std::string path = report.path.string();
    if (report.noFolder) {
        showReport(tr("The report can only be saved beside the players' records."), "");
    } else if (report.saved) {
        // The whole path in the log too: the screen may show it shortened.
        eng::log::info("Report for the teacher saved to " + path);
        showReport(tr("Report for the teacher saved to") + " " + path, path);
    } else {
        eng::log::warning("The report could not be saved: " + report.error);
        showReport(tr("The report could not be saved:") + " " + report.error, path);
    }
}

void ReviewScreen::showReport(const std::string& message, const std::string& path) {
    // Its plate grows up from the buttons to the list's plate (at most to the list's room).
    const float top = std::min(_listPlate->y() + _listPlate->height(), LIST_BOTTOM) + 4;
    // The same height as in placeReport. With the list's plate down to 240, top is 244 and 38
    // units are left, enough for a label 28 high.
    const auto fits = [this, top] {
        return _reportLabel->height() + 2 * PAD - 2 <= REPORT_BOTTOM - top;
    };
    _reportLabel->setText(message);
    // The file's name and the folders nearest to it are what find it.
    const size_t at = path.empty() ? std::string::npos : message.find(path);
    for (size_t cut = 0; at != std::string::npos && !fits();) {
        // Starts after the last cut, so each pass drops one more folder: "/home/school/report.csv"
        // becomes ".../school/report.csv", then ".../report.csv". With no separator left the loop
        // ends, and the shortest text stays even if it is too tall.
        cut = path.find_first_of("/\\", cut + 1);
        if (cut == std::string::npos) {
            break;
        }
        // Rebuilt from the full message each time, so the position found above stays valid.
        _reportLabel->setText(message.substr(0, at) + "..." + path.substr(cut) +
                              message.substr(at + path.size()));
    }
    placeReport();
}
