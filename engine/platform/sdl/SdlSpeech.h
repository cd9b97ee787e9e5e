#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/TimerQueue.h"

namespace eng {

class SdlSound;
class WorkerPool;

// Reading aloud on the desktop. Where the desktop's speech service (speech-dispatcher) answers,
// it speaks in the user's chosen voice; otherwise espeak-ng makes the audio on a worker and it
// plays through the game's own sound output. Either way the other sounds (the music) are
// ducked while it speaks. A newer text replaces one still being spoken.
class SdlSpeech {
  public:
    struct Services {
        SdlSound& sound;
        std::function<TimerId(double ms, std::function<void()>)> setTimeout;
        std::function<void(TimerId)> clearTimeout;
        std::function<void(std::function<void()>)> postToMain;  // from any thread
    };

    explicit SdlSpeech(Services services);
    ~SdlSpeech();
    SdlSpeech(const SdlSpeech&) = delete;
    SdlSpeech& operator=(const SdlSpeech&) = delete;

    // Empty when there is a voice; otherwise why not, in a pupil's words.
    std::string problem() const;
    void speak(const std::string& text);
    void stop();

  private:
    bool openService();
    void playAudio(uint64_t request, const std::vector<uint8_t>& wav, double seconds);
    void finished();

    Services _services;
    std::unique_ptr<WorkerPool> _worker;
    void* _service = nullptr;  // speech-dispatcher's connection (its type has no forward name)
    bool _serviceTried = false;
    uint64_t _request = 0;  // the newest text's number; older results are dropped
    uint64_t _channel = 0;  // the espeak-ng audio playing
    TimerId _endTimer = 0;
    std::shared_ptr<std::atomic<bool>> _alive;  // false once destroyed, for late callbacks
};

}  // namespace eng
