#pragma once

#include <string>

namespace assetc {

// Renders every atlas, picture and font of one set of a written data folder onto one PNG, each
// frame labelled with its name, and sample lines of both fonts at the sizes the game uses.
// Returns false (with a message on stderr) when the folder lacks files.
bool writeContactSheet(const std::string& assetsDir, const std::string& artDir,
                       const std::string& setId, const std::string& outPng);

}  // namespace assetc
