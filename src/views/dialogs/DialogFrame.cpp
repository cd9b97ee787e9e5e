/*
 * Builds a dialog background from a borders texture, falling back to a plain panel so that callers
 * get a usable object either way.
 */
#include "views/dialogs/DialogFrame.h"

#include "engine/display/ColorRect.h"
#include "func/ImageMakers.h"
#include "model/Assets.h"

std::unique_ptr<eng::DisplayObject> createDialogFrame(const char* texture, float width,
                                                      float height) {
    std::shared_ptr<eng::TextureAtlas> atlas = Assets::model().uiBordersAtlas();
    // A missing atlas and a missing texture both end as null and share the fallback below.
    std::shared_ptr<eng::Texture> picture = atlas ? atlas->getTexture(texture) : nullptr;
    if (!picture) {
        return std::make_unique<eng::ColorRect>(width, height, eng::Color{40, 28, 20, 235});
    }
    auto frame = createScale9Image(std::move(picture), createBorderScale9Rect());
    frame->setSize(width, height);
    return frame;
}
