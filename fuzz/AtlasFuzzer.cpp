// Atlas descriptors: the bytes are the XML beside a small picture. The atlas is then used the
// way the game uses its atlases: frames by name, animations by prefix, images, nine-slice
// borders, the pixel masks of the contact test, and a drawing of them all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/PixelMask.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextureAtlas.h"
#include "engine/platform/XmlReader.h"
#include "engine/render/SoftwareRenderer.h"
#include "fuzz/FuzzArt.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"

namespace {

// At most this many frames are drawn and masked per input, so one input stays quick.
constexpr size_t MAX_FRAMES = 24;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    static const std::shared_ptr<const eng::PixelImage> picture = fuzzart::gradient(48, 32);
    const std::string_view xml(reinterpret_cast<const char*>(data), size);

    // Two pixels per unit, like the "hd" set.
    eng::TextureAtlas atlas(picture, xml, 2);
    const std::vector<std::string> names = atlas.getNames();
    FUZZ_CHECK(atlas.ok() || names.empty());
    // Nesting past the limit is refused before the recursive parser could see it. The count
    // reads what the parser reads: up to the first NUL byte.
    FUZZ_CHECK(!atlas.ok() || eng::xmlDepth(xml) <= eng::XML_MAX_DEPTH);
    FUZZ_CHECK(atlas.getTextures().size() == names.size());

    eng::Stage stage(48, 32);
    stage.setViewport({0, 0, 96, 64});
    const eng::Rect picturePx{0, 0, float(picture->width()), float(picture->height())};
    for (size_t i = 0; i < names.size() && i < MAX_FRAMES; ++i) {
        std::shared_ptr<eng::Texture> texture = atlas.getTexture(names[i]);
        FUZZ_CHECK(texture != nullptr);
        // Regions never reach outside the picture.
        const eng::Rect& region = texture->region();
        FUZZ_CHECK(region.width == 0 || region.intersection(picturePx) == region);

        auto* image = stage.addChild(std::make_unique<eng::Image>(texture));
        image->setPosition(float(i % 6) * 8, float(i / 6) * 8);

        const eng::Rect inFrame = texture->regionInFrame();
        eng::PixelMask mask = eng::PixelMask::fromTexture(*texture, inFrame.width, inFrame.height);
        eng::masksTouch(mask, {0, 0}, mask, {1, 1}, 128);

        // An animation of the frames sharing this one's first letters.
        auto clip = std::make_unique<eng::MovieClip>(atlas.getTextures(names[i].substr(0, 1)), 12);
        clip->advanceTime(0.25f);
        stage.addChild(std::move(clip));
    }
    if (!names.empty()) {
        auto border = std::make_unique<eng::Scale9Image>(atlas.getTexture(names.front()),
                                                         eng::Rect{2, 2, 2, 2}, 2);
        border->setSize(30, 20);
        stage.addChild(std::move(border));
    }
    eng::SoftwareRenderer renderer;
    stage.render(renderer, 96, 64);
    return 0;
}
