#pragma once

#include <string>

#include "art/Art.h"

namespace assetc {

// Writes EmbeddedAssets.h and EmbeddedAssets.cpp: the loading background (one picture, drawn
// at the middle set's scale) and the loading atlas of each set, as byte arrays.
void writeEmbeddedAssets(const std::string& dir, const Fonts& fonts, const Palette& pal);

}  // namespace assetc
