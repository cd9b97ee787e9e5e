#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/FrameLoop.h"
#include "engine/platform/Keys.h"
#include "mvc/IModelListener.h"

namespace eng {
class Host;
class KeyboardNavigator;
}  // namespace eng
class Game;
class Item;

// Play with one switch (or two) for pupils who cannot use a mouse or a full keyboard. With one
// switch, Space (or Enter, or a click anywhere) is the only input: on the menus the focus moves
// by itself from button to button, one step every scan interval (a teacher's pace,
// scanSeconds), and the switch presses; in a mission the aim sweeps slowly back and forth
// across the wall, pausing on each crystal it can reach, and the switch throws. With two
// switches nothing moves by itself: Tab is "next" (the next button, or the aim onto the next
// crystal) and Space presses.
class SwitchScan : public IModelListener {
  public:
    enum class Mode { Off, OneSwitch, TwoSwitches };
    // What the settings store under SWITCH_MODE.
    static constexpr const char* ONE = "one";
    static constexpr const char* TWO = "two";
    static constexpr double DEFAULT_SCAN_SECONDS = 1.5;
    static constexpr double MIN_SCAN_SECONDS = 0.5;
    static constexpr double MAX_SCAN_SECONDS = 10;
    // The aim turns this many degrees a logic frame while it sweeps (about 45 a second).
    static constexpr double SWEEP_DEGREES_PER_FRAME = 0.75;

    SwitchScan(eng::Host& host, eng::KeyboardNavigator& navigator);
    ~SwitchScan() override;
    SwitchScan(const SwitchScan&) = delete;
    SwitchScan& operator=(const SwitchScan&) = delete;

    // The pupil's choice, read from the settings each time.
    static Mode mode();
    static double scanSeconds();

    // A key the keyboard controller has not used otherwise; true when taken.
    bool keyPressed(eng::Key key, eng::KeyMods mods, bool inMission);

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    // The settings changed: the scan runs on the frames only while one switch is chosen, so
    // that otherwise an idle screen stays idle.
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    void frame();
    void sweepAim(Game& game);
    struct CrystalAim {
        double degrees;  // from straight up, positive to the right
        Item* crystal;
    };
    // The directions that reach a crystal now, left to right.
    static std::vector<CrystalAim> crystalAims(Game& game);
    static double degreesOf(float fieldRadians);
    static double steadyAim(Game& game, const CrystalAim& aim);
    void aimAtNextCrystal(Game& game);

    eng::Host& _host;
    eng::KeyboardNavigator& _navigator;
    eng::CallbackId _frames = 0;
    int64_t _framesToNextStep = 0;
    double _direction = 1;  // +1 sweeping right, -1 left
    int64_t _pauseFrames = 0;
    double _pausedAt = 1000;  // the crystal's direction the sweep last paused on
};
