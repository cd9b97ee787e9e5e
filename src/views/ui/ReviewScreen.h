#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/display/ColorRect.h"
#include "engine/display/TextField.h"
#include "learning/Fact.h"
#include "views/ui/ScreenView.h"

// What the current player keeps missing in the current saved game's topic: the facts missed
// most, each with its worked line, and for the times tables a 12 × 12 grid of how sure the
// pupil is of each fact, told by colour and by a mark in the cell. "Practise" plays a mission
// that favours those facts, "Report" writes every player's facts as CSV for the teacher (the
// screen says where), "Back" returns to the screen the review was opened from.
class ReviewScreen : public ScreenView {
  public:
    static constexpr size_t MAX_FACTS_SHOWN = 5;
    static constexpr int GRID = 12;
    static constexpr float CELL = 14;
    // The list's text: its digits 8 units tall (16 px at 850 x 640).
    static constexpr float TEXT_SIZE = 18;
    // The grid's numbers 1 to 12 and its marks.
    static constexpr float LABEL_SIZE = 13;
    static constexpr float MARK_SIZE = 13;
    static constexpr const char* NOTHING_MISSED =
        "Nothing missed yet. Play a mission, then come back here.";

    void init() override;
    void show(const std::any& data = {}) override;

    // The grid's mark and colour of cell (row, column), both 1 to 12.
    const eng::TextField& cellMark(int row, int column) const;
    const eng::ColorRect& cellColour(int row, int column) const;
    bool gridShown() const;
    // The listed facts' question and worked-line texts, in order.
    std::vector<std::string> listedQuestions() const;
    std::vector<std::string> listedLines() const;
    const eng::TextField& title() const { return *_title; }
    const eng::TextField& gridTitle() const { return *_gridTitle; }
    const eng::TextField& gridCorner() const { return *_corner; }
    // The grid's row (down) and column (across) numbers, 1 to 12.
    const eng::TextField& rowLabel(int row) const { return *_rowLabels[size_t(row - 1)]; }
    const eng::TextField& columnLabel(int column) const {
        return *_columnLabels[size_t(column - 1)];
    }
    // The plate behind the list of facts.
    const eng::DisplayObject& listPlate() const { return *_listPlate; }
    const eng::TextField& reportLabel() const { return *_reportLabel; }
    eng::Button& practiseButton() const { return *_practise; }
    eng::Button& reportButton() const { return *_report; }
    eng::Button& backButton() const { return *_back; }

    static eng::Color colourOf(learning::Sureness sureness);
    // The mark's colour on a cell of that colour (at least 4.5 : 1 against it).
    static eng::Color markColourOf(learning::Sureness sureness);

  private:
    eng::TextField* text(eng::DisplayObjectContainer& parent, float width, float size,
                         eng::Color colour, bool wrap);
    // A dark plate with the gold edge of the game's panels; its size is set later.
    eng::DisplayObjectContainer* plate(eng::DisplayObjectContainer& parent);
    static void sizePlate(eng::DisplayObjectContainer& plate, float width, float height);
    void fill();
    void placeReport();
    // Shows the message of the report, in which path appears: a long folder (a network home)
    // loses its leading folders ("...") until the line fits between the list and the buttons.
    void showReport(const std::string& message, const std::string& path);
    void fillGrid(const std::vector<const learning::Fact*>& facts);
    void writeReport();

    eng::TextField* _title = nullptr;
    eng::DisplayObjectContainer* _listPlate = nullptr;
    eng::DisplayObjectContainer* _list = nullptr;
    std::vector<eng::TextField*> _questions;
    std::vector<eng::TextField*> _lines;
    eng::TextField* _empty = nullptr;
    eng::DisplayObjectContainer* _grid = nullptr;
    eng::DisplayObjectContainer* _gridPlate = nullptr;
    eng::TextField* _gridTitle = nullptr;
    eng::TextField* _corner = nullptr;
    std::vector<eng::TextField*> _rowLabels;
    std::vector<eng::TextField*> _columnLabels;
    std::vector<eng::ColorRect*> _cells;
    std::vector<eng::TextField*> _marks;
    std::vector<std::pair<eng::TextField*, std::pair<float, float>>> _legendMarks;
    std::vector<eng::TextField*> _allText;  // their font is set once the assets are in
    eng::DisplayObjectContainer* _reportPlate = nullptr;
    eng::TextField* _reportLabel = nullptr;
    eng::Button* _practise = nullptr;
    eng::Button* _report = nullptr;
    eng::Button* _back = nullptr;
};
