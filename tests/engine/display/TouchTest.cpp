/*
 * Sends touches in window pixels through Stage::processTouch and checks which nodes hear them, in
 * what order and with what phase, target and location. The fixture builds a panel holding a large
 * back and a small button, and gives these nodes and the stage a listener that writes to a shared
 * log. Tests clear that log between steps and compare what was added; some attach further
 * listeners that stop, remove or destroy things in the middle of a dispatch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

using namespace eng;

namespace {

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Hover:
            return "hover";
    }
    return "?";
}

// A stage shown at twice its size, 10 pixels in: window (10 + 2x, 10 + 2y) is stage (x, y).
class TouchTest : public ::testing::Test {
  protected:
    // In stage units the panel starts at (20, 20), the back covers 20 to 60 and the button 25 to
    // 35 on both axes. The touch points in the tests are chosen from these ranges.
    TouchTest() : stage(100, 100) {
        stage.setViewport({10, 10, 200, 200});
        panel = stage.addChild(std::make_unique<Sprite>());
        panel->setName("panel");
        panel->setPosition(20, 20);
        back = panel->addChild(std::make_unique<ColorRect>(40, 40));
        back->setName("back");
        // Added after the back, so it lies on top and takes the touches where the two overlap.
        button = panel->addChild(std::make_unique<ColorRect>(10, 10));
        button->setName("button");
        button->setPosition(5, 5);
        for (DisplayObject* n : {static_cast<DisplayObject*>(&stage), (DisplayObject*)panel,
                                 (DisplayObject*)back, (DisplayObject*)button})
            listen(n);
    }

    // An entry reads node:phase:target, with :exit added when a hover leaves. The target may be
    // null by the time a node hears the event, and its part is then empty. Names are looked up
    // when the event arrives, so a node may be named after this call.
    void listen(DisplayObject* n) {
        n->addTouchListener([this, n](TouchEvent& e) {
            log.push_back(n->name() + ":" + phaseName(e.phase()) + ":" +
                          (e.target() ? e.target()->name() : "") +
                          (e.isHoverExit() ? ":exit" : ""));
        });
    }
    static Point window(float x, float y) { return {10 + 2 * x, 10 + 2 * y}; }

    Stage stage;
    // These pointers own nothing: the stage owns the panel, and the panel its two children. They
    // dangle once the panel has been removed.
    Sprite* panel;
    ColorRect* back;
    ColorRect* button;
    std::vector<std::string> log;
};

TEST_F(TouchTest, BeganGoesToTheTopMostNodeAndBubbles) {
    // The fixture leaves the stage unnamed; it needs a name to be recognised in the log.
    stage.setName("stage");
    stage.processTouch(1, TouchPhase::Began, window(27, 27));  // over the button
    EXPECT_EQ(log, (std::vector<std::string>{"button:began:button", "panel:began:button",
                                             "stage:began:button"}));
    log.clear();
    // A new id for this press, as the first one has not been ended.
    stage.processTouch(2, TouchPhase::Began, window(50, 50));  // the back only
    EXPECT_EQ(log.front(), "back:began:back");
    log.clear();
    stage.processTouch(3, TouchPhase::Began, window(90, 90));  // nothing: the stage itself
    EXPECT_EQ(log, (std::vector<std::string>{"stage:began:stage"}));
}

TEST_F(TouchTest, HiddenAndUntouchableNodesLetTouchesThrough) {
    stage.setName("stage");
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* first;
    } cases[] = {
        {"hidden button", [&] { button->setVisible(false); }, "back:began:back"},
        {"untouchable button", [&] { button->setTouchable(false); }, "back:began:back"},
        {"untouchable panel", [&] { panel->setTouchable(false); }, "stage:began:stage"},
        {"hidden panel", [&] { panel->setVisible(false); }, "stage:began:stage"},
        {"clipped away",
         [&] {
             // The touch at stage (27, 27) is (7, 7) in the panel, outside a clip that ends at 4,
             // so the children are out of reach too.
             panel->setClipRect(Rect{0, 0, 4, 4});
         },
         "stage:began:stage"},
        {"collapsed", [&] { button->setScaleX(0); }, "back:began:back"},
    };
    for (const Case& c : cases) {
        // The cases share one set of nodes, so whatever an earlier case changed is put back before
        // the next setup runs.
        for (DisplayObject* n : {(DisplayObject*)panel, (DisplayObject*)button}) {
            n->setVisible(true);
            n->setTouchable(true);
        }
        panel->setClipRect(std::nullopt);
        button->setScaleX(1);
        c.setup();
        log.clear();
        stage.processTouch(1, TouchPhase::Began, window(27, 27));
        // Ends the touch so that id 1 is free for the Began of the next case.
        stage.processTouch(1, TouchPhase::Ended, window(27, 27));
        ASSERT_FALSE(log.empty()) << c.name;
        EXPECT_EQ(log.front(), c.first) << c.name;
    }
}

TEST_F(TouchTest, MovedAndEndedFollowTheBeganTargetAndReportLocations) {
    Point began{}, moved{}, movedGlobal{}, prev{};
    bool endedInside = true;
    button->addTouchListener([&](TouchEvent& e) {
        if (e.phase() == TouchPhase::Began)
            began = e.getLocation(e.target());
        if (e.phase() == TouchPhase::Moved) {
            // The button is named here rather than the event's target, to ask for a position in a
            // chosen node's coordinates.
            moved = e.getLocation(button);
            movedGlobal = e.getLocation(nullptr);
            prev = e.getPreviousLocation(button);
        }
        if (e.phase() == TouchPhase::Ended)
            endedInside = e.isOver(button);
        // Keeps the event from climbing to the panel and the stage; the logging listener on the
        // button itself still gets it.
        e.stopPropagation();
    });
    stage.processTouch(0, TouchPhase::Began, window(26, 27));
    // The button's corner is at stage (25, 25), so (26, 27) is (1, 2) inside it.
    EXPECT_FLOAT_EQ(began.x, 1);
    EXPECT_FLOAT_EQ(began.y, 2);
    log.clear();
    stage.processTouch(0, TouchPhase::Moved, window(80, 5));  // far outside the button
    EXPECT_EQ(log.front(), "button:moved:button");
    EXPECT_EQ(log.size(), 1u);  // propagation stopped
    // (80, 5) less (25, 25). Locations are not clamped to the node and may be negative.
    EXPECT_FLOAT_EQ(moved.x, 55);
    EXPECT_FLOAT_EQ(moved.y, -20);
    // A null node asks for stage coordinates: 80, and not the window's 170.
    EXPECT_FLOAT_EQ(movedGlobal.x, 80);
    EXPECT_FLOAT_EQ(prev.x, 1);
    stage.processTouch(0, TouchPhase::Ended, window(80, 5));
    // isOver goes by where the touch ended, not by who received it, so a button can tell a release
    // outside from a click.
    EXPECT_FALSE(endedInside);
    EXPECT_EQ(stage.activeTouches(), 0);

    stage.processTouch(0, TouchPhase::Began, window(26, 27));
    stage.processTouch(0, TouchPhase::Ended, window(28, 28));
    EXPECT_TRUE(endedInside);
    // Moves and ends without a Began are ignored.
    log.clear();
    stage.processTouch(7, TouchPhase::Moved, window(26, 27));
    stage.processTouch(7, TouchPhase::Ended, window(26, 27));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, HoverEntersAndLeavesForTheMouseOnly) {
    stage.processTouch(0, TouchPhase::Hover, window(27, 27));
    EXPECT_EQ(log.front(), "button:hover:button");
    log.clear();
    stage.processTouch(0, TouchPhase::Hover, window(50, 50));
    // The exit comes before anything the newly entered node hears.
    EXPECT_EQ(log.front(), "button:hover:button:exit");
    // Searched for rather than indexed, because the exit may also be logged by the button's
    // ancestors in between.
    EXPECT_NE(std::find(log.begin(), log.end(), "back:hover:back"), log.end());
    log.clear();
    // Pressing ends the hover; while the button is down hovering is ignored.
    stage.processTouch(0, TouchPhase::Began, window(50, 50));
    EXPECT_EQ(log.front(), "back:hover:back:exit");
    log.clear();
    // Id 0 is still pressed from the Began above, and even moving onto another node gives no
    // hover.
    stage.processTouch(0, TouchPhase::Hover, window(27, 27));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, HandlersMayRemoveNodesDuringDispatch) {
    // A button that switches the screen: it removes (and destroys) its whole panel.
    int removals = 0;
    button->addTouchListener([&](TouchEvent& e) {
        if (e.phase() == TouchPhase::Ended) {
            // Counted first: removing the panel destroys the button this listener belongs to, so
            // its captures should not be used after that.
            ++removals;
            panel->removeFromParent();  // destroys panel, back and button
        }
    });
    stage.setName("stage");
    stage.processTouch(1, TouchPhase::Began, window(27, 27));
    log.clear();
    stage.processTouch(1, TouchPhase::Ended, window(27, 27));
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(stage.numChildren(), 0);
    // The stage still hears the event; destroyed nodes are skipped.
    EXPECT_EQ(log.back(), "stage:ended:");

    // A target destroyed between Began and Ended gets nothing, and nothing crashes.
    auto* b = stage.addChild(std::make_unique<ColorRect>(100, 100));
    int heard = 0;
    b->addTouchListener([&](TouchEvent&) { ++heard; });
    stage.processTouch(2, TouchPhase::Began, window(1, 1));
    b->removeFromParent();
    stage.processTouch(2, TouchPhase::Moved, window(2, 2));
    stage.processTouch(2, TouchPhase::Ended, window(2, 2));
    // The Began is the one event heard; the Moved and Ended came after the node was destroyed.
    EXPECT_EQ(heard, 1);
}

TEST_F(TouchTest, ListenersCanBeRemovedEvenByEachOther) {
    int first = 0, second = 0;
    int secondId = 0;
    // Captures secondId by reference, as its value is known once the other listener has been added
    // below.
    button->addTouchListener([&](TouchEvent&) {
        ++first;
        button->removeTouchListener(secondId);
    });
    secondId = button->addTouchListener([&](TouchEvent&) { ++second; });
    stage.processTouch(1, TouchPhase::Began, window(27, 27));
    EXPECT_EQ(first, 1);
    // The second listener was still registered when the dispatch began, yet it must not be called
    // once the first has removed it.
    EXPECT_EQ(second, 0);
}

}  // namespace
