/*
 * Speaks one text at a time by one of two paths and lowers the other sounds meanwhile. With a
 * speech service, its begin, end and cancel callbacks arrive on another thread and are posted to
 * the main thread to switch the ducking. Otherwise a worker synthesises a WAV, the main thread
 * plays it through SdlSound, and a timer ends it. Request numbers discard outdated audio, and a
 * shared alive flag disarms closures that run after destruction.
 */
#include "engine/platform/sdl/SdlSpeech.h"

#include <libspeechd.h>

#include <cstdlib>
#include <mutex>

#include "engine/platform/WorkerPool.h"
#include "engine/platform/sdl/EspeakVoice.h"
#include "engine/platform/sdl/SdlSound.h"

namespace eng {

namespace {

constexpr const char* SPEECH_SOUND = "\x01speech";  // a name no data file can have

// speech-dispatcher's callbacks carry no context of ours: the one speaking object is kept here.
std::mutex gServiceMutex;
// Guarded by gServiceMutex, which is held during the call as well, so clearing this waits for a
// callback in progress.
std::function<void(bool speaking)> gServiceEvents;

void onServiceBegin(size_t, size_t, SPDNotificationType) {
    const std::lock_guard lock(gServiceMutex);
    if (gServiceEvents) {
        gServiceEvents(true);
    }
}

void onServiceEnd(size_t, size_t, SPDNotificationType) {
    const std::lock_guard lock(gServiceMutex);
    if (gServiceEvents) {
        gServiceEvents(false);
    }
}

SPDConnection* connectionOf(void* service) {
    return static_cast<SPDConnection*>(service);
}

}  // namespace

SdlSpeech::SdlSpeech(Services services)
    : _services(std::move(services)),
      _worker(std::make_unique<WorkerPool>(1)),
      _alive(std::make_shared<std::atomic<bool>>(true)) {}

SdlSpeech::~SdlSpeech() {
    // Comes first, so closures already posted to the main thread or set on a timer do nothing when
    // they run.
    _alive->store(false);
    if (_service != nullptr) {
        {
            const std::lock_guard lock(gServiceMutex);
            gServiceEvents = nullptr;
        }
        spd_cancel(connectionOf(_service));
        spd_close(connectionOf(_service));
    }
    _worker.reset();  // waits for a synthesis under way
    stop();
}

// Connects on the first text only. A failure is remembered too, so later texts go straight to the
// worker without another attempt.
bool SdlSpeech::openService() {
    if (_serviceTried) {
        return _service != nullptr;
    }
    _serviceTried = true;
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("shardmine", "questions", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    free(error);
    if (connection == nullptr) {
        return false;
    }
    _service = connection;
    connection->callback_begin = onServiceBegin;
    connection->callback_end = onServiceEnd;
    // A cancelled text ends the ducking just as a finished one does.
    connection->callback_cancel = onServiceEnd;
    spd_set_notification_on(connection, SPD_BEGIN);
    spd_set_notification_on(connection, SPD_END);
    spd_set_notification_on(connection, SPD_CANCEL);
    const std::shared_ptr<std::atomic<bool>> alive = _alive;
    auto post = _services.postToMain;
    SdlSound* sound = &_services.sound;
    const std::lock_guard lock(gServiceMutex);
    // SdlSound has no locking, so its ducking is changed on the main thread only. The exception is
    // 0, which matches no channel id, because the service's voice doesn't play through the mixer.
    gServiceEvents = [alive, post, sound](bool speaking) {
        post([alive, sound, speaking]() {
            if (alive->load()) {
                sound->duck(speaking, 0);
            }
        });
    };
    return true;
}

std::string SdlSpeech::problem() const {
    if (_service != nullptr || EspeakVoice::available()) {
        return {};
    }
    return "This computer has no voice to read aloud with (install espeak-ng or "
           "speech-dispatcher).";
}

void SdlSpeech::speak(const std::string& text) {
    // Done before the empty check, so speaking an empty text simply silences the current one.
    stop();
    if (text.empty()) {
        return;
    }
    if (openService()) {
        spd_say(connectionOf(_service), SPD_TEXT, text.c_str());
        return;
    }
    // stop() has raised the number as well: the first text gets 2 and the next gets 4, so audio
    // arriving late with 2 no longer matches in playAudio.
    const uint64_t request = ++_request;
    const std::shared_ptr<std::atomic<bool>> alive = _alive;
    auto post = _services.postToMain;
    _worker->post([this, alive, post, request, text]() {
        SpokenAudio audio = EspeakVoice::synthesise(text);
        // Failed synthesis travels on as an empty WAV, which playAudio ignores.
        std::vector<uint8_t> wav = audio.sampleRate > 0 ? wavFile(audio) : std::vector<uint8_t>{};
        post([this, alive, request, wav = std::move(wav), seconds = audio.seconds()]() {
            if (alive->load()) {
                playAudio(request, wav, seconds);
            }
        });
    });
}

void SdlSpeech::playAudio(uint64_t request, const std::vector<uint8_t>& wav, double seconds) {
    if (request != _request || wav.empty()) {
        return;  // replaced or stopped meanwhile, or nothing made
    }
    if (!_services.sound.load(SPEECH_SOUND, wav)) {
        return;
    }
    _channel = _services.sound.play(SPEECH_SOUND, 0, 0);
    _services.sound.duck(true, _channel);
    const std::shared_ptr<std::atomic<bool>> alive = _alive;
    // Stands in for an end-of-sound signal. Two seconds of speech give 2100 ms; finished() halts
    // the channel, so the extra 100 ms keeps the last words from being cut off.
    _endTimer = _services.setTimeout(seconds * 1000.0 + 100.0, [this, alive]() {
        if (alive->load()) {
            _endTimer = 0;
            finished();
        }
    });
}

// Reached from both the timer and stop(), and harmless when nothing plays: the channel is then 0
// and the volumes just return to full.
void SdlSpeech::finished() {
    if (_channel != 0) {
        _services.sound.stop(_channel);
        _channel = 0;
    }
    _services.sound.duck(false, 0);
}

void SdlSpeech::stop() {
    // Makes any synthesis still on the worker outdated, since that job can't be called back.
    ++_request;
    if (_service != nullptr) {
        spd_cancel(connectionOf(_service));
    }
    if (_endTimer != 0) {
        _services.clearTimeout(_endTimer);
        _endTimer = 0;
    }
    finished();
}

}  // namespace eng
