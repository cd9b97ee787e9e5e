/*
 * Turns elapsed time into a frame index and shows that frame through the image's setTexture().
 * Time gathers in _frameTime and is spent one frame duration at a time, and the remainder carries
 * over to the next call. Passing the end either wraps to frame 0 or marks the clip complete. The
 * callback runs last, once the new state is in place.
 */
#include "engine/display/MovieClip.h"

#include <algorithm>

namespace eng {

// The base copies the first texture before the loop below moves the textures out.
MovieClip::MovieClip(std::vector<std::shared_ptr<Texture>> frames, float fps)
    : Image(frames.empty() ? nullptr : frames.front()), _fps(fps > 0 ? fps : 12) {
    for (auto& t : frames)
        _frames.push_back({std::move(t), -1});
}

float MovieClip::frameDuration(int frame) const {
    if (frame < 0 || frame >= numFrames())
        return 0;
    float d = _frames[frame].duration;
    return d >= 0 ? d : 1.0f / _fps;
}

void MovieClip::setFrameDuration(int frame, float seconds) {
    // Negative values become 0, since a stored negative means "use 1 / fps".
    if (frame >= 0 && frame < numFrames())
        _frames[frame].duration = std::max(seconds, 0.0f);
}

void MovieClip::setFps(float fps) {
    if (fps > 0)
        _fps = fps;
}

float MovieClip::totalTime() const {
    float t = 0;
    for (int i = 0; i < numFrames(); ++i)
        t += frameDuration(i);
    return t;
}

void MovieClip::showFrame(int frame) {
    _current = frame;
    if (frame >= 0 && frame < numFrames())
        setTexture(_frames[frame].texture);
}

void MovieClip::setCurrentFrame(int frame) {
    if (_frames.empty())
        return;
    showFrame(std::clamp(frame, 0, numFrames() - 1));
    _frameTime = 0;
    _complete = false;
}

void MovieClip::play() {
    // Going to frame 0 also clears _complete, without which advanceTime() would keep returning at
    // once.
    if (_complete) {
        setCurrentFrame(0);
    }
    _playing = true;
}

void MovieClip::pause() {
    _playing = false;
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

void MovieClip::advanceTime(float seconds) {
    if (!_playing || _complete || seconds <= 0 || _frames.empty())
        return;
    _frameTime += seconds;
    int frame = _current;
    bool passedEnd = false;
    // Guard against frames of zero duration looping forever.
    for (int steps = 0; steps < 100000; ++steps) {
        float d = frameDuration(frame);
        if (_frameTime < d)
            break;
        // At 0.1 s a frame, 0.25 s from frame 0 of a longer clip passes frames 0 and 1 and leaves
        // about 0.05 s on frame 2.
        _frameTime -= d;
        if (frame + 1 < numFrames()) {
            ++frame;
        } else if (_loop) {
            frame = 0;
            passedEnd = true;
            if (totalTime() <= 0) {
                _frameTime = 0;
                break;
            }
        } else {
            _frameTime = 0;
            _complete = true;
            _playing = false;
            passedEnd = true;
            break;
        }
    }
    if (frame != _current)
        showFrame(frame);
    // A flag, so a step that wraps several times still makes one call.
    if (passedEnd && _onComplete) {
        // Copy: the callback may replace itself or destroy the clip.
        auto fn = _onComplete;
        fn();
    }
}

}  // namespace eng
