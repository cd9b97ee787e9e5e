/*
 * The fixture builds a small animation from an in-memory document and a two-picture atlas, and its
 * tests move the time, directly or by the main juggler, and read the resulting state off the layer
 * nodes. They show that keys interpolate property by property, that pictures switch in steps and
 * that time wraps at the duration. Separate tests need no fixture: one feeds in texts that must be
 * refused, the other loads the compiled help from the assets folder and checks it against the
 * atlas of each picture set.
 */
#include "views/dialogs/HelpAnimation.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/display/Image.h"
#include "engine/display/Juggler.h"
#include "engine/display/TextField.h"
#include "engine/render/ImageCodec.h"
#include "tests/engine/display/TestArt.h"

namespace {

// Two 8 x 4 pictures side by side; at 2 pixels a unit each is 4 x 2 canvas units.
std::shared_ptr<eng::TextureAtlas> twoPictures() {
    // The left half is red and the right half blue, so a texture's region x, 0 or 8, is enough to
    // tell which picture a layer shows.
    auto img = testart::solid(16, 4, {200, 0, 0, 255});
    testart::fill(*img, 8, 0, 8, 4, {0, 0, 200, 255});
    return std::make_shared<eng::TextureAtlas>(
        img, R"(<TextureAtlas><SubTexture name="red" x="0" y="0" width="8" height="4"/>
                <SubTexture name="blue" x="8" y="0" width="8" height="4"/></TextureAtlas>)");
}

// Most keys name just some properties, and a property runs between the keys that do name it. The
// gem's x goes from 10 at 0 to 60 at 500, so it is 30 at 200 although the key there sets alpha
// alone. The other layers try a corner anchor, a text, and a sprite that the atlas lacks.
const char* DOCUMENT = R"({
  "format": "shardmine-anim", "version": 1, "width": 100, "height": 50, "duration": 1000,
  "loop": true, "background": "#102030",
  "layers": [
    {"id": "gem", "sprite": "red", "keys": [
      {"t": 0, "x": 10, "y": 20, "alpha": 0, "scale": 1},
      {"t": 200, "alpha": 1},
      {"t": 500, "x": 60, "sprite": "blue", "rotation": 90},
      {"t": 800, "scale": 2}]},
    {"id": "corner", "sprite": "red", "anchor": [0, 0], "keys": [{"t": 0, "x": 5, "y": 6}]},
    {"id": "caption", "text": "AB", "font": "Block", "size": 10,
     "keys": [{"t": 100, "x": 50, "y": 40}]},
    {"id": "missing", "sprite": "nowhere", "keys": [{"t": 0, "x": 1}]}
  ]})";

class HelpAnimationTest : public ::testing::Test {
  protected:
    // The font is registered before the animation is created because the caption layer asks for
    // "Block" by name.
    void SetUp() override {
        eng::BitmapFont::registerFont("Block", testart::blockFont());
        anim = HelpAnimation::create(DOCUMENT, twoPictures(), 2);
        ASSERT_TRUE(anim);
        gem = dynamic_cast<eng::Image*>(anim->layerNode("gem"));
        ASSERT_TRUE(gem);
    }
    // The animation goes first, as its caption uses the font that is then unregistered.
    void TearDown() override {
        anim.reset();
        eng::BitmapFont::unregisterFont("Block");
    }
    std::unique_ptr<HelpAnimation> anim;
    // Borrowed from the animation's layers, so it is valid just as long as anim is.
    eng::Image* gem = nullptr;
};

}  // namespace

TEST_F(HelpAnimationTest, ReadsTheCanvasAndSkipsLayersWithoutPictures) {
    EXPECT_FLOAT_EQ(anim->canvasWidth(), 100);
    EXPECT_FLOAT_EQ(anim->canvasHeight(), 50);
    EXPECT_DOUBLE_EQ(anim->duration(), 1000);
    EXPECT_TRUE(anim->loops());
    // Three of the four layers remain: "missing" has no picture to show, so it is dropped without
    // making the whole document fail.
    EXPECT_EQ(anim->numLayers(), 3);
    EXPECT_EQ(anim->layerNode("missing"), nullptr);
    ASSERT_TRUE(anim->clipRect());
    EXPECT_FLOAT_EQ(anim->getChildAt(0)->width(), 100);  // the background
}

// The document's scale runs from 1 at 0 to 2 at 800 and is halved for the 2 pixels a unit: at 500
// it is 1.625, so the node has 0.8125. Alpha reaches 1 at 200, so it is 0.5 at 100. The picture
// does not blend: it stays red until the key at 500. The last row goes back in time after later
// ones, so the red picture has to be put back as well.
TEST_F(HelpAnimationTest, KeysMoveLinearlyHoldAtTheEndsAndSwitchPictures) {
    struct Case {
        double t;
        bool visible;
        float alpha, x, rotationDeg, scale;
        int spriteX;  // where the shown picture starts in the atlas: 0 red, 8 blue
    };
    // Rotation has one key, so it holds 90 from the start.
    const Case cases[] = {
        {0, false, 0, 10, 90, 0.5f, 0},         {100, true, 0.5f, 20, 90, 0.5625f, 0},
        {200, true, 1, 30, 90, 0.625f, 0},      {500, true, 1, 60, 90, 0.8125f, 8},
        {650, true, 1, 60, 90, 0.90625f, 8},    {800, true, 1, 60, 90, 1, 8},
        {1100, true, 0.5f, 20, 90, 0.5625f, 0},  // looped round to 100
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        anim->showTime(c.t);
        EXPECT_EQ(gem->visible(), c.visible);
        // At alpha 0 the node is hidden, and the rest of that row is not compared.
        if (!c.visible) {
            continue;
        }
        EXPECT_NEAR(gem->alpha(), c.alpha, 1e-4);
        EXPECT_NEAR(gem->x(), c.x, 1e-3);
        EXPECT_NEAR(gem->y(), 20, 1e-3);
        EXPECT_NEAR(gem->rotation(), c.rotationDeg * std::numbers::pi / 180, 1e-4);
        // Pictures of 2 pixels a unit: scale 1 is half the picture's pixel size.
        EXPECT_NEAR(gem->scaleX(), c.scale, 1e-4);
        EXPECT_FLOAT_EQ(gem->texture()->region().x, float(c.spriteX));
        // Centred on its point.
        EXPECT_FLOAT_EQ(gem->pivotX(), 4);
        // The pivot is in the picture's own pixels, half of 8 x 4, and not in canvas units, where
        // the half would be 2 x 1.
        EXPECT_FLOAT_EQ(gem->pivotY(), 2);
    }
    // These layers are read at the time the loop left, 1100, which wraps to 100, the time of the
    // caption's first key.
    eng::DisplayObject* corner = anim->layerNode("corner");
    EXPECT_FLOAT_EQ(corner->pivotX(), 0);
    EXPECT_FLOAT_EQ(corner->x(), 5);
    auto* caption = dynamic_cast<eng::TextField*>(anim->layerNode("caption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), "AB");
    EXPECT_GT(caption->boxWidth(), 0);
    // With no anchor given, a text is centred like a picture, here by half of its measured box.
    EXPECT_FLOAT_EQ(caption->pivotX(), caption->boxWidth() / 2);
    EXPECT_FLOAT_EQ(caption->x(), 50);
}

TEST_F(HelpAnimationTest, PlaysOnTheMainClockAndRewindsToItsFirstFrame) {
    anim->play();
    EXPECT_TRUE(eng::Juggler::main().contains(anim.get()));
    int frames = 0;
    anim->setOnFrame([&] { ++frames; });
    // The juggler counts in seconds and the animation in milliseconds, so 0.5 becomes 500. One
    // advance gives one frame callback, whatever its length.
    eng::Juggler::main().advanceTime(0.5f);
    EXPECT_DOUBLE_EQ(anim->currentTime(), 500);
    EXPECT_EQ(frames, 1);
    // Stopping takes the animation off the juggler but keeps its time, so the next quarter second
    // leaves it at 500.
    anim->stop();
    eng::Juggler::main().advanceTime(0.25f);
    EXPECT_DOUBLE_EQ(anim->currentTime(), 500);
    EXPECT_FALSE(eng::Juggler::main().contains(anim.get()));
    // Rewinding also redraws: at 500 the gem was visible and blue, and at 0 it must be hidden and
    // red again without another clock tick.
    anim->rewind();
    EXPECT_DOUBLE_EQ(anim->currentTime(), 0);
    EXPECT_FALSE(gem->visible());
    EXPECT_FLOAT_EQ(gem->texture()->region().x, 0);
}

// Unparsable text, a JSON array, a foreign format name, a zero width and absent layers each give
// null instead of an exception. The atlas can be null here because no animation comes out of these
// texts.
TEST(HelpAnimationDocument, RefusesWhatIsNotADocumentOfItsFormat) {
    for (const char* text :
         {"", "not json", "[]", R"({"format": "other", "width": 1, "height": 1, "layers": []})",
          R"({"format": "shardmine-anim", "width": 0, "height": 1, "layers": []})",
          R"({"format": "shardmine-anim", "width": 10, "height": 10})"}) {
        EXPECT_EQ(HelpAnimation::create(text, nullptr, 1), nullptr) << text;
    }
    // Six digits mean full opacity, and a further pair is the alpha, here 0x80. A text without the
    // "#" or with a digit beyond f gives no colour.
    EXPECT_EQ(parseHexColor("#a0b1c2"), (eng::Color{0xa0, 0xb1, 0xc2, 255}));
    EXPECT_EQ(parseHexColor("#a0b1c280"), (eng::Color{0xa0, 0xb1, 0xc2, 0x80}));
    EXPECT_FALSE(parseHexColor("a0b1c2"));
    EXPECT_FALSE(parseHexColor("#a0b1cg"));
}

// The compiler's real document: every picture it names is in its atlas of every set.
TEST(HelpAnimationDocument, TheCompiledHelpFindsAllItsPicturesInEverySet) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(SHARDMINE_ASSETS_DIR) / "help";
    std::ifstream in(dir / "help.anim");
    ASSERT_TRUE(in) << "no compiled data folder";
    std::stringstream doc;
    doc << in.rdbuf();
    const nlohmann::json j = nlohmann::json::parse(doc.str());
    std::set<std::string> sprites;
    size_t layers = 0;
    // Names are gathered from the layers and from their keys, since a key can switch to a picture
    // that its layer does not start with.
    for (const auto& l : j["layers"]) {
        ++layers;
        if (l.contains("sprite"))
            sprites.insert(l["sprite"].get<std::string>());
        for (const auto& k : l["keys"])
            if (k.contains("sprite"))
                sprites.insert(k["sprite"].get<std::string>());
    }
    for (const char* set : {"ld", "sd", "hd"}) {
        SCOPED_TRACE(set);
        std::ifstream xml(dir / (std::string("help_") + set + ".xml"));
        std::stringstream x;
        x << xml.rdbuf();
        // Binary mode keeps the PNG's bytes as they are on platforms that translate line ends.
        std::ifstream png(dir / (std::string("help_") + set + ".png"), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(png)), {});
        auto picture = eng::decodeImage(bytes);
        ASSERT_TRUE(picture);
        auto atlas = std::make_shared<eng::TextureAtlas>(
            std::make_shared<eng::PixelImage>(std::move(*picture)), x.str());
        for (const std::string& s : sprites)
            EXPECT_TRUE(atlas->getTexture(s)) << s;
        auto anim = HelpAnimation::create(doc.str(), atlas, 1);
        ASSERT_TRUE(anim);
        // Layers without a picture are skipped silently, so equal counts prove that none was lost
        // in this set.
        EXPECT_EQ(size_t(anim->numLayers()), layers);
        EXPECT_FLOAT_EQ(anim->canvasWidth(), 380);
    }
}
