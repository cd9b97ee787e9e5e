#pragma once

#include <functional>

namespace eng {

// The X display going away under the window (the X server stopped, the session ended, a
// remote display's connection cut). Xlib then calls its I/O error handler and, whatever the
// handler does, ends the program: by default at once, with nothing written. This one first runs
// the program's last words (the game writes what it holds in memory, as at a normal end), says
// why on standard error, and ends the program with exit code 1.
//
// It reaches Xlib through the library SDL itself loaded, so the program does not link X11, and
// where SDL draws without X (Wayland, offscreen) nothing is installed.
class DisplayLoss {
  public:
    // Installs the handler when the X library is loaded; false when it is not (no X display).
    static bool watch(std::function<void()> lastWords);
    // No last words any more (the game that had them is gone); the handler stays.
    static void forget();
};

}  // namespace eng
