#pragma once

#include <string>
#include <vector>

#include "engine/controls/Label.h"
#include "engine/controls/ToggleButton.h"
#include "engine/display/DisplayObjectContainer.h"

// The settings dialog's second page: the switches that help a pupil play (reading aloud, no
// time limit, less motion, play with one or two switches), each with a short line that says
// what it does. Each choice is
// stored the moment it changes, with the pupil's other settings.
class AccessSwitches : public eng::DisplayObjectContainer {
  public:
    static constexpr float SWITCH_WIDTH = 150;
    static constexpr float SWITCH_HEIGHT = 25;
    static constexpr float LINE_HEIGHT = 22;
    static constexpr float ROW_GAP = 4;
    static constexpr float COLUMN_GAP = 16;

    // Laid out in two columns across `width`.
    explicit AccessSwitches(float width);

    // Sets the switches from the stored values (storing nothing).
    void fill();

    eng::ToggleButton& readAloudSwitch() const { return *_switches[0].toggle; }
    eng::ToggleButton& readEachSwitch() const { return *_switches[1].toggle; }
    eng::ToggleButton& calmSwitch() const { return *_switches[2].toggle; }
    eng::ToggleButton& lessMotionSwitch() const { return *_switches[3].toggle; }
    eng::ToggleButton& oneSwitch() const { return *_switches[4].toggle; }
    eng::ToggleButton& twoSwitches() const { return *_switches[5].toggle; }
    // Under the read-aloud switches when the computer has no voice: why, in a pupil's words.
    const eng::Label& voiceProblem() const { return *_voiceProblem; }
    float height() const { return _height; }

  private:
    struct Switch {
        const char* key;
        eng::ToggleButton* toggle = nullptr;
        eng::Label* line = nullptr;
    };
    std::vector<Switch> _switches;
    eng::Label* _voiceProblem = nullptr;
    bool _filling = false;
    float _height = 0;
};
