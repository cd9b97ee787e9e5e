#pragma once

#include <vector>

#include "sound/Synth.h"

namespace assetc {

// MP3 with libmp3lame, constant bit rate, without the VBR info tag: equal input, equal bytes.
std::vector<unsigned char> encodeMp3(const Pcm& pcm, int kbps);

}  // namespace assetc

namespace assetc {

// Decodes MP3 bytes with lame's own decoder (mono mix, floats); empty when nothing decodes.
Pcm decodeMp3(const std::vector<unsigned char>& bytes);

}  // namespace assetc
