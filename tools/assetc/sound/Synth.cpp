/*
 * Synthesises the sound effects and the looping music from sines, triangles and noise. Each public
 * function makes a silent buffer, lets tone, kick and hat add their samples into it through a
 * Mixer, and scales the finished sum with normalise, so amplitudes given along the way only set
 * the balance between parts. Noise and random values start from fixed seeds, which makes repeated
 * calls give the same result. The music is parsed completely before it is rendered bar by bar.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace assetc {

namespace {
constexpr double TAU = 6.283185307179586;
constexpr int RATE = 44100;

// Deterministic noise.
struct Noise {
    // The seed must not be 0, because the shifts and xors would then yield 0 for ever. Each sound
    // makes its own Noise, so it does not depend on what was synthesised before.
    uint32_t s = 0x9E3779B9u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 16 bits map to -1 up to just under 1.
        return float(s & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// Adds into a buffer that wraps round when asked to (the looping music).
struct Mixer {
    std::vector<float>& buf;
    bool wrap;
    // The second modulo handles negative positions, where % gives a negative result: with n = 100,
    // -3 becomes 97 and 105 becomes 5. Without wrap, samples outside the buffer are dropped.
    void add(long i, float v) {
        long n = long(buf.size());
        if (wrap)
            i = ((i % n) + n) % n;
        if (i >= 0 && i < n)
            buf[size_t(i)] += v;
    }
};

enum class Voice { Bell, Pluck, Pad, Bass };

// Adds one note that is held for dur seconds and then fades over a tail, so it occupies more time
// than dur and overlaps what follows.
void tone(Mixer& m, double start, double dur, double freq, double amp, Voice v) {
    long s0 = long(start * RATE);
    double tail = v == Voice::Pad ? 0.25 : v == Voice::Bass ? 0.12 : 0.6;
    long n = long((dur + tail) * RATE);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / RATE;
        double env, x;
        // The release factor is exactly 1 at t = dur, so the fade begins without a jump. A pad has
        // fallen to about 3% when its 0.25 s tail ends.
        double rel = t > dur ? std::exp(-(t - dur) * (v == Voice::Pad ? 14 : 10)) : 1;
        switch (v) {
            case Voice::Bell:  // soft mallet: a sine with a touch of its fourth partial
                // The first factor is a short attack, here full after 1/300 s, which avoids a
                // click at the start. The pad's factor of 6 makes it swell over about 0.17 s
                // instead.
                env = std::min(1.0, t * 300) * std::exp(-t * 3.2) * rel;
                x = std::sin(TAU * freq * t) +
                    0.22 * std::sin(TAU * freq * 4.0 * t) * std::exp(-t * 9) +
                    0.12 * std::sin(TAU * freq * 2.0 * t);
                break;
            case Voice::Pluck:
                env = std::min(1.0, t * 400) * std::exp(-t * 6) * rel;
                x = std::sin(TAU * freq * t) +
                    0.4 * std::sin(TAU * freq * 2 * t) * std::exp(-t * 12);
                break;
            case Voice::Pad:
                env = std::min(1.0, t * 6) * rel;
                // The inner sine sways the phase five times a second. The upper partial is
                // slightly off the octave, so it drifts against the fundamental: at 200 Hz, by one
                // cycle in about 1.7 s.
                x = std::sin(TAU * freq * t + 0.3 * std::sin(TAU * 5 * t)) +
                    0.3 * std::sin(TAU * freq * 2.003 * t);
                break;
            case Voice::Bass: {
                env = std::min(1.0, t * 200) * std::exp(-t * 2.5) * rel;
                // ph is the position within the cycle, from 0 to 1; the wave falls from 1 at 0 to
                // -1 at 0.5 and rises again.
                double ph = std::fmod(freq * t, 1.0);
                x = 4 * std::abs(ph - 0.5) - 1;  // triangle
                break;
            }
        }
        m.add(s0 + i, float(amp * env * x));
    }
}

void kick(Mixer& m, double start, double amp) {
    long s0 = long(start * RATE);
    double phase = 0;
    for (long i = 0; i < long(0.25 * RATE); ++i) {
        double t = double(i) / RATE;
        // The pitch drops from 140 Hz towards 50 Hz, so the phase is summed step by step;
        // multiplying the current frequency by t would give the wrong pitch.
        phase += TAU * (50 + 90 * std::exp(-t * 30)) / RATE;
        m.add(s0 + i, float(amp * std::exp(-t * 14) * std::sin(phase)));
    }
}

// The noise is passed by reference so that successive hats continue the sequence and do not sound
// identical.
void hat(Mixer& m, Noise& noise, double start, double amp, double decay) {
    long s0 = long(start * RATE);
    float prev = 0;
    for (long i = 0; i < long(0.12 * RATE); ++i) {
        double t = double(i) / RATE;
        float n = noise.next();
        float hp = n - prev;  // crude high pass
        prev = n;
        m.add(s0 + i, float(amp * std::exp(-t * decay) * hp));
    }
}

// Reads a letter, an optional # or b, and one octave digit, and counts semitones from A4. "A4"
// gives 12 * 5 + 9 = 69, hence 440 Hz; "Cb4" gives 59, the same as "B3".
double noteFreq(const std::string& name) {
    static const std::map<char, int> semis = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !semis.count(name[0]))
        throw std::runtime_error("bad note \"" + name + "\"");
    int s = semis.at(name[0]);
    size_t i = 1;
    if (name[i] == '#')
        ++s, ++i;
    else if (name[i] == 'b')
        --s, ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::runtime_error("bad note \"" + name + "\"");
    int octave = name[i] - '0';
    int midi = 12 * (octave + 1) + s;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Pcm make(double seconds) {
    Pcm p;
    p.rate = RATE;
    p.samples.assign(size_t(seconds * RATE), 0.0f);
    return p;
}

// Blank pieces are dropped, so bar lines at either end are harmless: "| C | G |" gives two bars.
// The last piece also ignores a carriage return, as left by Windows line ends.
std::vector<std::string> splitBars(const std::string& rest) {
    std::vector<std::string> bars;
    std::string cur;
    for (char c : rest) {
        if (c == '|') {
            if (cur.find_first_not_of(" \t") != std::string::npos)
                bars.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (cur.find_first_not_of(" \t\r") != std::string::npos)
        bars.push_back(cur);
    return bars;
}
}  // namespace

// Raises quiet sound as well as lowering loud sound. Silence is left alone, which avoids dividing
// by 0.
void normalise(Pcm& pcm, float peak) {
    float m = 0;
    for (float s : pcm.samples)
        m = std::max(m, std::abs(s));
    if (m > 0)
        for (float& s : pcm.samples)
            s *= peak / m;
}

Pcm synthHit() {
    Pcm p = make(0.35);
    Mixer m{p.samples, false};
    Noise noise;
    // The frequencies are not multiples of each other, which sounds metallic, and higher ones die
    // sooner: after 0.1 s the first is at 17% of its start and the last at 3%.
    for (auto [f, a, d] : {std::tuple{310.0, 0.6, 18.0}, {845.0, 0.35, 26.0}, {1370.0, 0.2, 34.0}})
        for (size_t i = 0; i < p.samples.size(); ++i) {
            double t = double(i) / RATE;
            m.add(long(i), float(a * std::exp(-t * d) * std::sin(TAU * f * t)));
        }
    hat(m, noise, 0, 0.5, 60);
    normalise(p, 0.8f);
    return p;
}

Pcm synthCrash() {
    Pcm p = make(0.8);
    Mixer m{p.samples, false};
    Noise noise;
    hat(m, noise, 0, 0.6, 25);
    uint32_t seed = 12345;
    // Relies on unsigned overflow wrapping; the upper 24 bits become a value from 0 to just under
    // 1.
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1 << 24);
    };
    for (int k = 0; k < 14; ++k) {
        // Multiplying two random values crowds the starts towards the beginning, averaging 0.075
        // s. The latest tinkle ends before 0.7 s, inside the buffer.
        double start = 0.3 * rnd() * rnd(), f = 1800 + 3200 * rnd();
        long s0 = long(start * RATE);
        for (long i = 0; i < long(0.4 * RATE); ++i) {
            double t = double(i) / RATE;
            m.add(s0 + i, float(0.25 * std::exp(-t * 14) * std::sin(TAU * f * t)));
        }
    }
    normalise(p, 0.75f);
    return p;
}

Pcm synthExplode() {
    Pcm p = make(1.2);
    Mixer m{p.samples, false};
    Noise noise;
    float lp = 0;
    for (size_t i = 0; i < p.samples.size(); ++i) {
        double t = double(i) / RATE;
        // Low-passed noise whose cut-off falls as the boom fades.
        double cut = 0.02 + 0.25 * std::exp(-t * 5);
        // Moves lp a fraction of the way towards each new noise value; the smaller the fraction,
        // the duller the sound. It falls from 0.27 towards 0.02.
        lp += float(cut) * (noise.next() - lp);
        double env = std::min(1.0, t * 400) * std::exp(-t * 3.2);
        m.add(long(i), float(env * lp * 3.5));
    }
    kick(m, 0, 0.9);
    normalise(p, 0.85f);
    return p;
}

Pcm synthComplete() {
    Pcm p = make(1.9);
    Mixer m{p.samples, false};
    const char* notes[] = {"C5", "E5", "G5", "C6"};
    for (int i = 0; i < 4; ++i)
        tone(m, i * 0.12, 0.25, noteFreq(notes[i]), 0.5, Voice::Bell);
    // These bells would ring until 2.15 s, but by the buffer's end at 1.9 s they have faded below
    // a thousandth, so the cut is not heard.
    for (const char* n : {"C5", "E5", "G5", "C6"})
        tone(m, 0.55, 1.0, noteFreq(n), 0.3, Voice::Bell);
    tone(m, 0.55, 1.0, noteFreq("C3"), 0.35, Voice::Bass);
    normalise(p, 0.8f);
    return p;
}

Pcm synthGameOver() {
    Pcm p = make(2.0);
    Mixer m{p.samples, false};
    const char* notes[] = {"G4", "F#4", "F4", "E4"};
    const double len[] = {0.28, 0.28, 0.28, 0.9};
    // t adds up to 1.74 s, and the last pad's 0.25 s tail ends at 1.99 s, just inside the buffer.
    double t = 0;
    for (int i = 0; i < 4; ++i) {
        tone(m, t, len[i], noteFreq(notes[i]), 0.45, Voice::Pad);
        tone(m, t, len[i], noteFreq(notes[i]) / 2, 0.25, Voice::Bass);
        t += len[i];
    }
    normalise(p, 0.55f);  // a held pad: quieter peak, same loudness as the others
    return p;
}

Pcm synthMusic(const std::string& score) {
    double tempo = 100;
    int beatsPerBar = 4;
    std::vector<std::string> chordBars, melodyBars;
    std::istringstream in(score);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        std::string rest;
        std::getline(ls, rest);
        if (word == "tempo")
            tempo = std::stod(rest);
        else if (word == "beats_per_bar")
            beatsPerBar = std::stoi(rest);
        else if (word == "chords") {
            auto b = splitBars(rest);
            chordBars.insert(chordBars.end(), b.begin(), b.end());
        } else if (word == "melody") {
            auto b = splitBars(rest);
            melodyBars.insert(melodyBars.end(), b.begin(), b.end());
        } else
            throw std::runtime_error("unknown score line \"" + word + "\"");
    }
    // Chord and melody bars are matched by index, so their lines may be interleaved in the score
    // in whatever way suits it.
    if (chordBars.empty() || chordBars.size() != melodyBars.size())
        throw std::runtime_error("score needs as many chord bars as melody bars");
    // Tempo 100 with 4 beats gives a beat of 0.6 s and a bar of 2.4 s. One tempo holds for the
    // whole piece; if it is set twice, the later value counts.
    const double beat = 60.0 / tempo, bar = beat * beatsPerBar;
    Pcm p = make(bar * double(chordBars.size()));
    Mixer m{p.samples, true};
    Noise noise;
    for (size_t b = 0; b < chordBars.size(); ++b) {
        double t0 = b * bar;
        // Chords: pad and bass, each chord an equal share of the bar.
        std::istringstream cs(chordBars[b]);
        std::vector<std::string> chords;
        for (std::string c; cs >> c;)
            chords.push_back(c);
        // splitBars has dropped blank bars, which keeps this divisor above 0.
        double share = bar / double(chords.size());
        for (size_t c = 0; c < chords.size(); ++c) {
            const std::string& name = chords[c];
            // A trailing m makes the chord minor, with a third of 3 semitones instead of 4: "Am"
            // becomes A3, C4 and E4.
            bool minor = name.size() > 1 && name.back() == 'm';
            std::string root = minor ? name.substr(0, name.size() - 1) : name;
            double f = noteFreq(root + "3");
            double third = f * std::pow(2.0, (minor ? 3 : 4) / 12.0),
                   fifth = f * std::pow(2.0, 7 / 12.0);
            double start = t0 + c * share;
            for (double fr : {f, third, fifth})
                tone(m, start, share * 0.95, fr, 0.07, Voice::Pad);
            // Two chords in a bar of 4 beats get 2 bass notes each, the root and then the fifth,
            // both an octave below the pad.
            int beats = int(std::lround(share / beat));
            for (int k = 0; k < beats; ++k)
                tone(m, start + k * beat, beat * 0.8, (k % 2 ? fifth : f) / 2, 0.32, Voice::Bass);
        }
        // Melody.
        std::istringstream ms(melodyBars[b]);
        double t = t0, total = 0;
        for (std::string tok; ms >> tok;) {
            size_t slash = tok.find('/');
            if (slash == std::string::npos)
                throw std::runtime_error("bad melody token \"" + tok + "\"");
            // A token is a note and its length in beats: "G4/1.5" lasts one and a half, and "r/1"
            // is a rest that only moves the time on.
            double beats = std::stod(tok.substr(slash + 1));
            std::string note = tok.substr(0, slash);
            if (note != "r") {
                tone(m, t, beats * beat * 0.9, noteFreq(note), 0.3, Voice::Bell);
                tone(m, t, beats * beat * 0.9, noteFreq(note) * 2, 0.05, Voice::Pluck);
            }
            t += beats * beat;
            total += beats;
        }
        // Lengths are summed as floating-point numbers, so the comparison allows a tiny error. A
        // bar that is too short or too long would shift the melody against the chords.
        if (std::abs(total - beatsPerBar) > 1e-6)
            throw std::runtime_error("melody bar " + std::to_string(b + 1) +
                                     " does not fill the bar");
        // A light mine-cart rhythm.
        for (int k = 0; k < beatsPerBar; ++k) {
            // In a bar of 4, kicks fall on beats 1 and 3 and hats on 2 and 4, with a softer,
            // shorter hat halfway through each beat.
            if (k % 2 == 0)
                kick(m, t0 + k * beat, 0.35);
            else
                hat(m, noise, t0 + k * beat, 0.12, 18);
            hat(m, noise, t0 + (k + 0.5) * beat, 0.06, 45);
        }
    }
    // Scaling has to wait for the last bar, because its ringing notes are added to the start of
    // the buffer.
    normalise(p, 0.7f);
    return p;
}

}  // namespace assetc
