#pragma once

#include <memory>
#include <string>

#include "engine/platform/Host.h"
#include "general/Settings.h"

class AppController;
class KeyboardController;
class ProgramRun;

namespace eng {
class Image;
}

// The entry: owns the run of the program (see ProgramRun.h) and gives it the host, sets the
// platform flags and the test flag, shows the start-up picture, creates the root controller once
// the display is ready, fits the stage to the window (which chooses the resolution set) and passes
// activation and deactivation on. Destroyed, it takes what it put on the host's stage, then the
// run.
class Main {
  public:
    // dataFolderName: how the data folder is named to the user when files are missing.
    // webBuild: play as the web build does (in the browser always; headless on request, to
    // draw the web build's frames with the software renderer). Makes a fresh run on the host's
    // records.
    explicit Main(eng::Host& host, std::string dataFolderName = "", bool webBuild = isBrowser());
    // Takes a run made before (on the host's records): the desktop reads the window's state
    // before the window opens, tests install layers first.
    Main(eng::Host& host, std::unique_ptr<ProgramRun> run, std::string dataFolderName = "",
         bool webBuild = isBrowser());
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    // Keeps the window's size, fullscreen and display in the record "window" as they change
    // (a resize once it has settled, a switch at once; what is pending is written at exit).
    void keepWindowState();
    static constexpr double WINDOW_SAVE_DELAY_MS = 500;

    AppController* root() const { return _root; }
    ProgramRun& run() const { return *_run; }
    KeyboardController& keyboard() const { return *_keyboard; }
    bool showsStartupPicture() const { return _startupPicture != nullptr; }

    // The four notifications.
    void rootCreated();
    void resized(eng::WindowSize size);
    void activated();
    void deactivated();

  private:
    void windowStateChanged(const eng::WindowState& state);

    std::unique_ptr<ProgramRun> _run;  // first made, last gone
    eng::Host& _host;
    bool _keepsWindowState = false;
    eng::TimerId _rootTimer = 0;
    eng::TimerId _windowSaveTimer = 0;
    std::string _dataFolderName;
    eng::Image* _startupPicture = nullptr;
    AppController* _root = nullptr;
    std::unique_ptr<KeyboardController> _keyboard;
};
