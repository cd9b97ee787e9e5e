#include "engine/platform/sdl/DisplayLoss.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace eng {

namespace {

// Xlib's types, as far as used here: the handler gets the display it lost.
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);

std::function<void()>& lastWords() {
    static std::function<void()> words;
    return words;
}

void say(const char* text) {
    (void)!::write(STDERR_FILENO, text, std::strlen(text));
}

int displayLost(void*) {
    // Xlib calls this from inside the call that found the connection gone, on the thread that
    // made it (the window's, between frames). A second loss while the last words run (they
    // touch no display, but the libraries they call might) ends at once.
    static bool ending = false;
    if (!ending) {
        ending = true;
        say("shardmine: the display went away; saving and closing\n");
        if (std::function<void()> words = std::exchange(lastWords(), {})) {
            words();
        }
    }
    // Never back into Xlib (it would end the program its own way) nor through exit(), whose
    // handlers would close a display that is gone.
    ::_exit(1);
}

}  // namespace

bool DisplayLoss::watch(std::function<void()> words) {
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (x11 == nullptr) {
        return false;
    }
    auto set = reinterpret_cast<SetIoErrorHandler>(::dlsym(x11, "XSetIOErrorHandler"));
    ::dlclose(x11);  // SDL keeps it loaded
    if (set == nullptr) {
        return false;
    }
    lastWords() = std::move(words);
    set(&displayLost);
    return true;
}

void DisplayLoss::forget() {
    lastWords() = {};
}

}  // namespace eng
