/*
 * Turns text into 16-bit samples with espeak-ng and packs samples into a WAV file in memory.
 * synthesise() passes the address of its sample list along with the text, and espeak-ng hands that
 * back to collect(), which appends each piece of sound. Both EspeakVoice calls hold the same mutex
 * around start(), which tries the setup once and remembers a failure. wavFile() touches no shared
 * state and needs no lock.
 */
#include "engine/platform/sdl/EspeakVoice.h"

#include <espeak-ng/speak_lib.h>

#include <cstring>
#include <mutex>

namespace eng {

namespace {

std::mutex gVoiceMutex;  // espeak-ng's own state is process-wide
int gSampleRate = 0;     // 0: not tried yet, -1: espeak-ng could not start

int collect(short* wav, int count, espeak_EVENT* events) {
    // Espeak-ng signals the end of a synthesis with a null wav, so a call may bring no samples.
    if (wav != nullptr && count > 0 && events != nullptr && events->user_data != nullptr) {
        auto* samples = static_cast<std::vector<int16_t>*>(events->user_data);
        samples->insert(samples->end(), wav, wav + count);
    }
    // 0 lets the synthesis go on; 1 would stop it.
    return 0;
}

// Call with the mutex held.
bool start() {
    if (gSampleRate == 0) {
        // In this mode the samples go to the callback and are not played.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, 0);
        gSampleRate = rate > 0 ? rate : -1;
        if (gSampleRate > 0) {
            espeak_SetSynthCallback(collect);
        }
    }
    return gSampleRate > 0;
}

// Writes value's low `bytes` bytes at `at`, least significant first.
void putLittleEndian(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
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
    // The size includes the closing NUL. The last argument reaches collect() as user_data.
    if (espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                     &audio.samples) != EE_OK) {
        // Drops a partial result, so that a failure gives no samples and a rate of 0.
        audio.samples.clear();
        return audio;
    }
    espeak_Synchronize();
    audio.sampleRate = gSampleRate;
    return audio;
}

std::vector<uint8_t> wavFile(const SpokenAudio& audio) {
    constexpr size_t HEADER = 44;
    const auto dataBytes = static_cast<uint32_t>(audio.samples.size() * 2);
    const auto rate = static_cast<uint32_t>(audio.sampleRate);
    // Written in place into a buffer of its final size (the header, then the samples).
    std::vector<uint8_t> out(HEADER + dataBytes);
    std::memcpy(out.data(), "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 1000 samples make 2000 data bytes, and 2036
    // is written here.
    putLittleEndian(out, 4, 36 + dataBytes, 4);
    std::memcpy(out.data() + 8, "WAVEfmt ", 8);
    putLittleEndian(out, 16, 16, 4);
    putLittleEndian(out, 20, 1, 2);  // PCM
    putLittleEndian(out, 22, 1, 2);  // mono
    putLittleEndian(out, 24, rate, 4);
    // Bytes per second, at two bytes a sample: 22050 Hz gives 44100.
    putLittleEndian(out, 28, rate * 2, 4);
    putLittleEndian(out, 32, 2, 2);
    putLittleEndian(out, 34, 16, 2);
    std::memcpy(out.data() + 36, "data", 4);
    putLittleEndian(out, 40, dataBytes, 4);
    for (size_t i = 0; i < audio.samples.size(); ++i) {
        // The cast keeps the bits of negative samples: -2 becomes 0xFFFE, stored as FE FF.
        putLittleEndian(out, HEADER + 2 * i, static_cast<uint16_t>(audio.samples[i]), 2);
    }
    return out;
}

}  // namespace eng
