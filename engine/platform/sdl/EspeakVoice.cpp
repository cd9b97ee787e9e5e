#include "engine/platform/sdl/EspeakVoice.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

namespace eng {

namespace {

std::mutex gVoiceMutex;  // espeak-ng's own state is process-wide
int gSampleRate = 0;     // 0: not tried yet, -1: espeak-ng could not start

int collect(short* wav, int count, espeak_EVENT* events) {
    if (wav != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto* samples = static_cast<std::vector<int16_t>*>(events->user_data);
        samples->insert(samples->end(), wav, wav + count);
    }
    return 0;
}

// Call with the mutex held.
bool start() {
    if (gSampleRate == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
        gSampleRate = rate > 0 ? rate : -1;
        if (gSampleRate > 0) {
            espeak_SetSynthCallback(collect);
        }
    }
    return gSampleRate > 0;
}

void appendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

bool EspeakVoice::available() {
    const std::lock_guard lock(gVoiceMutex);
    return start();
}

SpokenAudio EspeakVoice::synthesise(const std::string& utf8, const std::string& language,
                                    int wordsPerMinute) {
    const std::lock_guard lock(gVoiceMutex);
    SpokenAudio audio;
    if (!start() || utf8.empty()) {
        return audio;
    }
    espeak_VOICE voice;
    std::memset(&voice, 0, sizeof voice);
    voice.languages = language.c_str();
    if (espeak_SetVoiceByProperties(&voice) != EE_OK) {
        espeak_SetVoiceByName("en");
    }
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);
    if (espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &audio.samples) != EE_OK) {
        audio.samples.clear();
        return audio;
    }
    espeak_Synchronize();
    audio.sampleRate = gSampleRate;
    return audio;
}

std::vector<uint8_t> wavFile(const SpokenAudio& audio) {
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    const auto text = [&out](const char* four) { out.insert(out.end(), four, four + 4); };
    text("RIFF");
    appendLittleEndian(out, 36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, 1, 2);  // PCM
    appendLittleEndian(out, 1, 2);  // mono
    appendLittleEndian(out, static_cast<uint32_t>(audio.sampleRate), 4);
    appendLittleEndian(out, static_cast<uint32_t>(audio.sampleRate) * 2, 4);
    appendLittleEndian(out, 2, 2);
    appendLittleEndian(out, 16, 2);
    text("data");
    appendLittleEndian(out, dataBytes, 4);
    for (int16_t sample : audio.samples) {
        appendLittleEndian(out, static_cast<uint16_t>(sample), 2);
    }
    return out;
}

}  // namespace eng
