#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Juggler.h"

namespace eng {

// A frame animation: an image whose texture steps through frames. Every frame lasts 1 / fps
// seconds unless given its own duration. It plays on a juggler (add it to Juggler::main()) or
// is stepped by hand with advanceTime / setCurrentFrame. The image keeps the size of the first
// frame.
class MovieClip : public Image, public Animatable {
  public:
    explicit MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps = 12);

    int numFrames() const { return int(_frames.size()); }
    float frameDuration(int frame) const;
    void setFrameDuration(int frame, float seconds);
    float fps() const { return _fps; }
    // Changes the rate; frames with their own duration keep them.
    void setFps(float fps);
    float totalTime() const;

    int currentFrame() const { return _current; }
    void setCurrentFrame(int frame);  // clamped; restarts the frame's time

    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // play() after a completed (non-looping) run starts again from frame 0.
    void play();
    void pause();
    void stop();  // pauses and goes back to frame 0
    bool isPlaying() const { return _playing; }
    // A non-looping clip has shown its last frame for that frame's whole duration.
    bool isComplete() const { return _complete; }

    // Called each time the clip passes the end of its last frame (every round when looping).
    void setCompleteCallback(std::function<void()> fn) { _onComplete = std::move(fn); }

    void advanceTime(float seconds) override;

  private:
    struct Frame {
        std::shared_ptr<Texture> texture;
        float duration;  // < 0: 1 / fps
    };
    void showFrame(int frame);

    std::vector<Frame> _frames;
    float _fps;
    int _current = 0;
    float _frameTime = 0;  // time spent on the current frame
    bool _loop = true;
    bool _playing = true;
    bool _complete = false;
    std::function<void()> _onComplete;
};

}  // namespace eng
