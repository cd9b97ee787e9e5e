#pragma once

#include <string>
#include <vector>

namespace assetc {

struct ResolutionSet {
    std::string id;  // "ld", "sd", "hd": the file-name suffix after the underscore
    double scale;    // texture scale: pixels per logical unit
};

// The three sets of the data folder.
const std::vector<ResolutionSet>& resolutionSets();

// An atlas of the data folder: its path without suffix and extension, e.g. "images/game".
struct AtlasInfo {
    std::string path;
};
const std::vector<AtlasInfo>& dataFolderAtlases();

struct BuildOptions {
    std::string artDir;       // art/ sources: palette, music score
    std::string dataDir;      // data/: json/*.json copied as they are
    std::string outDir;       // the data folder to write
    std::string embeddedDir;  // where EmbeddedAssets.h/.cpp go; empty: not written
};

// Writes the whole data folder (and the embedded sources). Files whose bytes are unchanged are
// not rewritten. Throws std::runtime_error with a readable message on any failure.
void buildDataFolder(const BuildOptions& options);

}  // namespace assetc
