#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Texture.h"

namespace eng {

// Named textures cut from one picture by an XML descriptor of
// <SubTexture name x y width height [frameX frameY frameWidth frameHeight]/> elements.
class TextureAtlas {
  public:
    // `scale` is given to every texture (pixels per logical unit). A descriptor that cannot be
    // parsed leaves the atlas empty (ok() is false); elements without a name are skipped and a
    // later element replaces an earlier one of the same name.
    TextureAtlas(std::shared_ptr<const PixelImage> image, std::string_view descriptorXml,
                 float scale = 1);

    bool ok() const { return _ok; }
    // What makes the descriptor unfit for its picture, "" when nothing does: it does not parse,
    // it has no frames, or a frame's rectangle is not a proper one inside the picture (a
    // number missing, not finite, or negative). Such frames are still cut, clipped to the
    // picture, so drawing never reads past it.
    std::string problem() const {
        return _problem.empty() && _textures.empty() ? "no frames" : _problem;
    }
    std::shared_ptr<Texture> getTexture(std::string_view name) const;  // null when absent
    // Textures / names starting with `prefix`, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = "") const;
    std::vector<std::string> getNames(std::string_view prefix = "") const;
    void addRegion(const std::string& name, const Rect& regionPx,
                   std::optional<Rect> framePx = std::nullopt);

    const std::shared_ptr<const PixelImage>& image() const { return _image; }
    float scale() const { return _scale; }

  private:
    std::shared_ptr<const PixelImage> _image;
    float _scale;
    bool _ok = false;
    std::string _problem;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
};

}  // namespace eng
