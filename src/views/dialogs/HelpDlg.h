#pragma once

#include <memory>

#include "engine/controls/Button.h"
#include "views/KVBaseView.h"
#include "views/dialogs/HelpAnimation.h"

// Plays the help animation, from its first frame each time, on the overlay layer above
// everything, fitted inside the dialog's frame. A running mission pauses while it is open and
// goes on when it closes.
class HelpDlg : public KVBaseView {
  public:
    // Within the 425-unit stage, 5 units clear of each side (at 4:3 nothing lies beyond it).
    static constexpr float WIDTH = 415;
    static constexpr float HEIGHT = 300;
    static constexpr float SIDE = 30;  // the animation's margin left and right
    static constexpr float TOP = 5;    // and above it

    static HelpDlg& instance();
    ~HelpDlg() override;

    void init() override;

    void showDialog();
    // "close".
    void close();
    bool isOpen() const;

    // The animation, once fetched (null before the first show, or when the data folder has
    // none).
    HelpAnimation* animation() const { return _animation; }
    eng::Button& closeButton() const { return *_close; }
    eng::DisplayObject& frame() const { return *_frame; }

  private:
    void fetchAnimation();
    // Puts the animation at the frame's inner top-left in screen coordinates, as wide as the
    // frame less the margins.
    void placeAnimation();

    eng::DisplayObject* _frame = nullptr;
    eng::Button* _close = nullptr;
    std::unique_ptr<HelpAnimation> _held;  // while off the overlay
    HelpAnimation* _animation = nullptr;
    std::weak_ptr<void> _animationLife;
};
