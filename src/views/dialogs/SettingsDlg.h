#pragma once

#include "engine/controls/Button.h"
#include "engine/controls/ToggleButton.h"
#include "views/KVBaseView.h"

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
    // The worked-line switch sits this far below "Music", clear of the big button.
    static constexpr float WORKED_GAP = 10;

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

  private:
    void store(const char* key, bool on);

    eng::ToggleButton* _sfx = nullptr;
    eng::ToggleButton* _music = nullptr;
    eng::ToggleButton* _worked = nullptr;
    eng::ToggleButton* _review = nullptr;
    eng::ToggleButton* _feedback = nullptr;
    eng::Button* _close = nullptr;
    bool _filling = false;  // setting the switches from the stored values
};
