#pragma once

#include <string>
#include <vector>

namespace assetc {

// Mono sound in floats of -1 to 1.
struct Pcm {
    int rate = 44100;
    std::vector<float> samples;
    double seconds() const { return double(samples.size()) / rate; }
};

// The game's sound effects, synthesised: deterministic, no samples from anywhere.
Pcm synthHit();       // wrong hit: a dull metal clunk
Pcm synthCrash();     // crystals shattering: glassy tinkles
Pcm synthExplode();   // a bomb: a round boom
Pcm synthComplete();  // mission won: a rising bell arpeggio
Pcm synthGameOver();  // mission lost: a gentle falling phrase

// The music from its score text (format in art/music/music_01.txt); it loops seamlessly:
// notes that ring past the end continue at the start. Throws std::runtime_error on a bad score.
Pcm synthMusic(const std::string& score);

// Scales to the given peak.
void normalise(Pcm& pcm, float peak);

}  // namespace assetc
