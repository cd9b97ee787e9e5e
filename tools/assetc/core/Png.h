#pragma once

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace assetc {

// PNG bytes of a picture (RGBA, 8 bits); no timestamps or other varying chunks, so equal
// pixels give equal bytes.
std::vector<unsigned char> encodePng(const eng::PixelImage& image);
// Decodes PNG bytes into RGBA; an empty picture when they do not decode.
eng::PixelImage decodePng(const std::vector<unsigned char>& bytes);

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
bool writeFile(const std::string& path, const std::string& text);
std::vector<unsigned char> readFile(const std::string& path);

}  // namespace assetc
