#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace icon {

// The program's icon, drawn with the engine from the game's own pictures: three crystals of
// the wall over the pickaxe, on a rounded tile of mine rock.
class IconPainter {
  public:
    // Reads the hd game atlas of a data folder; ok() is false when it is missing or broken.
    explicit IconPainter(const std::filesystem::path& dataFolder);

    bool ok() const { return _ok; }
    const std::string& error() const { return _error; }

    // A square icon of size x size pixels (straight alpha), drawn four times larger and
    // averaged down so that small sizes stay smooth; an empty picture when not ok() or size < 1.
    eng::PixelImage paint(int size) const;

  private:
    bool _ok = false;
    std::string _error;
    std::shared_ptr<const eng::PixelImage> _atlasImage;
    std::string _descriptor;
};

// Averages each factor x factor block into one pixel, weighting colour by alpha.
eng::PixelImage downsample(const eng::PixelImage& image, int factor);

}  // namespace icon
