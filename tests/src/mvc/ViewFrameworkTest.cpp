/*
 * Exercises views and the two controllers that hold them by name. A view is created hidden and
 * initialised once, then added to a controller, which shows and hides it and passes data to it.
 * The plain controller lets several views show together, while the single-view one tracks a
 * current view and hides it when another is shown. Counters in a test view tell a real show call
 * from one the controller skipped.
 */
#include <gtest/gtest.h>

#include "mvc/BaseController.h"
#include "mvc/BaseView.h"
#include "mvc/SingleViewController.h"

namespace {

// Counts its init and show calls and remembers the data it was shown with.
class CountingView : public BaseView {
  public:
    void init() override {
        ++inits;
        // Recorded during init because the state at that moment can't be read afterwards. The
        // field starts as true, so a false value also proves that init ran.
        visibleAtInit = visible();
    }
    void show(const std::any& data = {}) override {
        ++shows;
        lastData = data;
        // The base call is what makes the view visible; without it only the counters would change.
        BaseView::show(data);
    }
    int inits = 0, shows = 0;
    bool visibleAtInit = true;
    std::any lastData;
};

TEST(BaseViewTest, CreatedHiddenWithInitRunOnceAndVisibilityFollowingShowing) {
    auto view = BaseView::create<CountingView>();
    EXPECT_EQ(view->inits, 1);
    EXPECT_FALSE(view->visibleAtInit);
    EXPECT_FALSE(view->visible());
    EXPECT_FALSE(view->showing());
    // create() has already run init, so a further runInit() must leave the count at 1.
    view->runInit();
    EXPECT_EQ(view->inits, 1);
    view->show();
    EXPECT_TRUE(view->visible());
    EXPECT_TRUE(view->showing());
    view->hide();
    EXPECT_FALSE(view->visible());
    EXPECT_FALSE(view->showing());
}

class BaseControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // addView returns the view in its own type, so the tests can read the counters without a
        // cast.
        a = controller.addView("a", BaseView::create<CountingView>());
        b = controller.addView("b", BaseView::create<CountingView>());
    }
    BaseController controller;
    CountingView* a = nullptr;
    CountingView* b = nullptr;
};

TEST_F(BaseControllerTest, RegistersViewsBeneathEarlierOnesInItsHolder) {
    EXPECT_EQ(controller.getChildAt(0), &controller.viewsHold());
    EXPECT_EQ(a->controller(), &controller);
    // Default position 0: the view added first ends on top.
    EXPECT_EQ(controller.viewsHold().getChildIndex(b), 0);
    EXPECT_EQ(controller.viewsHold().getChildIndex(a), 1);
    // With two children at 0 and 1, position 2 puts c above both.
    auto* c = controller.addView("c", BaseView::create<CountingView>(), 2);
    EXPECT_EQ(controller.viewsHold().getChildIndex(c), 2);
}

TEST_F(BaseControllerTest, ShowViewReportsWhetherItShowedAndDeliversData) {
    EXPECT_FALSE(controller.showView("missing"));
    EXPECT_TRUE(controller.showView("a", 42));
    EXPECT_EQ(std::any_cast<int>(a->lastData), 42);
    EXPECT_FALSE(controller.showView("a", 7));  // already showing: show not called again
    EXPECT_EQ(a->shows, 1);
    // The 7 from the refused call is dropped, and the view keeps the 42 it was shown with.
    EXPECT_EQ(std::any_cast<int>(a->lastData), 42);
    EXPECT_TRUE(controller.showView("b"));
    EXPECT_TRUE(a->showing());  // a plain controller shows several at once
    controller.hideView("a");
    // Hiding an unknown name is harmless and does nothing.
    controller.hideView("missing");
    EXPECT_FALSE(a->showing());
    controller.hideAllViews();
    EXPECT_FALSE(b->showing());
}

class SingleViewControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a = controller.addView("a", BaseView::create<CountingView>());
        b = controller.addView("b", BaseView::create<CountingView>());
    }
    SingleViewController controller;
    CountingView* a = nullptr;
    CountingView* b = nullptr;
};

TEST_F(SingleViewControllerTest, ShowsOneViewAtATime) {
    EXPECT_TRUE(controller.showView("a"));
    EXPECT_TRUE(controller.showView("b"));
    EXPECT_TRUE(b->visible());
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(controller.currentView(), b);
    // Unknown or current names change nothing.
    EXPECT_FALSE(controller.showView("missing"));
    // Asking for the view already on screen returns false and must not hide it or call show again,
    // which the count of 1 below confirms.
    EXPECT_FALSE(controller.showView("b"));
    EXPECT_TRUE(b->visible());
    EXPECT_EQ(controller.currentView(), b);
    EXPECT_EQ(b->shows, 1);
}

TEST_F(SingleViewControllerTest, HidingClearsTheCurrentViewSoItCanBeShownAgain) {
    controller.showView("a");
    controller.hideAllViews();
    EXPECT_EQ(controller.currentView(), nullptr);
    EXPECT_FALSE(a->showing());
    // This works only because hideAllViews cleared the current view; otherwise the name would
    // count as already showing and the call would return false.
    EXPECT_TRUE(controller.showView("a"));  // redraw by hiding all and showing again
    EXPECT_EQ(a->shows, 2);
    controller.hideView("a");
    EXPECT_EQ(controller.currentView(), nullptr);
    EXPECT_FALSE(a->visible());
}

TEST_F(SingleViewControllerTest, ReplacingTheCurrentViewForgetsIt) {
    controller.showView("a");
    // The new view takes over the name while the old one is current. The controller must drop its
    // pointer to the old view, and the test no longer touches a after this.
    auto* fresh = controller.addView("a", BaseView::create<CountingView>());
    EXPECT_EQ(controller.currentView(), nullptr);
    EXPECT_EQ(controller.getView("a"), fresh);
    // Still two children: the replaced view has left the holder and fresh took its place.
    EXPECT_EQ(controller.viewsHold().numChildren(), 2);
}

}  // namespace
