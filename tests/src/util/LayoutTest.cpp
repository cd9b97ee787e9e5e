/*
 * Places plain rectangles with the layout helpers and compares the x and y they end up with. Equal
 * rectangles are added to a holder shared within one test, and the pointers to them are handed to
 * the number, object, column or row helpers. The first test runs many calls on one object in
 * sequence, so each expectation reads the axis that the call just before it has set.
 */
#include "util/Layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/DisplayObjectContainer.h"

namespace {

class LayoutTest : public ::testing::Test {
  protected:
    // The holder takes over each rectangle, so the returned pointers do not own anything and serve
    // only while the items are still its children.
    std::vector<eng::DisplayObject*> make(int n, float w, float h) {
        std::vector<eng::DisplayObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(holder.addChild(std::make_unique<eng::ColorRect>(w, h)));
        return out;
    }
    eng::Sprite holder;
};

TEST_F(LayoutTest, NumberAndObjectRelativePlacement) {
    auto items = make(2, 40, 20);
    eng::DisplayObject& o = *items[0];
    eng::DisplayObject& ref = *items[1];
    ref.setPosition(100, 50);
    ref.setWidth(80);
    ref.setHeight(60);
    o.setPosition(-1, -1);

    // Centring takes half the free space: (425 - 40) / 2 = 192.5. The vertical call adds its
    // offset, (320 - 20) / 2 + 5 = 155, while the bottom and right calls subtract theirs: 320 - 20
    // - 10 = 290 and 425 - 40 - 15 = 370.
    centerToNumberH(o, 425);
    EXPECT_FLOAT_EQ(o.x(), 192.5f);
    EXPECT_FLOAT_EQ(o.y(), -1);  // only the named coordinate changes
    centerToNumberV(o, 320, 5);
    EXPECT_FLOAT_EQ(o.y(), 155);
    bottomToNumber(o, 320, 10);
    EXPECT_FLOAT_EQ(o.y(), 290);
    rightToNumber(o, 425, 15);
    EXPECT_FLOAT_EQ(o.x(), 370);
    // Outside puts the object's top below the reference, 50 + 60 + 2 = 112; the next call aligns
    // the bottoms inside it, 50 + 60 - 20 - 10 = 80.
    outsideObjectBottom(o, ref, 2);
    EXPECT_FLOAT_EQ(o.y(), 112);
    bottomToObject(o, ref, 10);
    EXPECT_FLOAT_EQ(o.y(), 80);
    o.setPosition(0, 0);
    centerToObject(o, ref, true, false);
    EXPECT_FLOAT_EQ(o.x(), 120);
    EXPECT_FLOAT_EQ(o.y(), 0);
    centerToObject(o, ref);
    EXPECT_FLOAT_EQ(o.y(), 70);
}

TEST_F(LayoutTest, ThirteenButtonsInTwoColumnsAreSevenAndSix) {
    auto items = make(13, 200, 30);
    // The odd item goes to the first column, and the second column starts at 200 + 2 = 202.
    inNColumns(items, 2, 2, 2);
    for (int i = 0; i < 13; ++i) {
        bool first = i < 7;
        EXPECT_FLOAT_EQ(items[i]->x(), first ? 0 : 202) << i;
        EXPECT_FLOAT_EQ(items[i]->y(), float(first ? i : i - 7) * 32) << i;
    }
}

TEST_F(LayoutTest, ColumnWidthIsGivenOrTheWidestMetSoFar) {
    // Three in three columns: side by side.
    auto three = make(3, 50, 10);
    inNColumns(three, 0, 5, 3);
    EXPECT_FLOAT_EQ(three[1]->x(), 55);
    EXPECT_FLOAT_EQ(three[2]->x(), 110);
    EXPECT_FLOAT_EQ(three[2]->y(), 0);
    // The widest item so far, not reset per column; a given width wins.
    three[0]->setWidth(90);
    inNColumns(three, 0, 5, 3);
    EXPECT_FLOAT_EQ(three[1]->x(), 95);
    EXPECT_FLOAT_EQ(three[2]->x(), 190);
    inNColumns(three, 0, 5, 3, 20);
    EXPECT_FLOAT_EQ(three[2]->x(), 50);
}

TEST_F(LayoutTest, TenTilesInTwoRowsAreTwoRowsOfFive) {
    auto tiles = make(10, 70, 100);
    inNRows(tiles, 2, 2, 2);
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->x(), float(i % 5) * 72) << i;
        EXPECT_FLOAT_EQ(tiles[i]->y(), i < 5 ? 0 : 102) << i;
    }
}

TEST_F(LayoutTest, RowsRoundDownAndFewerItemsThanRowsStayInTheFirstRow) {
    auto seven = make(7, 10, 10);
    inNRows(seven, 0, 0, 2);  // 3 a row: 3, 3, then one more row of 1
    EXPECT_FLOAT_EQ(seven[3]->y(), 10);
    EXPECT_FLOAT_EQ(seven[6]->y(), 20);
    EXPECT_FLOAT_EQ(seven[6]->x(), 0);
    holder.removeChildren();
    auto two = make(2, 10, 10);
    // Two items over three rows divide to 0 a row, yet the second still goes beside the first, at
    // 10 + 1 = 11.
    inNRows(two, 1, 1, 3);
    EXPECT_FLOAT_EQ(two[1]->x(), 11);
    EXPECT_FLOAT_EQ(two[1]->y(), 0);
    inNRows(two, 1, 1, 0);  // no rows asked: one row
    EXPECT_FLOAT_EQ(two[1]->y(), 0);
    inNRows({}, 1, 1, 2);  // nothing to place
}

}  // namespace
