#pragma once

#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/Label.h"
#include "engine/controls/ToggleButton.h"
#include "views/KVBaseView.h"

class AccessSwitches;
class PinPad;

// Switches sound effects and music, each stored the moment it changes. Opened from the top bar
// ("close") and, as the start form ("Play"), when a new saved game has its difficulty. A
// running mission pauses while it is open and goes on when it closes.
class SettingsDlg : public KVBaseView {
  public:
    static constexpr float WIDTH = 370;
    static constexpr float HEIGHT = 250;
    static constexpr float SWITCH_WIDTH = 100;
    static constexpr float SWITCH_HEIGHT = 25;
    static constexpr float SWITCH_GAP = 30;
    // The three switches of learning and feedback, this far apart, each over its line.
    static constexpr float WORKED_GAP = 6;
    static constexpr float TITLE_Y = 12;
    static constexpr float SOUND_Y = 40;
    static constexpr float LEARNING_Y = 134;
    // Wider than the pair above, so "Show working" keeps clear of its border.
    static constexpr float LEARNING_SWITCH_WIDTH = 114;
    static constexpr const char* TITLE = "Settings";
    // The PIN's page starts under the title.
    static constexpr float PIN_TOP = 40;
    static constexpr const char* WORKED_LINE = "A miss shows how the answer is worked out.";
    static constexpr const char* REVIEW_LINE =
        "Counts missed facts for the review and the teacher.";
    static constexpr const char* FEEDBACK_LINE = "Points pop up, stars fly in.";
    // The second page and the button that turns to it, top right.
    static constexpr float PAGE_INSET = 20;
    static constexpr float PAGE_TOP = 44;
    static constexpr float PAGE_BUTTON_WIDTH = 64;
    static constexpr float PAGE_BUTTON_HEIGHT = 24;

    static SettingsDlg& instance();

    void init() override;

    void showDialog(bool startForm = false);
    // The big button ("close" or "Play").
    void close();
    bool isOpen() const;

    eng::ToggleButton& sfxSwitch() const { return *_sfx; }
    eng::ToggleButton& musicSwitch() const { return *_music; }
    eng::ToggleButton& workedLinesSwitch() const { return *_worked; }
    eng::ToggleButton& reviewSwitch() const { return *_review; }
    eng::ToggleButton& feedbackSwitch() const { return *_feedback; }
    eng::Button& closeButton() const { return *_close; }
    // "More" shows the second page (the switches that help a pupil play), "Back" the first.
    eng::Button& pageButton() const { return *_page; }
    AccessSwitches& accessSwitches() const { return *_access; }
    const eng::Label& title() const { return *_title; }
    // The lines under "Show working", "Review" and "Feedback".
    const std::vector<eng::Label*>& switchLines() const { return _lines; }
    bool accessPageShown() const { return _accessShown; }
    // A switch the teacher's PIN guards asks for the PIN on a page of its own first.
    bool pinPageShown() const { return _pinShown; }
    PinPad& pinPad() const { return *_pinPad; }
    eng::Label& pinMessage() const { return *_pinMessage; }
    eng::Button& pinCancelButton() const { return *_pinCancel; }

  private:
    void store(const char* key, bool on);
    void showAccessPage(bool on);
    void showPinPage(bool on);
    void pinEntered(const std::string& pin);
    eng::ToggleButton* switchOf(const std::string& key) const;

    eng::Label* _title = nullptr;
    std::vector<eng::Label*> _lines;
    eng::ToggleButton* _sfx = nullptr;
    eng::ToggleButton* _music = nullptr;
    eng::ToggleButton* _worked = nullptr;
    eng::ToggleButton* _review = nullptr;
    eng::ToggleButton* _feedback = nullptr;
    eng::Button* _close = nullptr;
    eng::Button* _page = nullptr;
    AccessSwitches* _access = nullptr;
    bool _accessShown = false;
    eng::DisplayObjectContainer* _pinPage = nullptr;
    PinPad* _pinPad = nullptr;
    eng::Label* _pinMessage = nullptr;
    eng::Button* _pinCancel = nullptr;
    bool _pinShown = false;
    // The change waiting for the PIN.
    std::string _pendingKey;
    bool _pendingOn = false;
    bool _filling = false;  // setting the switches from the stored values
};
