#include "engine/platform/sdl/EspeakVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "func/SpokenText.h"
#include "general/SubGameIds.h"

namespace {

// The loudness of each 20 ms of the audio (root mean square, 0 to 1).
std::vector<double> loudness(const eng::SpokenAudio& audio) {
    const size_t window = size_t(audio.sampleRate / 50);
    std::vector<double> out;
    for (size_t start = 0; start + window <= audio.samples.size(); start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            const double s = audio.samples[i] / 32768.0;
            sum += s * s;
        }
        out.push_back(std::sqrt(sum / double(window)));
    }
    return out;
}

// A few questions as a pupil hears them: speech of a sensible length, neither silence nor a
// run of noise (speech has loud syllables and quiet gaps between them), longer for more words.
TEST(EspeakVoice, QuestionsBecomeSpeech) {
    if (!eng::EspeakVoice::available()) {
        GTEST_SKIP() << "espeak-ng cannot start here (its data is missing)";
    }
    const struct {
        int32_t topic;
        const char* shown;
    } questions[] = {
        {SubGameIds::MULTIPLICATION, "7 x 8 = ?"},
        {SubGameIds::FRACTIONS, "3/4 of 20"},
        {SubGameIds::ROUND_NUMBERS, "Round 3450 to the nearest 100"},
    };
    double previousSeconds = 0;
    for (const auto& q : questions) {
        const std::string spoken = spokenText(q.shown, q.topic);
        const eng::SpokenAudio audio = eng::EspeakVoice::synthesise(spoken);
        SCOPED_TRACE(spoken);
        ASSERT_GT(audio.sampleRate, 8000);
        // About two to three words a second at the pace set for young listeners.
        EXPECT_GT(audio.seconds(), 0.6);
        EXPECT_LT(audio.seconds(), 6.0);
        const std::vector<double> levels = loudness(audio);
        int loud = 0, quiet = 0;
        for (double level : levels) {
            loud += level > 0.05;
            quiet += level < 0.01;
        }
        EXPECT_GT(loud, int(levels.size() / 4)) << "mostly silence";
        EXPECT_GT(quiet, 2) << "no gap anywhere: noise, not speech";
        EXPECT_GT(audio.seconds(), previousSeconds) << "more words should take longer";
        previousSeconds = audio.seconds();
    }
}

TEST(EspeakVoice, WavFileHoldsTheSamples) {
    eng::SpokenAudio audio;
    audio.sampleRate = 22050;
    audio.samples = {0, 1000, -1000, 32767, -32768};
    const std::vector<uint8_t> wav = eng::wavFile(audio);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    uint32_t rate = 0;
    std::memcpy(&rate, wav.data() + 24, 4);
    EXPECT_EQ(rate, 22050u);
    int16_t last = 0;
    std::memcpy(&last, wav.data() + 52, 2);
    EXPECT_EQ(last, -32768);
}

}  // namespace
