// Settings every test process needs, whether ctest or a developer starts the binary.
#include <cstdlib>

namespace {

// SDL tests run without a display or a sound card.
const bool sdlDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace

// Leaks inside system libraries that we do not own (SDL drivers, fontconfig, glib, X11, D-Bus).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\n"
           "leak:libfontconfig\n"
           "leak:libglib\n"
           "leak:libdbus\n"
           "leak:libX11\n";
}
