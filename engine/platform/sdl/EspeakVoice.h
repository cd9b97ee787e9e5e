#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Speech as audio samples, made by espeak-ng on this thread, for the game's own sound output
// (so the music can be ducked while it speaks). espeak-ng keeps process-wide state: calls are
// serialised, and it is set up on first use.
struct SpokenAudio {
    std::vector<int16_t> samples;  // mono
    int sampleRate = 0;            // 0: nothing was made
    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

class EspeakVoice {
  public:
    // language: an espeak-ng language ("en-gb"); wordsPerMinute within 80 to 450.
    static SpokenAudio synthesise(const std::string& utf8, const std::string& language = "en-gb",
                                  int wordsPerMinute = 140);
    // False where espeak-ng cannot start (its data folder missing).
    static bool available();
};

// A 16-bit mono PCM WAV file of the samples, for the sound output's decoder.
std::vector<uint8_t> wavFile(const SpokenAudio& audio);

}  // namespace eng
