/*
 * Checks the display tree: mapping points between spaces, measuring bounds, ordering and owning
 * children, and telling when the stage needs drawing again. Points pass through each node's pivot,
 * scale, rotation and position on the way up, and through the inverse on the way down. Containers
 * own their children and return that ownership on removal, while the tests keep plain pointers.
 * The stage tests share one pattern: render to clear the flag, make a change, then ask
 * needsRender.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/display/ColorRect.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

using namespace eng;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// One node's settings with a local point and where it should land in the parent's space. The test
// adds the parent's own offset. The name also becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores.
struct TransformCase {
    const char* name;
    float x, y, sx, sy, rot, px, py;
    Point local, global;
};

class Transforms : public ::testing::TestWithParam<TransformCase> {};

TEST_P(Transforms, MapLocalToGlobalAndBack) {
    const TransformCase& c = GetParam();
    Sprite root;
    // An offset on the parent shows that the mapping covers ancestors and not just the node
    // itself.
    root.setPosition(100, 50);
    auto* node = root.addChild(std::make_unique<ColorRect>(10, 10));
    node->setPosition(c.x, c.y);
    node->setScaleX(c.sx);
    node->setScaleY(c.sy);
    node->setRotation(c.rot);
    node->setPivot(c.px, c.py);
    Point g = node->localToGlobal(c.local);
    // Compared with a tolerance because sine and cosine of a float pi are not exact.
    EXPECT_NEAR(g.x, c.global.x + 100, 1e-4) << c.name;
    EXPECT_NEAR(g.y, c.global.y + 50, 1e-4) << c.name;
    // The way back needs an invertible matrix, which holds here because no case has a zero scale.
    Point back = node->globalToLocal(g);
    EXPECT_NEAR(back.x, c.local.x, 1e-4) << c.name;
    EXPECT_NEAR(back.y, c.local.y, 1e-4) << c.name;
}

// In the "all" case the point (0, 0) less the pivot is (-5, -5), doubled (-10, -10), turned half a
// circle (10, 10), and moved by (20, 30) ends at (30, 40). The "pivot" case shows that the pivot
// point itself lands on the node's position.
INSTANTIATE_TEST_SUITE_P(
    DisplayObject, Transforms,
    ::testing::Values(TransformCase{"identity", 0, 0, 1, 1, 0, 0, 0, {3, 4}, {3, 4}},
                      TransformCase{"translate", 5, 7, 1, 1, 0, 0, 0, {3, 4}, {8, 11}},
                      TransformCase{"scale", 0, 0, 2, 3, 0, 0, 0, {3, 4}, {6, 12}},
                      TransformCase{"rotate90", 0, 0, 1, 1, kPi / 2, 0, 0, {3, 4}, {-4, 3}},
                      TransformCase{"pivot", 10, 10, 1, 1, 0, 5, 5, {5, 5}, {10, 10}},
                      // Pivot at the centre of a 10x10 box, turned half a circle, doubled.
                      TransformCase{"all", 20, 30, 2, 2, kPi, 5, 5, {0, 0}, {30, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DisplayObject, TransformationMatrixBetweenSiblingsAndAncestors) {
    Sprite root;
    auto* a = root.addChild(std::make_unique<Sprite>());
    a->setPosition(10, 0);
    a->setScale(2);
    auto* b = root.addChild(std::make_unique<Sprite>());
    b->setPosition(0, 20);
    auto* leaf = a->addChild(std::make_unique<ColorRect>(1, 1));
    leaf->setPosition(1, 1);

    // The leaf's origin is (12, 2) in root's space, and taking off b's position (0, 20) gives (12,
    // -18).
    Point inB = leaf->getTransformationMatrix(b).transform({0, 0});
    EXPECT_FLOAT_EQ(inB.x, 12);   // 10 + 2 * 1
    EXPECT_FLOAT_EQ(inB.y, -18);  // 2 * 1 - 20
    // (1, 0) is (2, 1) in a's space; doubled and moved by 10 it becomes (14, 2).
    Point inRoot = leaf->getTransformationMatrix(&root).transform({1, 0});
    EXPECT_FLOAT_EQ(inRoot.x, 14);
    EXPECT_FLOAT_EQ(inRoot.y, 2);
    Point self = leaf->getTransformationMatrix(leaf).transform({3, 3});
    EXPECT_FLOAT_EQ(self.x, 3);
}

TEST(DisplayObject, BoundsIncludeHiddenChildrenInAnySpace) {
    Sprite root;
    auto* item = root.addChild(std::make_unique<Sprite>());
    item->setPosition(100, 100);
    // A 42x22 highlight frame (hidden) around a 40x20 picture, both centred on the item.
    auto* frame = item->addChild(std::make_unique<ColorRect>(42, 22));
    frame->setPosition(-21, -11);
    frame->setVisible(false);
    auto* picture = item->addChild(std::make_unique<ColorRect>(40, 20));
    picture->setPosition(-20, -10);

    // The hidden frame decides this box: the visible picture alone would give 40 x 20.
    EXPECT_EQ(item->getBounds(item), (Rect{-21, -11, 42, 22}));
    EXPECT_EQ(item->getBounds(&root), (Rect{79, 89, 42, 22}));
    EXPECT_EQ(picture->getBounds(item), (Rect{-20, -10, 40, 20}));
    EXPECT_FLOAT_EQ(item->width(), 42);
    EXPECT_FLOAT_EQ(item->height(), 22);

    // Turned a quarter: width and height swap in the parent's space.
    item->setRotation(kPi / 2);
    Rect r = item->getBounds(&root);
    EXPECT_NEAR(r.width, 22, 1e-4);
    EXPECT_NEAR(r.height, 42, 1e-4);
    // The item's 11 units above and below its centre now lie left and right of x 100, so the box
    // starts at 89.
    EXPECT_NEAR(r.x, 89, 1e-4);

    // A sibling's space.
    auto* other = root.addChild(std::make_unique<Sprite>());
    other->setPosition(50, 0);
    other->setScale(0.5f);
    item->setRotation(0);
    // From root's (79, 89, 42, 22): (79 - 50) / 0.5 = 58 and 89 / 0.5 = 178, and the size doubles.
    EXPECT_EQ(item->getBounds(other), (Rect{58, 178, 84, 44}));

    // An empty container is a point at its origin.
    Sprite empty;
    empty.setPosition(3, 4);
    EXPECT_EQ(empty.getBounds(nullptr), (Rect{3, 4, 0, 0}));
}

TEST(DisplayObject, SetWidthScalesLeavesAndContainers) {
    Sprite root;
    auto* box = root.addChild(std::make_unique<Sprite>());
    box->addChild(std::make_unique<ColorRect>(50, 20));
    // A container has no size of its own to set, so the width is reached by scale: 100 / 50 = 2.
    box->setWidth(100);
    EXPECT_FLOAT_EQ(box->scaleX(), 2);
    EXPECT_FLOAT_EQ(box->width(), 100);
    box->setHeight(10);
    EXPECT_FLOAT_EQ(box->scaleY(), 0.5f);
    // A coloured rectangle resizes itself instead.
    auto* rect = root.addChild(std::make_unique<ColorRect>(10, 10));
    rect->setWidth(30);
    EXPECT_FLOAT_EQ(rect->scaleX(), 1);
    EXPECT_FLOAT_EQ(rect->width(), 30);
}

TEST(DisplayObjectContainer, KeepsChildOrderAndHandsOwnershipBack) {
    Sprite root;
    auto named = [](const char* n) {
        auto r = std::make_unique<ColorRect>(1, 1);
        r->setName(n);
        return r;
    };
    // The root owns the child from here on; the plain pointer returned is good for as long as an
    // owner keeps the child.
    auto* a = root.addChild(named("a"));
    auto* b = root.addChild(named("b"));
    auto* c = root.addChildAt(named("c"), 0);   // c a b
    auto* d = root.addChildAt(named("d"), 99);  // clamped: c a b d
    ASSERT_EQ(root.numChildren(), 4);
    EXPECT_EQ(root.getChildAt(0), c);
    EXPECT_EQ(root.getChildAt(3), d);
    // Reading past the end gives null, whereas inserting past the end is clamped.
    EXPECT_EQ(root.getChildAt(4), nullptr);
    EXPECT_EQ(root.getChildIndex(b), 2);
    EXPECT_EQ(root.getChildByName("a"), a);
    EXPECT_EQ(root.getChildByName("zz"), nullptr);
    EXPECT_EQ(a->parent(), &root);

    root.setChildIndex(c, 3);  // a b d c
    EXPECT_EQ(root.getChildIndex(c), 3);
    EXPECT_EQ(root.getChildAt(0), a);
    root.swapChildren(a, c);  // c b d a
    EXPECT_EQ(root.getChildAt(0), c);

    // The order is now c d a. Holding the removed child in took keeps b valid for the checks that
    // follow.
    std::unique_ptr<DisplayObject> took = root.removeChildAt(1);
    EXPECT_EQ(took.get(), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root.numChildren(), 3);
    EXPECT_EQ(root.removeChild(b), nullptr);  // not a child any more
    EXPECT_EQ(root.removeChildAt(-1), nullptr);

    // Move it under another parent.
    Sprite other;
    // Ownership moves on to other, which becomes the new parent.
    other.addChild(std::move(took));
    EXPECT_EQ(b->parent(), &other);
    EXPECT_TRUE(other.contains(b));
    EXPECT_FALSE(root.contains(b));

    auto gone = d->removeFromParent();
    EXPECT_EQ(gone.get(), d);
    EXPECT_EQ(root.numChildren(), 2);
    Sprite orphan;
    EXPECT_EQ(orphan.removeFromParent(), nullptr);
}

TEST(Stage, NeedsRenderAfterAnyChange) {
    Stage stage(425, 320);
    auto* holder = stage.addChild(std::make_unique<Sprite>());
    auto* leaf = holder->addChild(std::make_unique<ColorRect>(5, 5));
    // A stage that has not been rendered yet counts as changed.
    EXPECT_TRUE(stage.needsRender());

    // Draws nothing: the test needs a render pass just to clear the stage's flag.
    struct Nothing : Renderer {
        void beginFrame(int, int, Color) override {}
        void setClip(const std::optional<Rect>&) override {}
        void drawQuad(const Quad&) override {}
        void endFrame() override {}
        bool readPixels(PixelImage&) override { return false; }
    } nothing;
    stage.render(nothing, 425, 320);
    EXPECT_FALSE(stage.needsRender());

    leaf->setX(0);  // same value: nothing changed
    EXPECT_FALSE(stage.needsRender());

    // The order matters, because the changes build on each other. The holder must be shown again
    // before the leaf's alpha can count, and removeChildAt(1) takes out the child added in the
    // step before.
    std::function<void()> changes[] = {
        [&] { leaf->setX(3); },
        [&] {
            leaf->setColor({1, 2, 3, 255});
        },
        [&] { holder->setVisible(false); },
        [&] { holder->setVisible(true); },  // a subtree that was hidden still reports changes
        [&] { leaf->setAlpha(0.5f); },
        [&] { holder->addChild(std::make_unique<ColorRect>(1, 1)); },
        [&] { holder->removeChildAt(1); },
        [&] {
            holder->setClipRect(Rect{0, 0, 2, 2});
        },
        [&] {
            stage.setViewport({0, 0, 850, 640});
        },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        EXPECT_TRUE(stage.needsRender()) << "change " << i;
        // Clears the flag, so that the next check can be met by the next change alone. The last
        // pass also prepares the check on the loose node.
        stage.render(nothing, 425, 320);
    }
    // A node off the stage does not disturb it.
    ColorRect loose(1, 1);
    loose.setX(9);
    EXPECT_FALSE(stage.needsRender());
}

TEST(Stage, ChangesInsideAHiddenSubtreeDrawNothingUntilItIsShown) {
    struct Nothing : Renderer {
        void beginFrame(int, int, Color) override {}
        void setClip(const std::optional<Rect>&) override {}
        void drawQuad(const Quad&) override {}
        void endFrame() override {}
        bool readPixels(PixelImage&) override { return false; }
    } nothing;
    Stage stage(425, 320);
    auto* holder = stage.addChild(std::make_unique<Sprite>());
    auto* leaf = holder->addChild(std::make_unique<ColorRect>(5, 5));
    auto* hiddenLeaf = stage.addChild(std::make_unique<ColorRect>(5, 5));
    hiddenLeaf->setVisible(false);
    holder->setVisible(false);
    // Both nodes are hidden before this render, so hiding them is already accounted for when the
    // flag is checked.
    stage.render(nothing, 425, 320);

    leaf->setX(4);
    leaf->setColor({9, 9, 9, 255});
    // Adding a child counts as a change on a visible holder, but not on a hidden one.
    holder->addChild(std::make_unique<ColorRect>(1, 1));
    // This node is hidden itself, while the leaf above is hidden through its parent; both cases
    // must stay silent.
    hiddenLeaf->setY(7);
    hiddenLeaf->setColor({1, 1, 1, 255});
    EXPECT_FALSE(stage.needsRender());

    // Showing either is a change; from then on its changes count again.
    holder->setVisible(true);
    EXPECT_TRUE(stage.needsRender());
    // Without this render the flag would still be set by showing the holder, and the leaf's move
    // would prove nothing.
    stage.render(nothing, 425, 320);
    leaf->setX(5);
    EXPECT_TRUE(stage.needsRender());
    stage.render(nothing, 425, 320);
    hiddenLeaf->setVisible(true);
    EXPECT_TRUE(stage.needsRender());
    stage.render(nothing, 425, 320);
    // Hiding is a change too.
    holder->setVisible(false);
    EXPECT_TRUE(stage.needsRender());
}

}  // namespace
