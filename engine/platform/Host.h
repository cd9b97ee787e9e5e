#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FrameLoop.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Keys.h"
#include "engine/platform/RecordStore.h"
#include "engine/platform/TimerQueue.h"
#include "engine/render/Renderer.h"

namespace eng {

class Stage;

// A playing sound; 0 is never a channel.
using ChannelId = uint64_t;

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// What a desktop remembers of its window between runs.
struct WindowState {
    WindowSize windowed;      // the window's size in window units while it does not fill a screen
    bool fullscreen = false;  // filling the display it is on
    int display = 0;          // index of the display the window is on
    bool operator==(const WindowState&) const = default;
};

// A file the user chose to bring in (Host::chooseFile).
struct ChosenFile {
    bool chosen = false;    // false: cancelled, or the host cannot ask
    bool tooLarge = false;  // chosen, but larger than asked for: bytes stay empty
    std::string name;       // the file's own name, without folders
    std::string bytes;
};

// The one seam between the game and the platform. Every callback runs on the main thread,
// from the frame loop or the event loop, never inside the call that asked for it.
class Host {
  public:
    virtual ~Host() = default;

    // The 425 x 320 stage; its viewport follows the window.
    virtual Stage& stage() = 0;

    // Window size in pixels, and the callback run after the window was resized.
    virtual WindowSize windowSize() const = 0;
    virtual void setResizeCallback(std::function<void(WindowSize)> fn) = 0;

    // Filling the window's own display, and the state worth remembering; the callback runs after
    // it changed (fullscreen switched, window resized or moved to another display). A host
    // without a window of its own keeps the defaults and refuses fullscreen.
    virtual WindowState windowState() const { return {windowSize(), false, 0}; }
    virtual bool setFullscreen(bool on) { return !on; }
    virtual void setWindowStateCallback(std::function<void(const WindowState&)> fn) { (void)fn; }

    // The program came to the foreground / went to the background (focus, minimising).
    virtual void setActivateCallback(std::function<void()> fn) = 0;
    virtual void setDeactivateCallback(std::function<void()> fn) = 0;

    // Per logic frame (60 a second).
    virtual CallbackId addFrameCallback(std::function<void()> fn) = 0;
    virtual void removeFrameCallback(CallbackId id) = 0;

    // One-shot timers on the host clock.
    virtual TimerId setTimeout(double ms, std::function<void()> fn) = 0;
    virtual void clearTimeout(TimerId id) = 0;
    virtual double nowMs() const = 0;

    // Stopped: no logic frame runs and nothing is drawn (timers and loads still complete).
    // Hands a picture to the renderer now; true when the renderer keeps its own copy, so the
    // caller may release the picture's pixels (PixelImage::releasePixels). False by default
    // and wherever pictures are drawn from their pixels (headless, software).
    virtual bool uploadPicture(const PixelImage& image) {
        (void)image;
        return false;
    }
    // The renderer drops its copy of a picture that will not be drawn again.
    virtual void forgetPicture(const PixelImage& image) { (void)image; }
    // Starts reading and decoding a picture of the data folder on a worker thread, for a load
    // that asks for the same file later in its turn (that request still goes through
    // loadFile, in order). The result: the picture, or none when it cannot be read or decoded.
    // An invalid future where the host has no workers (the picture is then decoded when its
    // bytes arrive). A picture wider or taller than maxSide pixels (0: any) is not decoded.
    virtual std::future<std::optional<PixelImage>> decodePictureAhead(const std::string& path,
                                                                      int maxSide = 0) {
        (void)path;
        (void)maxSide;
        return {};
    }

    virtual void startFrameLoop() = 0;
    virtual void stopFrameLoop() = 0;
    virtual bool frameLoopRunning() const = 0;

    // Reads a file below the host's data folder (a relative path without ".." parts); the
    // callback runs on a later tick with ok false when the file is missing or unreadable.
    virtual void loadFile(const std::string& path,
                          std::function<void(bool ok, std::vector<uint8_t> bytes)> done) = 0;

    virtual RecordStore& records() = 0;

    // HTTP GET; the reply is delivered on the main thread.
    virtual void httpGet(const std::string& url, int timeoutMs,
                         std::function<void(HttpResponse)> done) = 0;

    // Any HTTP request (PUT, POST with a body and headers); the reply on the main thread, on a
    // later tick. A host that cannot send one answers "not supported".
    virtual void httpSend(const HttpRequest& request, std::function<void(HttpResponse)> done) = 0;

    // Opens an http or https address in the system's browser; false when refused or failed.
    virtual bool openURL(const std::string& url) = 0;

    // Whether offerFile and chooseFile reach the user (the game then offers "Save my progress"
    // and "Load progress").
    virtual bool offersFiles() const { return false; }
    // Hands a file to the user to keep ("Save my progress"): the page downloads it. False when
    // the host cannot.
    virtual bool offerFile(const std::string& suggestedName, const std::string& mimeType,
                           const std::string& bytes) {
        (void)suggestedName;
        (void)mimeType;
        (void)bytes;
        return false;
    }
    // Asks the user for a file ("Load progress", "Open set"); accept filters the choice
    // (".json"), a file above maxBytes comes back tooLarge. In the page it must be asked inside
    // the tap or key press that wants it. done runs later, also when nothing was chosen.
    virtual void chooseFile(const std::string& accept, size_t maxBytes,
                            std::function<void(ChosenFile)> done) {
        (void)accept;
        (void)maxBytes;
        setTimeout(0, [done = std::move(done)] { done(ChosenFile{}); });
    }

    // Language tags of the user, most preferred first ("en-GB", "de", ...).
    virtual std::vector<std::string> preferredLanguages() const = 0;

    virtual std::optional<std::string> startParameter(const std::string& name) const = 0;
    // The origin ("https://host[:port]") of the page the program runs in; "" outside a page.
    virtual std::string pageOrigin() const { return ""; }

    // Sounds: loadSound decodes and keeps a sound under a name (false when it cannot be
    // decoded); playSound starts it at startMs and loops back to that point `loops` more times
    // (0 plays once), returning its channel or 0 when nothing was started; stopChannel stops
    // it (unknown or finished channels are ignored). Several sounds play at once.
    virtual bool loadSound(const std::string& name, const std::vector<uint8_t>& bytes) = 0;
    // Starts reading and decoding a sound of the data folder on a worker thread, for a
    // loadSound of the same name later in its turn, which then takes that result instead of
    // decoding its bytes again. Nothing where the host has no workers.
    virtual void decodeSoundAhead(const std::string& path, const std::string& name) {
        (void)path;
        (void)name;
    }
    virtual ChannelId playSound(const std::string& name, double startMs, int loops) = 0;
    virtual void stopChannel(ChannelId channel) = 0;

    // Reading aloud: speak says the text in the platform's voice, replacing what it was saying,
    // with the other sounds quieter meanwhile; stopSpeaking ends it. speechProblem is empty
    // where there is a voice and says why not, in a pupil's words, where there is none (speak
    // then does nothing).
    virtual std::string speechProblem() const {
        return "There is no voice to read aloud with here.";
    }
    virtual void speak(const std::string& text) { (void)text; }
    virtual void stopSpeaking() {}

    // The user asked the platform for less motion (the browser's prefers-reduced-motion, the
    // desktop's animations switched off).
    virtual bool prefersReducedMotion() const { return false; }

    // Text input for the name field: while on, typed text arrives as UTF-8.
    virtual void startTextInput() = 0;
    virtual void stopTextInput() = 0;
    virtual void setTextCallback(std::function<void(const std::string& utf8)> fn) = 0;
    virtual void setKeyCallback(std::function<void(Key, KeyMods)> fn) = 0;
    virtual void setPasteCallback(std::function<void(const std::string& utf8)> fn) = 0;
};

}  // namespace eng
