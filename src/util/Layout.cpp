/*
 * Computes positions once from the sizes at the time of the call, so a later change of size needs
 * a new call. Where a reference object is given, its coordinates are used as they are, which lines
 * the two up only if they share a parent. The column and row functions walk the list once, moving
 * a cursor and wrapping it when a column or row is full.
 */
#include "util/Layout.h"

#include <algorithm>

void centerToNumberH(eng::DisplayObject& object, float width, float offset) {
    // A width of 100, an object of 40 and an offset of 5 give 30 + 5 = 35. An object wider than
    // the space gets a negative start and sticks out equally on both sides before the offset.
    object.setX((width - object.width()) / 2 + offset);
}

void centerToNumberV(eng::DisplayObject& object, float height, float offset) {
    object.setY((height - object.height()) / 2 + offset);
}

void bottomToNumber(eng::DisplayObject& object, float bottom, float margin) {
    object.setY(bottom - object.height() - margin);
}

void rightToNumber(eng::DisplayObject& object, float right, float margin) {
    object.setX(right - object.width() - margin);
}

void outsideObjectBottom(eng::DisplayObject& object, const eng::DisplayObject& reference,
                         float gap) {
    object.setY(reference.y() + reference.height() + gap);
}

void bottomToObject(eng::DisplayObject& object, const eng::DisplayObject& reference, float margin) {
    object.setY(reference.y() + reference.height() - object.height() - margin);
}

void centerToObject(eng::DisplayObject& object, const eng::DisplayObject& reference,
                    bool horizontally, bool vertically) {
    if (horizontally)
        object.setX(reference.x() + (reference.width() - object.width()) / 2);
    if (vertically)
        object.setY(reference.y() + (reference.height() - object.height()) / 2);
}

void inNColumns(const std::vector<eng::DisplayObject*>& items, float verticalGap,
                float horizontalGap, int columnCount, float columnWidth, bool, const std::string&) {
    const int count = int(items.size());
    const int columns = std::max(1, columnCount);
    // Seven items in three columns give (7 + 2) / 3 = 3, so the columns hold 3, 3 and 1. Null
    // entries count here but take no place below.
    const int perColumn = (count + columns - 1) / columns;  // rounded up
    float left = 0, top = 0, widest = 0;
    int inColumn = 0;
    for (eng::DisplayObject* item : items) {
        if (!item)
            continue;
        item->setPosition(left, top);
        // Not reset for a new column, so a wide item also widens the columns after its own.
        widest = std::max(widest, item->width());
        top += item->height() + verticalGap;
        if (++inColumn == perColumn) {
            inColumn = 0;
            top = 0;
            left += (columnWidth < 0 ? widest : columnWidth) + horizontalGap;
        }
    }
}

void inNRows(const std::vector<eng::DisplayObject*>& items, float horizontalGap, float verticalGap,
             int rowCount, float rowHeight, bool, const std::string&) {
    const int count = int(items.size());
    const int rows = std::max(1, rowCount);
    // Rounding down can make more rows than asked for: 7 items in 3 rows give 2 a row and a fourth
    // row with one item.
    const int perRow = count / rows;  // rounded down; 0 keeps everything in the first row
    float left = 0, top = 0, tallest = 0;
    int inRow = 0;
    for (eng::DisplayObject* item : items) {
        if (!item)
            continue;
        item->setPosition(left, top);
        tallest = std::max(tallest, item->height());
        left += item->width() + horizontalGap;
        // inRow is at least 1 when compared, so a perRow of 0 is not matched and the row does not
        // wrap.
        if (++inRow == perRow) {
            inRow = 0;
            left = 0;
            top += (rowHeight < 0 ? tallest : rowHeight) + verticalGap;
        }
    }
}
