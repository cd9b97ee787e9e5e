#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/TextField.h"
#include "engine/geom/Geom.h"
#include "engine/platform/TimerQueue.h"
#include "game/CollisionObject.h"
#include "game/IAnimatableElement.h"
#include "subgameslogic/ValueData.h"

// One cell of the wall: a crystal with a value, a rock, an iron block or a bomb. Items are
// pooled by the field and given a new kind, cell and value on each use.
class Item : public CollisionObject, public IAnimatableElement {
  public:
    static constexpr int32_t RADIUS = 20;
    static constexpr int32_t IRON = -2;
    static constexpr int32_t ROCK = -1;
    static constexpr int32_t BOMB_A = 100;
    static constexpr int32_t BOMB_B = 200;
    static constexpr int32_t BOMB_C = 300;
    static constexpr float FALL_END_Y = 450;
    static constexpr double HIGHLIGHT_MS = 3000;

    Item();
    ~Item() override;

    // Row and column of a cell id in the staggered grid of rows of 8 and 7.
    static int32_t rowOf(int32_t posId);
    static int32_t colOf(int32_t posId);
    // Where the item of a cell sits in the wall's container.
    static eng::Point cellPosition(int32_t row, int32_t col);

    // How many items were ever made (pools are proven with it).
    static int itemsMade();

    int32_t kind() const { return _kind; }
    void setKind(int32_t kind);
    // The value of a crystal; none for every other kind.
    const ValueData* value() const { return hasValidValue() ? _value : nullptr; }
    void setValue(const ValueData* value);

    int32_t posId() const { return _posId; }
    void setPosId(int32_t id) { _posId = id; }
    int32_t row() const { return _row; }
    void setRow(int32_t row) { _row = row; }
    int32_t col() const { return _col; }
    void setCol(int32_t col) { _col = col; }
    const std::string& explodeAnimName() const { return _explodeAnimName; }
    bool canDrop() const { return _canDrop; }
    bool canExplode() const { return _canExplode; }
    bool toRemove() const { return _toRemove; }
    bool isBomb() const { return _kind >= BOMB_A; }
    bool isDropping() const { return _dropping; }
    bool hasValidValue() const { return _kind >= 1 && _kind <= 99; }

    // Before a pooled item is used again.
    void reset();

    // colour 1 red, 2 green; autoHide hides both frames 3000 ms later.
    void highlight(bool on = true, bool autoHide = false, int colour = 1);
    bool redShown() const { return _hlR != nullptr && _hlR->visible(); }
    bool greenShown() const { return _hlG != nullptr && _hlG->visible(); }
    const eng::TextField* label() const { return _label; }

    // Upper left, upper right, left, right, lower left, lower right; -1 where the grid has none.
    std::array<int32_t, 6> getNeighbourIds() const;

    // The cells a bomb blasts, without repeats (empty for other kinds); see the field.
    void getSpecialPatterIds(int32_t pairs, int32_t offset, std::vector<int32_t>& out) const;
    std::vector<int32_t> getSpecialPatterIds(int32_t pairs, int32_t offset = 0) const;
    // How many row pairs (a wide row and a narrow one) a table of that many cells spans.
    static int32_t rowPairsOf(size_t cells);
    // The most cells a bomb's pattern over that many row pairs names: three a pair (a column
    // bomb's), then its own cell and its six neighbours.
    static size_t mostPatternIds(int32_t pairs);
    // The items that this bomb destroys in the table of cells (ids: a work list of the
    // caller's, refilled).
    void getSpecials(const std::vector<Item*>& items, std::vector<int32_t>& ids,
                     std::vector<Item*>& out) const;
    // Makes the texture and hit mask of every kind's picture, at the size items show them: a
    // crystal turned into a bomb in play then builds nothing.
    static void preparePictures();

    void drop();
    const eng::Point& speed() const { return _speed; }
    void forwardAnimation() override;
    bool isAnimationCompleted() override { return !_dropping; }
    void resetAnimation() override {}

  private:
    static const char* pictureName(int32_t kind);
    void buildDisplay();
    void placeLabel();
    void cancelAutoHide();

    int32_t _kind = 0;
    int32_t _posId = 0;
    int32_t _row = 0;
    int32_t _col = 0;
    const ValueData* _value = nullptr;
    eng::Image* _hlR = nullptr;
    eng::Image* _hlG = nullptr;
    eng::TextField* _label = nullptr;
    std::string _explodeAnimName;
    bool _canDrop = true;
    bool _canExplode = true;
    bool _dropping = false;
    bool _toRemove = false;
    eng::TimerId _autoHideTimeout = 0;
    eng::Point _speed;
};
