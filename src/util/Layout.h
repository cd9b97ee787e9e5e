#pragma once

#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

// Placing display objects relative to numbers or to other objects. Each function sets only the
// coordinates it names; sizes are the objects' sizes in their parents' space.

void centerToNumberH(eng::DisplayObject& object, float width, float offset = 0);
void centerToNumberV(eng::DisplayObject& object, float height, float offset = 0);
void bottomToNumber(eng::DisplayObject& object, float bottom, float margin = 0);
void rightToNumber(eng::DisplayObject& object, float right, float margin = 0);
// Just below the reference.
void outsideObjectBottom(eng::DisplayObject& object, const eng::DisplayObject& reference,
                         float gap = 0);
// Bottom edges aligned, inside the reference.
void bottomToObject(eng::DisplayObject& object, const eng::DisplayObject& reference,
                    float margin = 0);
void centerToObject(eng::DisplayObject& object, const eng::DisplayObject& reference,
                    bool horizontally = true, bool vertically = true);

// Columns from (0, 0), filled top to bottom: ceil(count / columnCount) items a column, each
// column's left edge the previous one's plus the column width plus the horizontal gap. A
// negative column width means the widest item met so far. `equalColumns` and `alignment` are
// accepted for the callers' sake and change nothing.
void inNColumns(const std::vector<eng::DisplayObject*>& items, float verticalGap = 0,
                float horizontalGap = 0, int columnCount = 1, float columnWidth = -1,
                bool equalColumns = false, const std::string& alignment = "left");
// Rows from (0, 0), filled left to right: floor(count / rowCount) items a row (with fewer items
// than rows, all stay in the first row), each row's top the previous one's plus the row height
// plus the vertical gap. A negative row height means the tallest item met so far.
void inNRows(const std::vector<eng::DisplayObject*>& items, float horizontalGap = 0,
             float verticalGap = 0, int rowCount = 1, float rowHeight = -1, bool equalRows = false,
             const std::string& alignment = "top");

// The same for lists of a derived type (buttons, tiles).
template <class T>
std::vector<eng::DisplayObject*> asDisplayObjects(const std::vector<T*>& items) {
    return std::vector<eng::DisplayObject*>(items.begin(), items.end());
}
