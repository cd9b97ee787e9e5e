/*
 * Shows the class list as a grid of tappable names. init() builds twelve cells once, and redraw()
 * refills these same cells for whichever page is current, so paging makes no new buttons. Each
 * cell holds two buttons carrying the same name, and pressing either hands that name to the
 * screens controller. show() lays out the two lower buttons, then redraws; the page number lives
 * in _page and survives between visits.
 */
#include "views/ui/ClassNamesScreen.h"

#include <algorithm>

#include "engine/display/ColorRect.h"
#include "func/ImageMakers.h"
#include "general/Translator.h"
#include "model/Assets.h"
#include "model/ClassroomModel.h"
#include "util/Layout.h"

namespace {

constexpr float NAME_W = 76;
constexpr float TILE_H = 42;
constexpr float GAP = 5;
// The picture's button is 42 wide (38 + 4) and the name starts at 44 (38 + 6), so a cell is 120
// wide in all.
constexpr float SWATCH = 38;

// Eight colours far apart, and eight pictures of the game that differ in shape, so a name is
// found by its look (ClassList::colourOf, pictureOf).
const eng::Color COLOURS[classroom::ClassList::COLOURS] = {
    {230, 60, 60, 255},  {250, 160, 30, 255}, {245, 225, 50, 255}, {70, 190, 80, 255},
    {50, 170, 230, 255}, {90, 90, 220, 255},  {190, 90, 210, 255}, {240, 130, 180, 255}};
// Both tables are indexed by ClassList's own results, so they need one entry for each value up to
// COLOURS and PICTURES; a shorter list would still compile and leave null names at the end.
const char* const PICTURES[classroom::ClassList::PICTURES] = {
    "crystal_blue0000",  "bomb_a0000",        "rock0000",       "iron0000",
    "bullet_simple0001", "answer_baloon0000", "aim_widget0000", "crystal_yellow0000"};

}  // namespace

void ClassNamesScreen::init() {
    auto* grid = addChild(std::make_unique<eng::DisplayObjectContainer>());
    std::vector<eng::DisplayObject*> cells;
    for (int k = 0; k < PER_PAGE; ++k) {
        auto* cell = grid->addChild(std::make_unique<eng::DisplayObjectContainer>());
        // The picture on its colour, then the name: either picks the name.
        auto face = std::make_unique<DataButton>();
        face->addStyleName("small-yellow-border");
        face->setSize(SWATCH + 4, TILE_H);
        DataButton* faceButton = cell->addChild(std::move(face));
        // 32 by 32, set 5 in from the corner of the 42 by 42 button, which leaves the border
        // showing on all sides.
        auto* swatch = cell->addChild(std::make_unique<eng::ColorRect>(SWATCH - 6, TILE_H - 10));
        swatch->setX(5);
        swatch->setY(5);
        // The swatch and the picture lie over the button; untouchable, they let a tap reach it.
        swatch->setTouchable(false);
        auto* picture = cell->addChild(std::make_unique<eng::DisplayObjectContainer>());
        picture->setTouchable(false);
        auto button = std::make_unique<DataButton>();
        button->addStyleName("small-yellow-border");
        button->addStyleName("bm-big");
        button->setSize(NAME_W, TILE_H);
        button->setX(SWATCH + 6);
        DataButton* raw = cell->addChild(std::move(button));
        for (DataButton* b : {faceButton, raw}) {
            // The name is read from the button at the moment of the press, so redraw() only has to
            // change the data. On a cell without a name the cast gives null and nothing happens.
            b->addTriggeredListener([this, b](eng::Button&) {
                auto* c = screens();
                if (const auto* name = std::any_cast<std::string>(&b->data()); name && c) {
                    c->pickClassName(*name);
                }
            });
        }
        // Entry k of _faces, _tiles and _buttons belongs to the same cell; redraw() relies on
        // this.
        _faces.push_back(faceButton);
        _tiles.push_back({raw, swatch, picture});
        _buttons.push_back(raw);
        cells.push_back(cell);
    }
    inNColumns(cells, GAP, GAP, COLUMNS);
    centerToNumberH(*grid, STAGE_W);
    // Below the title and the settings button.
    grid->setY(52 + headDrop());
    PageControls paging = addPageControls(*grid, GAP, [this](int step) { redraw(step); });
    _left = paging.left;
    _right = paging.right;
    _pageLabel = paging.label;
    _newPlayer = addChild(createBigButton(tr("New player"), 120, 30));
    _cancel = addChild(createBigButton(tr("Cancel"), 120, 30));
    _newPlayer->setY(STAGE_H - 38);
    _cancel->setY(STAGE_H - 38);
    _newPlayer->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->newUser();
        }
    });
    _cancel->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->entryScreen();
        }
    });
}

void ClassNamesScreen::show(const std::any& data) {
    const bool newPlayers = ClassroomModel::model().newPlayersAllowed();
    _newPlayer->setVisible(newPlayers);
    if (newPlayers) {
        // Two buttons of 120 with 10 between them, centred as a pair; hence the step of 130 to the
        // second.
        const float left = (STAGE_W - 2 * 120 - 10) / 2;
        _newPlayer->setX(left);
        _cancel->setX(left + 130);
    } else {
        centerToNumberH(*_cancel, STAGE_W);
    }
    // A change of 0 keeps the page last looked at, unless the list has become too short for it.
    redraw(0);
    ScreenView::show(data);
}

// Moves by the given number of pages and fills the cells from the class list, which is read afresh
// each time; without a list it shows an empty page.
void ClassNamesScreen::redraw(int change) {
    const auto& list = ClassroomModel::model().classList();
    // Stands in for a missing list. It is a named variable so that the reference below stays valid
    // to the end of the method, without copying the names.
    const std::vector<std::string> none;
    const std::vector<std::string>& names = list ? list->names : none;
    const int count = int(names.size());
    // Rounded up: 12 names make 1 page, 13 make (13 + 11) / 12 = 2, and none make 0.
    const int pages = (count + PER_PAGE - 1) / PER_PAGE;
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order.
    _page = std::clamp(_page + change, 0, std::max(pages - 1, 0));
    auto atlas = Assets::model().gameAtlas();
    std::vector<eng::Button*> shown;
    for (int k = 0; k < PER_PAGE; ++k) {
        // The place in the whole list, not on the page, so the second page starts at 12. Colour
        // and picture follow from it, and inserting a name earlier in the list shifts those of the
        // names after it.
        const size_t index = size_t(_page * PER_PAGE + k);
        Tile& tile = _tiles[size_t(k)];
        eng::DisplayObject* cell = tile.button->parent();
        cell->setVisible(index < names.size());
        // Emptied before the check below, or pictures would pile up with each redraw.
        tile.picture->removeChildren();
        if (index >= names.size()) {
            // Drops the name of the page before, so that the hidden buttons carry nothing to pick.
            tile.button->setData({});
            _faces[size_t(k)]->setData({});
            continue;
        }
        tile.button->setLabel(names[index]);
        tile.button->setData(names[index]);
        _faces[size_t(k)]->setData(names[index]);
        tile.swatch->setColor(COLOURS[classroom::ClassList::colourOf(index)]);
        if (atlas) {
            if (auto texture =
                    atlas->getTexture(PICTURES[classroom::ClassList::pictureOf(index)])) {
                auto image = createImage(texture);
                // The longer side becomes 26 (38 - 12), leaving 3 free on either side within the
                // swatch of 32.
                const float room = SWATCH - 12;
                // On top of the resolution set's own scale, to the room of the swatch.
                image->setScale(image->scaleX() * room / std::max(image->width(), image->height()));
                // Uses the size after scaling: an image of 26 by 13 lands at x = 5 + 3 and y = 5 +
                // 9.5.
                image->setX(tile.swatch->x() + (tile.swatch->width() - image->width()) / 2);
                image->setY(tile.swatch->y() + (tile.swatch->height() - image->height()) / 2);
                tile.picture->addChild(std::move(image));
            }
        }
        shown.push_back(tile.button);
    }
    fitLabels(shown);
    _pageLabel->setText(count > PER_PAGE ? std::to_string(_page + 1) + " / " + std::to_string(pages)
                                         : "");
    centerToNumberH(*_pageLabel, STAGE_W);
    _left->setVisible(_page > 0);
    // With no names this compares 0 with -1, so both arrows stay hidden.
    _right->setVisible(_page < pages - 1);
}
