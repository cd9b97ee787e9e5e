#include "views/ui/ReviewScreen.h"

#include <algorithm>
#include <memory>

#include "game/PlayEnvironment.h"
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
constexpr float MARGIN = 8;
// Below the menus' title, and the buttons clear of the logo at the bottom left.
constexpr float TITLE_Y = 44;
constexpr float TOP = 62;
constexpr float BUTTONS_Y = 286;
constexpr float BUTTONS_X = 62;
constexpr float BUTTON_W = 90;
constexpr float BUTTON_GAP = 6;
constexpr float GRID_X = 252;

using learning::Sureness;

}  // namespace

eng::Color ReviewScreen::colourOf(Sureness sureness) {
    switch (sureness) {
        case Sureness::Missing:
            return {196, 48, 48, 255};
        case Sureness::GettingThere:
            return {222, 150, 30, 255};
        case Sureness::Sure:
            return {46, 150, 70, 255};
        default:
            return {92, 84, 78, 255};
    }
}

eng::TextField* ReviewScreen::text(eng::DisplayObjectContainer& parent, float width, float size,
                                   eng::Color colour, bool wrap) {
    auto field =
        std::make_unique<eng::TextField>(width, 0, "", Assets::BIG_FONT_NAME, size, colour);
    field->setWordWrap(wrap);
    field->setAutoSize(wrap ? eng::AutoSize::Vertical : eng::AutoSize::Both);
    field->setTouchable(false);
    eng::TextField* raw = parent.addChild(std::move(field));
    _allText.push_back(raw);
    return raw;
}

void ReviewScreen::init() {
    _title = text(*this, STAGE_W - 2 * MARGIN, 14, GOLD, false);
    _title->setPosition(MARGIN, TITLE_Y);

    _list = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _list->setPosition(MARGIN, TOP);
    for (size_t i = 0; i < MAX_FACTS_SHOWN; ++i) {
        _questions.push_back(text(*_list, 10, TEXT_SIZE, GOLD, true));
        _lines.push_back(text(*_list, 10, TEXT_SIZE, WHITE, true));
    }
    _empty = text(*_list, 10, 13, WHITE, true);

    // The grid: a header row and column of 1 to 12, then a coloured, marked cell per fact.
    _grid = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _grid->setPosition(GRID_X, TITLE_Y);
    for (int i = 1; i <= GRID; ++i) {
        eng::TextField* across = text(*_grid, CELL, 8, GOLD, false);
        across->setText(std::to_string(i));
        across->setPosition(float(i) * CELL + (CELL - across->width()) / 2, 0);
        eng::TextField* down = text(*_grid, CELL, 8, GOLD, false);
        down->setText(std::to_string(i));
        down->setPosition((CELL - down->width()) / 2, float(i) * CELL + 1);
    }
    for (int row = 1; row <= GRID; ++row) {
        for (int column = 1; column <= GRID; ++column) {
            auto cell = std::make_unique<eng::ColorRect>(CELL - 1, CELL - 1);
            cell->setPosition(float(column) * CELL, float(row) * CELL);
            _cells.push_back(_grid->addChild(std::move(cell)));
            eng::TextField* mark = text(*_grid, CELL, 10, WHITE, false);
            _marks.push_back(mark);
        }
    }
    // The legend, colour and mark together, below the grid.
    float y = float(GRID + 1) * CELL + 4;
    for (Sureness s :
         {Sureness::Missing, Sureness::GettingThere, Sureness::Sure, Sureness::NotAsked}) {
        auto swatch = std::make_unique<eng::ColorRect>(CELL - 1, CELL - 1, colourOf(s));
        swatch->setPosition(0, y);
        _grid->addChild(std::move(swatch));
        eng::TextField* mark = text(*_grid, CELL, 9, WHITE, false);
        mark->setText(learning::markOf(s));
        mark->setPosition((CELL - 1 - mark->width()) / 2, y);
        eng::TextField* words = text(*_grid, 140, 9, WHITE, false);
        words->setText(tr(learning::wordsOf(s)));
        words->setPosition(CELL + 3, y);
        y += CELL + 1;
    }

    _reportLabel = text(*this, STAGE_W - 2 * MARGIN, 9, WHITE, true);
    _reportLabel->setPosition(MARGIN, BUTTONS_Y - 22);

    auto practise = createBigButton(tr("Practise"), BUTTON_W, 28);
    auto report = createBigButton(tr("Report"), BUTTON_W, 28);
    auto back = createBigButton(tr("Back"), BUTTON_W, 28);
    float x = BUTTONS_X;
    for (eng::Button* b : {practise.get(), report.get(), back.get()}) {
        b->setPosition(x, BUTTONS_Y);
        x += BUTTON_W + BUTTON_GAP;
    }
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

void ReviewScreen::show(const std::any& data) {
    // The legible question font, once the game's assets are in.
    if (auto font = PlayEnvironment::instance().questionFont) {
        for (eng::TextField* field : _allText) {
            field->setFont(font);
        }
    }
    _reportLabel->setText("");
    fill();
    ScreenView::show(data);
}

void ReviewScreen::fill() {
    PlayerModel& player = PlayerModel::model();
    const int32_t topicId = player.subGameTypeId();
    SubGame* topic = AppModel::model().getSubgameById(topicId);
    _title->setText(player.displayName() + ": " + tr("what to practise") +
                    (topic != nullptr ? " (" + topic->name() + ")" : ""));
    const float titleRoom = GRID_X - MARGIN - 6;
    if (_title->width() > titleRoom) {
        _title->setScale(titleRoom / std::max(1.0f, _title->boxWidth()));
    } else {
        _title->setScale(1);
    }

    const auto facts = FactsModel::model().factsOf(player.userName(), topicId);
    const bool grid = topicId == SubGameIds::MULTIPLICATION || topicId == SubGameIds::DIVISION;
    _grid->setVisible(grid);
    const float width = (grid ? GRID_X - 6 : STAGE_W) - 2 * MARGIN;

    const auto missed = learning::mostMissed(facts, MAX_FACTS_SHOWN);
    float y = 0;
    for (size_t i = 0; i < MAX_FACTS_SHOWN; ++i) {
        eng::TextField* q = _questions[i];
        eng::TextField* line = _lines[i];
        const bool used = i < missed.size();
        q->setVisible(used);
        line->setVisible(used);
        if (!used) {
            continue;
        }
        const learning::Fact& fact = *missed[i];
        q->setWidth(width);
        line->setWidth(width - 8);
        q->setText(fact.question + "   " + tr("missed") + " " + std::to_string(fact.missed()) +
                   " " + tr("of") + " " + std::to_string(fact.asked));
        line->setText(learning::workedLineOf(fact));
        q->setY(y);
        line->setPosition(8, q->y() + q->height());
        y = line->y() + line->height() + 4;
    }
    _empty->setVisible(missed.empty());
    _empty->setWidth(width);
    _empty->setText(tr(NOTHING_MISSED));
    _practise->setVisible(!missed.empty() || !facts.empty());
    if (grid) {
        fillGrid(facts);
    }
}

void ReviewScreen::fillGrid(const std::vector<const learning::Fact*>& facts) {
    std::vector<Sureness> sure(size_t(GRID * GRID), Sureness::NotAsked);
    for (const learning::Fact* fact : facts) {
        if (auto pair = learning::timesTablePair(*fact)) {
            const learning::Sureness s = learning::surenessOf(*fact);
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
            mark->setPosition(float(column) * CELL + (CELL - 1 - mark->width()) / 2,
                              float(row) * CELL);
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
    return _grid->visible();
}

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

void ReviewScreen::writeReport() {
    FactsModel::model().flush();
    const std::filesystem::path path = factsreport::defaultPath();
    std::string error;
    if (path.empty()) {
        _reportLabel->setText(tr("The report can only be saved beside the players' records."));
    } else if (factsreport::write(factsreport::destination(path), error)) {
        _reportLabel->setText(tr("Report for the teacher saved to") + " " + path.string());
    } else {
        _reportLabel->setText(tr("The report could not be saved:") + " " + error);
    }
}
