#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/SoftwareRenderer.h"
#include "tests/engine/display/TestArt.h"

using namespace eng;

namespace {

// A picture whose every pixel differs from its neighbours, so that any misplaced, missing or
// doubled pixel shows.
std::shared_ptr<PixelImage> pattern(int w, int h, int seed, bool translucent) {
    auto img = std::make_shared<PixelImage>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y,
                          {uint8_t(x * 37 + y * 11 + seed), uint8_t(x * 5 + y * 29 + seed * 3),
                           uint8_t(x * y + seed * 7),
                           uint8_t(translucent ? 96 + (x * 13 + y * 7) % 160 : 255)});
    return img;
}

// The game screen in small: a background picture, a container of static panels (one turned,
// one clipped), and a translucent sprite that moves over them, drawn at 1.5 pixels a unit so
// that edges fall between pixels.
struct Scene {
    static constexpr int W = 150, H = 120;
    Stage stage{100, 80};
    std::shared_ptr<PixelImage> backPicture = pattern(50, 40, 1, false);
    std::shared_ptr<PixelImage> panelPicture = pattern(20, 12, 2, true);
    std::shared_ptr<PixelImage> spritePicture = pattern(9, 7, 3, true);
    Image* background = nullptr;
    Sprite* statics = nullptr;
    Image* panel = nullptr;
    Image* turned = nullptr;
    Sprite* clipped = nullptr;
    ColorRect* shade = nullptr;
    Image* sprite = nullptr;

    Scene() {
        stage.setViewport({0, 0, W, H});
        background = stage.addChild(std::make_unique<Image>(Texture::fromImage(backPicture, 0.5f)));
        statics = stage.addChild(std::make_unique<Sprite>());
        panel = statics->addChild(std::make_unique<Image>(Texture::fromImage(panelPicture)));
        panel->setPosition(10.3f, 5.7f);
        turned = statics->addChild(std::make_unique<Image>(Texture::fromImage(panelPicture)));
        turned->setPosition(60, 40);
        turned->setRotation(0.4f);
        clipped = statics->addChild(std::make_unique<Sprite>());
        clipped->setClipRect(Rect{0, 0, 12.5f, 9});
        clipped->setPosition(70, 8);
        clipped->addChild(std::make_unique<Image>(Texture::fromImage(panelPicture)));
        shade = statics->addChild(std::make_unique<ColorRect>(30, 6, Color{20, 40, 200, 255}));
        shade->setPosition(5, 60);
        shade->setAlpha(0.6f);
        sprite = stage.addChild(std::make_unique<Image>(Texture::fromImage(spritePicture)));
        sprite->setPosition(30.2f, 30.1f);
        sprite->setAlpha(0.8f);
    }
};

// The same tree drawn whole on a renderer that keeps nothing.
PixelImage wholeFrame(Scene& s) {
    SoftwareRenderer whole;
    s.stage.render(whole, Scene::W, Scene::H, {10, 20, 30, 255});
    return whole.framebuffer();
}

struct Change {
    std::string name;
    std::function<void(Scene&)> apply;
    bool partial;  // drawn again only in part
};

// Every change, one after another on the same kept frame: the partly redrawn frame has exactly
// the pixels of a whole one, and a small change redraws a small part.
TEST(StageRedraw, AKeptFrameRedrawnWhereItChangedEqualsAWholeFrame) {
    const std::vector<Change> changes = {
        {"nothing", [](Scene&) {}, true},
        {"the sprite moves", [](Scene& s) { s.sprite->setPosition(33.7f, 31.4f); }, true},
        {"the sprite fades", [](Scene& s) { s.sprite->setAlpha(0.35f); }, true},
        {"the sprite turns", [](Scene& s) { s.sprite->setRotation(0.7f); }, true},
        {"the sprite moves over the clipped panel",
         [](Scene& s) { s.sprite->setPosition(72.1f, 9.9f); }, true},
        {"a static panel moves", [](Scene& s) { s.panel->setPosition(12.9f, 6.2f); }, true},
        {"a static panel hides", [](Scene& s) { s.turned->setVisible(false); }, true},
        {"and shows again", [](Scene& s) { s.turned->setVisible(true); }, true},
        {"the shade goes above the panel",
         [](Scene& s) {
             s.shade->setPosition(8, 6);
             s.statics->setChildIndex(s.shade, 0);
         },
         true},
        {"the order of two overlapping panels swaps",
         [](Scene& s) { s.statics->setChildIndex(s.shade, 3); }, true},
        {"the clip narrows",
         [](Scene& s) {
             s.clipped->setClipRect(Rect{2, 1, 6.5f, 5});
         },
         true},
        {"a picture's pixels change",
         [](Scene& s) {
             s.panelPicture->setPixel(3, 4, {255, 0, 0, 255});
             s.stage.setNeedsRender();
         },
         true},
        {"the sprite leaves", [](Scene& s) { s.sprite->removeFromParent(); }, true},
        {"the background moves", [](Scene& s) { s.background->setX(0.4f); }, false},
    };
    Scene s;
    SoftwareRenderer kept;
    kept.setPartialRedraw(true);
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    EXPECT_FALSE(s.stage.lastRenderWasPartial());  // nothing kept yet
    EXPECT_EQ(kept.framebuffer().bytes(), wholeFrame(s).bytes());
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(s);
        s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
        EXPECT_EQ(s.stage.lastRenderWasPartial(), c.partial);
        if (c.partial) {
            EXPECT_LT(s.stage.lastRedraw().area(), Scene::W * Scene::H * 0.5f);
        }
        EXPECT_EQ(kept.framebuffer().bytes(), wholeFrame(s).bytes());
    }
}

// A kept frame is used only by the stage that drew it, on the renderer it drew it on, at the
// same size: anything else draws the whole frame.
TEST(StageRedraw, AFrameSomeoneElseDrewOrOfAnotherSizeIsDrawnWhole) {
    Scene s;
    SoftwareRenderer kept;
    kept.setPartialRedraw(true);
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    EXPECT_TRUE(s.stage.lastRenderWasPartial());
    EXPECT_TRUE(s.stage.lastRedraw().empty());

    kept.beginFrame(Scene::W, Scene::H, {255, 0, 0, 255});  // someone else's frame
    kept.endFrame();
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    EXPECT_FALSE(s.stage.lastRenderWasPartial());
    EXPECT_EQ(kept.framebuffer().bytes(), wholeFrame(s).bytes());

    SoftwareRenderer other;
    other.setPartialRedraw(true);
    s.stage.render(other, Scene::W, Scene::H, {10, 20, 30, 255});
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    EXPECT_FALSE(s.stage.lastRenderWasPartial());

    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 31, 255});  // another clear colour
    EXPECT_FALSE(s.stage.lastRenderWasPartial());
    s.stage.setViewport({0, 0, 100, 80});
    s.stage.render(kept, 100, 80, {10, 20, 31, 255});
    EXPECT_FALSE(s.stage.lastRenderWasPartial());
    s.stage.render(kept, 100, 80, {10, 20, 31, 128});  // a clear that is not opaque
    s.stage.render(kept, 100, 80, {10, 20, 31, 128});
    EXPECT_FALSE(s.stage.lastRenderWasPartial());
}

// A change inside the static panels draws them again there, and only there.
TEST(StageRedraw, AChangeInsideTheStaticPanelsRedrawsOnlyAroundIt) {
    Scene s;
    SoftwareRenderer kept;
    kept.setPartialRedraw(true);
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    s.shade->setAlpha(0.9f);
    s.stage.render(kept, Scene::W, Scene::H, {10, 20, 30, 255});
    ASSERT_TRUE(s.stage.lastRenderWasPartial());
    ASSERT_EQ(s.stage.lastRedraw().rects().size(), 1u);
    // The shade spans window rows 90 .. 99; the software renderer redraws whole rows.
    const Rect r = s.stage.lastRedraw().rects()[0];
    EXPECT_LE(r.y, 90);
    EXPECT_GE(r.bottom(), 99);
    EXPECT_LE(r.height, 12);
    EXPECT_EQ(kept.framebuffer().bytes(), wholeFrame(s).bytes());
}

}  // namespace
