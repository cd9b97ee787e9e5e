/*
 * Each test starts the whole program on the headless host, opens the help dialog and follows its
 * animation, which is drawn on an overlay above the stage and not inside the dialog. The tests
 * check where it is placed, that closing detaches and rewinds it for the next opening, and that
 * the dialog pauses a mission only if one is running.
 */
#include "views/dialogs/HelpDlg.h"

#include <gtest/gtest.h>

#include "engine/display/OverlayLayer.h"
#include "src/views/dialogs/DialogTestKit.h"

using dialogtest::DialogTest;

namespace {

class HelpDlgTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        start();
    }
};

}  // namespace

TEST_F(HelpDlgTest, PlaysOnTheOverlayFittedInsideTheFrame) {
    HelpDlg& help = HelpDlg::instance();
    EXPECT_EQ(help.animation(), nullptr);  // fetched on the first show
    help.showDialog();
    ASSERT_TRUE(help.isOpen());
    HelpAnimation* anim = help.animation();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->isPlaying());
    auto* overlay = dynamic_cast<eng::OverlayLayer*>(anim->parent());
    ASSERT_TRUE(overlay);
    eng::Stage& stage = host->stage();
    // The last child is drawn on top, so the overlay covers the dialog that it belongs to.
    EXPECT_EQ(stage.getChildIndex(overlay), stage.numChildren() - 1);

    // Top-left 30 right of and 5 below the frame's, as wide as the frame less 30 each side, in
    // window pixels.
    eng::Point topLeft = overlay->stageToScreen(help.frame().localToGlobal({30, 5}));
    eng::Point topRight =
        overlay->stageToScreen(help.frame().localToGlobal({HelpDlg::WIDTH - 30, 5}));
    EXPECT_NEAR(anim->x(), topLeft.x, 0.01);
    EXPECT_NEAR(anim->y(), topLeft.y, 0.01);
    // The canvas is scaled to fill the width between the two margins, and the height follows from
    // the same factor, so the picture is not distorted.
    EXPECT_NEAR(anim->canvasWidth() * anim->scaleX(), topRight.x - topLeft.x, 0.01);
    EXPECT_FLOAT_EQ(anim->scaleX(), anim->scaleY());
    // The frame lies on the stage, borders and all.
    const eng::Rect frame = help.frame().getBounds(&stage);
    EXPECT_GE(frame.x, 0);
    EXPECT_GE(frame.y, 0);
    EXPECT_LE(frame.right(), stage.stageWidth());
    EXPECT_LE(frame.bottom(), stage.stageHeight());

    host->step(90);  // a second and a half in
    // 90 steps of a sixtieth of a second make 1500 ms; the tolerance is a little over one step.
    EXPECT_NEAR(anim->currentTime(), 1500, 20);
    screenshot("help_ld");
}

TEST_F(HelpDlgTest, ASecondOpeningStartsAgainFromTheFirstFrame) {
    HelpDlg& help = HelpDlg::instance();
    help.showDialog();
    host->step(120);
    HelpAnimation* anim = help.animation();
    ASSERT_TRUE(anim);
    EXPECT_GT(anim->currentTime(), 1000);
    tap(help.closeButton());
    EXPECT_FALSE(help.isOpen());
    EXPECT_EQ(anim->parent(), nullptr);  // off the overlay
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_DOUBLE_EQ(anim->currentTime(), 0);
    // Half a second passes while the dialog is closed. Had the animation stayed on the clock, it
    // would not be at 0 on the next opening.
    host->step(30);

    help.showDialog();
    EXPECT_EQ(help.animation(), anim);  // kept
    EXPECT_DOUBLE_EQ(anim->currentTime(), 0);
    EXPECT_TRUE(anim->isPlaying());
    host->step(6);
    // Six steps are 100 ms. An animation resumed from the first opening would be past 2000 here.
    EXPECT_NEAR(anim->currentTime(), 100, 20);
}

// Opening turns START into PAUSE and closing turns that into CONTINUE. With QUIT there is nothing
// to pause, so closing must not produce a CONTINUE either.
TEST_F(HelpDlgTest, DuringAMissionItPausesAndCloseContinues) {
    playTopic(2, 1);
    GameModel& g = GameModel::model();
    g.setMissionId(0);
    g.setStatus(GameModel::START);
    HelpDlg::instance().showDialog();
    EXPECT_EQ(g.status(), GameModel::PAUSE);
    HelpDlg::instance().close();
    EXPECT_EQ(g.status(), GameModel::CONTINUE);
    // On a menu nothing changes.
    g.setStatus(GameModel::QUIT);
    HelpDlg::instance().showDialog();
    HelpDlg::instance().close();
    EXPECT_EQ(g.status(), GameModel::QUIT);
}
