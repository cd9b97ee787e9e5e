/*
 * Tests single wall cells and the pickaxe with no game running round them. Each test gets its own
 * PlayWorld, whose drawn art and block font fix the sizes behind the expected numbers. Items and
 * bullets are put on the world's stage, which owns them, and the tests keep references. Time
 * passes only when a test steps the host or advances an animation by hand, so frame counts are
 * exact.
 */
#include "game/Item.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <vector>

#include "game/Bullet.h"
#include "src/game/PlayTestSupport.h"

namespace {

class ItemTest : public ::testing::Test {
  protected:
    playtest::PlayWorld world;

    // Derives row, column and position from the cell id alone, so a test cannot place an item
    // where its id does not belong. The stage takes ownership, and the reference stays good while
    // the item is its child. Items from earlier calls stay on the stage, even when they share a
    // cell.
    Item& placed(int32_t kind, int32_t posId) {
        auto item = std::make_unique<Item>();
        item->setKind(kind);
        item->setPosId(posId);
        item->setRow(Item::rowOf(posId));
        item->setCol(Item::colOf(posId));
        const eng::Point p = Item::cellPosition(item->row(), item->col());
        item->setPosition(p.x, p.y);
        return *world.host.stage().addChild(std::move(item));
    }
};

}  // namespace

TEST_F(ItemTest, CellsMapToRowsColumnsAndPositions) {
    struct Case {
        int32_t id, row, col;
        float x, y;
    };
    // Rows alternate between eight and seven cells, so two rows take 15 ids. Id 239 is 15 * 15 +
    // 14: 30 full rows, then 14 - 8 = 6 in the odd row 31. Columns are 40 apart and rows 20, and
    // odd rows start 20 further right: x = 40 + 6 * 40 = 280, y = 10 + 31 * 20 = 630.
    const std::vector<Case> cases = {
        {0, 0, 0, 20, 10},  {7, 0, 7, 300, 10},  {8, 1, 0, 40, 30},  {14, 1, 6, 280, 30},
        {15, 2, 0, 20, 50}, {22, 2, 7, 300, 50}, {23, 3, 0, 40, 70}, {239, 31, 6, 280, 630}};
    for (const Case& c : cases) {
        EXPECT_EQ(Item::rowOf(c.id), c.row) << c.id;
        EXPECT_EQ(Item::colOf(c.id), c.col) << c.id;
        const eng::Point p = Item::cellPosition(c.row, c.col);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.id;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.id;
    }
}

TEST_F(ItemTest, NeighboursFollowTheStaggeredGrid) {
    struct Case {
        int32_t id;
        // The order is upper left, upper right, left, right, lower left, lower right, with -1
        // where the wall ends. Cell 8 starts an odd row, so it has no left neighbour but still has
        // both upper ones, 0 and 1.
        std::array<int32_t, 6> neighbours;
    };
    const std::vector<Case> cases = {
        {0, {-1, -1, -1, 1, -1, 8}},  {7, {-1, -1, 6, -1, 14, -1}},  {8, {0, 1, -1, 9, 15, 16}},
        {14, {6, 7, 13, -1, 21, 22}}, {15, {-1, 8, -1, 16, -1, 23}}, {22, {14, -1, 21, -1, 29, -1}},
        {3, {-1, -1, 2, 4, 10, 11}},
    };
    for (const Case& c : cases) {
        Item& item = placed(1, c.id);
        EXPECT_EQ(item.getNeighbourIds(), c.neighbours) << "cell " << c.id;
    }
}

TEST_F(ItemTest, BombsBlastTheirPatterns) {
    struct Case {
        int32_t kind, id, pairs, offset;
        std::vector<int32_t> cells;
    };
    // The lists are compared in order, not as sets. BOMB_B and BOMB_A at cell 9 both reach the
    // cell and its six neighbours but list them differently. BOMB_C takes its whole row, then the
    // four diagonal neighbours. An offset of 60 is four double rows, so cell 68 acts as cell 8 and
    // the stagger still fits. Kinds that are not bombs give an empty list.
    const std::vector<Case> cases = {
        {Item::BOMB_B, 0, 1, 0, {0, 8, 1}},
        {Item::BOMB_B, 9, 1, 0, {1, 9, 2, 8, 10, 16, 17}},
        {Item::BOMB_C, 10, 1, 0, {8, 9, 10, 11, 12, 13, 14, 2, 3, 17, 18}},
        {Item::BOMB_A, 9, 5, 0, {9, 1, 2, 8, 10, 16, 17}},
        {Item::BOMB_A, 68, 5, 60, {8, 0, 1, 9, 15, 16}},  // counted from the first visible cell
        {Item::BOMB_B, 3, 2, 0, {3, 11, 10, 18, 26, 25, 2, 4}},
        {1, 9, 5, 0, {}},
        {Item::ROCK, 9, 5, 0, {}},
    };
    for (const Case& c : cases) {
        Item& item = placed(c.kind, c.id);
        EXPECT_EQ(item.getSpecialPatterIds(c.pairs, c.offset), c.cells)
            << "kind " << c.kind << " cell " << c.id;
    }
}

TEST_F(ItemTest, AValueLabelsInkIsScaledDownToItsCrystalsFaceAndCentred) {
    Item& item = placed(1, 0);
    // At size 14 the test font's glyphs are 14 units of ink tall (scaled to the face's 13)
    // and "WWWWWW" is over 80 units wide (scaled to its 31); no value is ever enlarged.
    struct Case {
        const char* text;
        bool byWidth;
    };
    for (const Case& c : {Case{"WWWWWW", true}, Case{"7", false}}) {
        ValueData value;
        value.display = c.text;
        item.setValue(&value);
        const eng::TextField& label = *item.label();
        // The ink box starts inside out, so the first glyph sets all four sides.
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (const auto& g : label.glyphs()) {
            l = std::min(l, g.local.x);
            t = std::min(t, g.local.y);
            r = std::max(r, g.local.right());
            b = std::max(b, g.local.bottom());
        }
        const float s = label.scaleX();
        // The tighter of the two limits decides, and 1 caps it. "7" is limited by height, 13 / 14
        // or about 0.93; "WWWWWW" is 80.5 wide, so its scale is 31 / 80.5 or about 0.39.
        EXPECT_FLOAT_EQ(s, std::min({1.0f, 31 / (r - l), 13 / (b - t)})) << c.text;
        EXPECT_LE(s, 1.0f) << c.text;
        EXPECT_NEAR((c.byWidth ? r - l : b - t) * s, c.byWidth ? 31 : 13, 1e-3f) << c.text;
        EXPECT_LE((r - l) * s, 31 + 1e-3f) << c.text;
        EXPECT_LE((b - t) * s, 13 + 1e-3f) << c.text;
        // Glyph boxes are in the label's unscaled units, so their middle is scaled before the
        // label's position is added. It is the ink that must be centred on the item, not the text
        // field's own box.
        EXPECT_NEAR(label.x() + (l + r) / 2 * s, 0, 1e-4) << c.text;
        EXPECT_NEAR(label.y() + (t + b) / 2 * s, 0, 1e-4) << c.text;
        EXPECT_TRUE(label.visible());
        EXPECT_EQ(item.value(), &value);
    }
    // The item hands back the very address it was given, so this value has to outlive the checks
    // below. Kinds without a value only hide it: turning the item back into a crystal brings the
    // same pointer out again.
    ValueData last;
    item.setValue(&last);
    for (int32_t kind : {Item::ROCK, Item::IRON, Item::BOMB_A, Item::BOMB_C}) {
        item.setKind(kind);
        EXPECT_EQ(item.value(), nullptr) << kind;
        EXPECT_FALSE(item.label()->visible()) << kind;
    }
    item.setKind(3);
    EXPECT_EQ(item.value(), &last);
}

TEST_F(ItemTest, HighlightsHideThemselvesAfterThreeSeconds) {
    Item& item = placed(2, 0);
    item.highlight(true, true, 2);
    EXPECT_TRUE(item.greenShown());
    EXPECT_FALSE(item.redShown());
    world.host.step(179);  // 2983 ms
    EXPECT_TRUE(item.greenShown());
    // Now 181 frames or about 3017 ms have passed, just over the three seconds.
    world.host.step(2);
    EXPECT_FALSE(item.greenShown());

    item.highlight(true, true);  // red
    EXPECT_TRUE(item.redShown());
    world.host.step(60);
    item.highlight(false);
    EXPECT_FALSE(item.redShown());
    item.highlight(true, false, 2);  // the earlier hide was cancelled
    // The red highlight had run 60 frames of its 180, so a hide left pending would strike 120
    // frames into these 300. The second argument is false here, and the highlight stays on.
    world.host.step(300);
    EXPECT_TRUE(item.greenShown());
}

TEST_F(ItemTest, KindsSetPictureMaskAndFlags) {
    Item& item = placed(Item::IRON, 0);
    EXPECT_FALSE(item.canDrop());
    EXPECT_FALSE(item.canExplode());
    EXPECT_EQ(item.textureName(), "iron0000");
    EXPECT_EQ(item.bitmapData().width(), 40);
    EXPECT_EQ(item.bitmapData().height(), 20);
    item.setKind(5);
    EXPECT_TRUE(item.canDrop());
    EXPECT_EQ(item.explodeAnimName(), "broken_crystal_red");
    EXPECT_TRUE(item.hasValidValue());
    item.setKind(Item::BOMB_B);
    EXPECT_TRUE(item.isBomb());
    EXPECT_EQ(item.textureName(), "bomb_b0000");
    EXPECT_EQ(item.explodeAnimName(), "");
    // The bounding box is the highlight frames' 42 x 22.
    const eng::Rect box = item.getBounds(item.parent());
    EXPECT_FLOAT_EQ(box.width, 42);
    EXPECT_FLOAT_EQ(box.height, 22);
}

TEST_F(ItemTest, PixelAndBoxContact) {
    Item& a = placed(1, 0);  // centred at (20, 10)
    Bullet& bullet = *world.host.stage().addChild(std::make_unique<Bullet>());
    bullet.init();
    bullet.reset();
    EXPECT_EQ(bullet.radius(), 6);
    struct Case {
        float x, y;
        bool pixels, boxes;
    };
    // The item's box spans x -1 to 41 and y -1 to 21, and the pickaxe's reaches 8 from its centre.
    // At y 28 its top is at 20 and overlaps; at y 29 it is at 21 and only touches, which does not
    // count.
    const std::vector<Case> cases = {
        {20, 10, true, true},    // on the centre
        {20, 28, false, true},   // the boxes overlap (the frame reaches y 21), the pictures not
        {20, 29, false, false},  // the boxes only touch
        {-9, 10, false, false},  // the frame's left edge at -1 meets the pickaxe's right edge
        {-8, 10, false, true},
        {0, 0, false, true},  // inside the frame box, beside the crystal's corner
    };
    for (const Case& c : cases) {
        bullet.setPosition(c.x, c.y);
        EXPECT_EQ(a.testCollision(bullet), c.pixels) << c.x << "," << c.y;
        EXPECT_EQ(a.testBoundsCollision(bullet), c.boxes) << c.x << "," << c.y;
    }
}

TEST_F(ItemTest, ThePickaxeFliesAtSixUnitsASubStepAndBounces) {
    Bullet& bullet = *world.host.stage().addChild(std::make_unique<Bullet>());
    bullet.reset();
    EXPECT_FALSE(bullet.move());
    bullet.setSpeed({0, -20});
    EXPECT_FLOAT_EQ(bullet.speed().x, 0);
    EXPECT_FLOAT_EQ(bullet.speed().y, -6);
    // Only the direction of the given speed is kept: (3, -4) has length 5 and is stretched to 6,
    // giving (3.6, -4.8). The bounce then turns x round and leaves y alone.
    bullet.setSpeed({3, -4});
    EXPECT_FLOAT_EQ(bullet.speed().x, 3.6f);
    EXPECT_FLOAT_EQ(bullet.speed().y, -4.8f);
    bullet.bounceInWall();
    EXPECT_FLOAT_EQ(bullet.speed().x, -3.6f);
    EXPECT_FLOAT_EQ(bullet.speed().y, -4.8f);
    EXPECT_TRUE(bullet.move());
    EXPECT_TRUE(bullet.flightShown());

    // A miss shows four frames and plays the hit sound.
    bullet.setAnimationSuccess(0);
    EXPECT_EQ(world.sounds.back(), PlayEnvironment::Sound::HIT);
    bullet.resetAnimation();
    int frames = 0;
    while (!bullet.isAnimationCompleted()) {
        bullet.forwardAnimation();
        ++frames;
    }
    // The first of the four frames already shows after the reset, so three advances reach the end.
    EXPECT_EQ(frames, 3);
    EXPECT_FALSE(bullet.missShown());
    bullet.setAnimationSuccess(1);
    EXPECT_TRUE(bullet.isAnimationCompleted());
    EXPECT_FALSE(bullet.flightShown());
}

TEST_F(ItemTest, AFallingItemLeapsThenDropsOutOfSight) {
    std::vector<double> draws = {0.7, 0.5};
    size_t next = 0;
    // The draws repeat in turn, so the index stays in range however many are taken. The source
    // refers to locals of this test and has to be taken out again before they go, as the last line
    // does.
    eng::setEffectSource([&] { return draws[next++ % draws.size()]; });
    // The drift is an effect: the state stream (walls, questions) is not drawn from.
    int stateDraws = 0;
    eng::setUniformSource([&] {
        ++stateDraws;
        return 0.5;
    });
    Item& item = placed(4, 3);
    item.drop();
    EXPECT_EQ(stateDraws, 0);
    eng::setUniformSource({});
    EXPECT_TRUE(item.toRemove());
    EXPECT_FLOAT_EQ(item.speed().x, 10);
    EXPECT_FLOAT_EQ(item.speed().y, -25);
    EXPECT_FALSE(item.isAnimationCompleted());
    const float startX = item.x();
    int frames = 0;
    // The cap of 100 ends the loop even if the item never gets out of sight.
    while (!item.isAnimationCompleted() && frames < 100) {
        item.forwardAnimation();
        ++frames;
    }
    EXPECT_GT(item.y(), 450);
    EXPECT_FLOAT_EQ(item.x(), startX + 10 * float(frames));
    EXPECT_EQ(frames, 20);

    // Iron cannot drop, so the call leaves it in place with no animation to wait for.
    Item& iron = placed(Item::IRON, 4);
    iron.drop();
    EXPECT_FALSE(iron.toRemove());
    EXPECT_TRUE(iron.isAnimationCompleted());
    eng::setEffectSource({});
}
