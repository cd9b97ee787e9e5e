/*
 * Builds display objects from textures and scales them so that their logical size does not depend
 * on the loaded resolution set. The makers return null when given no texture, so callers have to
 * check the result.
 */
#include "func/ImageMakers.h"

#include "engine/display/DisplayObjectContainer.h"
#include "general/Settings.h"

namespace {

// Textures of the catalogue are at pixel scale 1, so this is 1 / factor; a texture made at
// another scale still ends up at pixels / factor units.
float imageScale(const eng::Texture& texture) {
    // With a factor of 4, a texture at scale 2 gets 0.5 and one at scale 1 gets 0.25.
    return texture.scale() / texturesScale();
}

}  // namespace

float texturesScale() {
    // Falling back to 1 keeps imageScale() from dividing by zero.
    return Settings::texturesScaleFactor > 0 ? float(Settings::texturesScaleFactor) : 1.0f;
}

std::unique_ptr<eng::Image> createImage(std::shared_ptr<eng::Texture> texture) {
    if (!texture)
        return nullptr;
    // Read before the move below, which leaves the pointer empty.
    float s = imageScale(*texture);
    auto image = std::make_unique<eng::Image>(std::move(texture));
    image->setScale(s);
    return image;
}

std::unique_ptr<eng::Scale9Image> createScale9Image(std::shared_ptr<eng::Texture> texture,
                                                    const eng::Rect& centerPx) {
    if (!texture)
        return nullptr;
    float s = imageScale(*texture);
    auto image = std::make_unique<eng::Scale9Image>(std::move(texture), centerPx, s);
    return image;
}

eng::Rect createBorderScale9Rect() {
    float f = texturesScale();
    // At factor 4.76 the corner offset is 19.04 pixels and the centre 28.56 wide.
    return {4 * f, 4 * f, 6 * f, 6 * f};
}

std::unique_ptr<eng::MovieClip> createMovieclip(std::vector<std::shared_ptr<eng::Texture>> frames) {
    if (frames.empty() || !frames.front())
        return nullptr;
    // The first frame sets the scale for the whole clip, so all frames should share one texture
    // scale.
    float s = imageScale(*frames.front());
    auto clip = std::make_unique<eng::MovieClip>(std::move(frames));
    clip->setScale(s);
    return clip;
}

std::vector<eng::DisplayObject*> getChildren(const eng::DisplayObject* object) {
    if (auto* c = dynamic_cast<const eng::DisplayObjectContainer*>(object))
        return c->children();
    return {};
}
