/*
 * Drives a PopUpManager with simulated touches and checks what is reached, what is blocked and who
 * owns a pop-up. The fixture covers the stage with one big button under the manager's root, so a
 * tap that gets past a pop-up or its shade shows up in beneathPresses. A root must be set before
 * pop-ups are added. Adding passes ownership to the manager's side, and removePopUp hands it back.
 */
#include "engine/controls/PopUpManager.h"

#include <gtest/gtest.h>

#include "engine/controls/Alert.h"
#include "engine/controls/Button.h"
#include "engine/controls/FocusManager.h"
#include "engine/controls/TextInput.h"
#include "tests/engine/controls/ControlTestKit.h"

namespace {

using eng::Button;

// A 100 x 60 pop-up holding one button over its whole area.
std::unique_ptr<eng::Sprite> dialog(int& presses) {
    // The listener keeps a reference to the caller's counter, so the button must not be pressed
    // once that variable is gone.
    auto d = std::make_unique<eng::Sprite>();
    auto* b = d->addChild(std::make_unique<Button>("ok"));
    b->setSize(100, 60);
    b->addTriggeredListener([&presses](Button&) { ++presses; });
    return d;
}

class PopUpManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = stage.addChild(std::make_unique<eng::Sprite>());
        beneath = root->addChild(std::make_unique<Button>("under"));
        // As large as the stage, so a tap at whatever stage position counts here unless something
        // above takes it.
        beneath->setSize(425, 320);
        beneath->addTriggeredListener([this](Button&) { ++beneathPresses; });
        popUps.setRoot(root);
    }
    // Declared first and so destroyed last, after the touch driver and the manager that work on
    // it.
    eng::Stage stage{425, 320};
    controltest::TouchDriver touch{stage};
    eng::PopUpManager popUps;
    eng::Sprite* root = nullptr;
    Button* beneath = nullptr;
    int beneathPresses = 0;
};

TEST_F(PopUpManagerTest, ModalPopUpIsCentredAndBlocksEverythingBeneath) {
    int presses = 0;
    // With the default arguments the pop-up is modal and centred: it spans x 162.5 to 262.5 and y
    // 130 to 190, so a tap at (212, 160) hits its button.
    auto* p = popUps.addPopUp(dialog(presses));
    EXPECT_FLOAT_EQ(p->x(), (425 - 100) / 2.0f);
    EXPECT_FLOAT_EQ(p->y(), (320 - 60) / 2.0f);
    EXPECT_TRUE(popUps.hasModalPopUp());

    touch.tap(10, 10);  // outside the pop-up: the shade takes it
    touch.tap(400, 300);
    touch.hover(10, 10);
    EXPECT_EQ(beneathPresses, 0);
    EXPECT_EQ(beneath->state(), eng::ButtonState::Up);
    touch.tap(212, 160);  // the pop-up's own button works
    EXPECT_EQ(presses, 1);

    // Holding the returned pointer keeps the pop-up alive, so p can still be used in the checks
    // below.
    auto back = popUps.removePopUp(p);
    EXPECT_EQ(back.get(), p);
    EXPECT_EQ(popUps.popUpCount(), 0);
    touch.tap(10, 10);
    EXPECT_EQ(beneathPresses, 1);
    EXPECT_EQ(popUps.removePopUp(p), nullptr);  // not open any more
}

TEST_F(PopUpManagerTest, StackedPopUpsBlockTheOnesBelowUntilClosed) {
    int first = 0, second = 0;
    auto* a = popUps.addPopUp(dialog(first));
    // A pop-up opened later, even while one is open, goes on top and stays above new root
    // children.
    root->addChild(std::make_unique<eng::Sprite>());
    auto* b = popUps.addPopUp(dialog(second));
    EXPECT_TRUE(popUps.isTopLevelPopUp(b));
    EXPECT_FALSE(popUps.isTopLevelPopUp(a));
    // Both dialogs are centred on the same spot, so this point lies inside each of them and the
    // stacking order decides.
    touch.tap(212, 160);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
    // The returned owner is dropped here, which destroys the pop-up; b must not be used
    // afterwards.
    popUps.removePopUp(b);
    touch.tap(212, 160);
    EXPECT_EQ(first, 1);
    touch.tap(10, 10);
    EXPECT_EQ(beneathPresses, 0);  // the first one still blocks
}

TEST_F(PopUpManagerTest, NonModalPopUpLeavesTheRestTouchable) {
    int presses = 0;
    // Neither modal nor centred: it stays at the origin, so (300, 300) misses it and (50, 30) hits
    // its middle.
    popUps.addPopUp(dialog(presses), false, false);
    touch.tap(300, 300);
    EXPECT_EQ(beneathPresses, 1);
    touch.tap(50, 30);
    EXPECT_EQ(presses, 1);
}

TEST_F(PopUpManagerTest, PopUpsFollowANewRootAndCentreInItsSpace) {
    auto* holder = stage.addChild(std::make_unique<eng::Sprite>());
    holder->setScale(0.5f);
    holder->setPosition(100, 80);
    int presses = 0;
    auto* p = popUps.addPopUp(dialog(presses));
    popUps.setRoot(holder);
    EXPECT_TRUE(holder->contains(p));
    // The stage centre (212.5, 160) is (225, 160) in the holder's space, because (212.5 - 100) /
    // 0.5 = 225 and (160 - 80) / 0.5 = 160.
    popUps.centerPopUp(p);
    // Centred on the stage: the holder's space is scaled and moved.
    eng::Rect r = p->getBounds(nullptr);
    EXPECT_FLOAT_EQ(r.x + r.width / 2, 212.5f);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, 160);
    // In the holder's space this is (-180, -140), so a shade that began at the holder's origin
    // would miss it.
    touch.tap(10, 10);
    EXPECT_EQ(beneathPresses, 0);  // the shade still covers the stage
}

TEST_F(PopUpManagerTest, DestroyedRootTakesItsPopUpsAlong) {
    int presses = 0;
    popUps.addPopUp(dialog(presses));
    // Destroys root and the button under it as well, so the fixture's pointers to them are dead
    // from here on.
    stage.removeChildren();
    EXPECT_EQ(popUps.popUpCount(), 0);
    EXPECT_EQ(popUps.addPopUp(dialog(presses)), nullptr);
}

TEST_F(PopUpManagerTest, ModalPopUpTakesTheFocusFromAFieldBeneath) {
    auto* input = root->addChild(std::make_unique<eng::TextInput>());
    input->setFocus();
    int presses = 0;
    popUps.addPopUp(dialog(presses));
    EXPECT_FALSE(input->hasFocus());
}

TEST_F(PopUpManagerTest, AlertClosesAndReportsTheButtonPressed) {
    std::vector<std::pair<int, std::string>> closed;
    auto* alert = eng::Alert::show(
        "Are you sure?", {"yes", "no"},
        [&closed](int i, const std::string& l) { closed.emplace_back(i, l); }, true, &popUps);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->buttons().size(), 2u);
    EXPECT_TRUE(alert->buttons()[0]->hasStyleName(eng::Alert::BUTTON_STYLE));
    // Read while the alert is open, because the press that uses this position closes it.
    eng::Rect no = alert->buttons()[1]->getBounds(nullptr);
    touch.tap(10, 10);  // modal
    EXPECT_TRUE(closed.empty());
    touch.tap(no.x + no.width / 2, no.y + no.height / 2);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0], (std::pair<int, std::string>{1, "no"}));
    EXPECT_EQ(popUps.popUpCount(), 0);
    touch.tap(10, 10);
    EXPECT_EQ(beneathPresses, 1);
}

}  // namespace
