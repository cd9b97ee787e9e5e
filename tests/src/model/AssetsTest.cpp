/*
 * Runs the asset model against a fake file store and checks what it asks for, what it builds and
 * what it reports. fillDataFolder walks the model's own catalogue and puts a small file behind
 * each entry; a test may then remove or damage some, and the fixture's load sets the scale,
 * installs the fake platform and starts the loading. The results can be read as soon as init
 * returns. Settings come first, since the scale picks the suffix of the files and the platform and
 * test switches pick the missions file.
 */
#include "model/Assets.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "general/Settings.h"
#include "src/model/ModelTestSupport.h"
#include "src/support/FakeFiles.h"

using testsupport::FakeFiles;

namespace {

// Reads the fixture that serves as the content of each missions file. If it cannot be opened,
// nothing is copied and the result is an empty string.
std::string missionsText() {
    std::ifstream in(std::string(SHARDMINE_FIXTURES_DIR) + "/missions/missions_good.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The frames the game needs from the atlas under that key, each a 2 x 2 corner.
std::string requiredFramesXml(const std::string& key) {
    std::string frames;
    auto it = Assets::requiredFrames().find(key);
    // A key without required frames gives an empty string, so callers append the result to their
    // own frames without a check.
    if (it != Assets::requiredFrames().end()) {
        for (const std::string& name : it->second) {
            frames += testsupport::subTexture(name, 0, 0, 2, 2);
        }
    }
    return frames;
}

// Every file of the catalogue for one set, in our small fake formats.
void fillDataFolder(FakeFiles& files, const std::string& suffix) {
    for (const Assets::QueuedFile& f : Assets::catalogue()) {
        std::string path = f.path;
        if (f.suffix) {
            // The suffix goes before the last dot: images/menu_bg.png with _sd becomes
            // images/menu_bg_sd.png. Entries without the suffix flag, such as json/lang.json, keep
            // their path.
            path.insert(path.rfind('.'), suffix);
        }
        std::string address = "assets/" + path;
        if (path.ends_with(".png")) {
            files.putBytes(address, testsupport::pngBytes(8, 6));
            // A picture and its descriptor differ only in the extension:
            // assets/fonts/calibri_sd.png goes with assets/fonts/calibri_sd.fnt. The descriptor is
            // written only for entries marked as an atlas.
            std::string descriptor = address.substr(0, address.rfind('.')) + "." + f.atlasExtension;
            if (f.atlas) {
                files.put(descriptor, f.atlasExtension == "fnt"
                                          ? testsupport::fontXml()
                                          : testsupport::atlasXml(
                                                testsupport::subTexture("frame0000", 0, 0, 2, 2) +
                                                requiredFramesXml(f.key)));
            }
        } else if (path.ends_with(".mp3")) {
            // Three letters are enough, because the tests count the sounds and do not play them.
            files.put(address, "SND");
        } else if (path.rfind("json/missions_", 0) == 0) {
            // This branch has to come before the .json one: missions files end in .json too, but
            // need the fixture's content. Searching backwards from position 0 can match only at
            // the start of the path.
            files.put(address, missionsText());
        } else if (path.ends_with(".xml")) {
            // The numbers are x, y, width and height inside the 8 x 6 picture above: rock starts
            // at 4, 0 and is 4 x 6, so it ends exactly at the right and bottom edges. The frame
            // picture test expects these sizes.
            files.put(address,
                      testsupport::atlasXml(testsupport::subTexture("crystal", 1, 1, 3, 2) +
                                            testsupport::subTexture("rock", 4, 0, 4, 6) +
                                            requiredFramesXml(f.key)));
        } else if (path.ends_with(".json")) {
            // One text serves both plain data files: the language file is read for "es" and the ad
            // messages for "messages".
            files.put(address, R"({"es": {"Play": "Jugar"}, "messages": ["a", "b\nc"]})");
        } else {
            files.put(address, "help");
        }
    }
}

// Pairs a set of fake files with the shared Assets model. Tests fill or damage the files before
// load, because loading runs to its end inside init.
class AssetsTest : public ::testing::Test {
  protected:
    void load(const std::string& resId) {
        // The ld, sd and hd sets go with factors 1, 2 and 4; a name other than ld or sd counts as
        // hd. The factor must be set before init, as the set is fixed once loading starts.
        Settings::setScaleFactor(resId == "ld" ? 1 : resId == "sd" ? 2 : 4);
        assets.setPlatform(files.platform());
        assets.init();
    }

    FakeFiles files;
    Assets& assets = Assets::model();
};

}  // namespace

TEST_F(AssetsTest, TheSdQueueAsksForTheSuffixedSetAndPlainDataFiles) {
    fillDataFolder(files, "_sd");
    testsupport::KeyRecorder recorder;
    // Listening starts before load, since load_complete is sent while init runs and a later
    // listener would miss it.
    testsupport::Listening listening(assets, recorder);
    load("sd");
    const std::vector<std::string> expected{
        "assets/images/menu_bg_sd.png",
        "assets/images/game_bg_sd.png",
        "assets/images/loading_banner_sd.png",
        "assets/help/help.anim",
        "assets/help/help_sd.png",
        "assets/help/help_sd.xml",
        "assets/images/kv_ui_sd.png",
        "assets/images/kv_ui_sd.xml",
        "assets/images/borders_sd.png",
        "assets/images/borders_sd.xml",
        "assets/images/kv_buttons_sd.png",
        "assets/images/kv_buttons_sd.xml",
        "assets/images/explossion_sd.png",
        "assets/images/explossion_sd.xml",
        "assets/images/game_sd.png",
        "assets/images/game_sd.xml",
        "assets/fonts/immortal_sd.png",
        "assets/fonts/immortal_sd.fnt",
        "assets/fonts/calibri_sd.png",
        "assets/fonts/calibri_sd.fnt",
        "assets/fonts/values_sd.png",
        "assets/fonts/values_sd.fnt",
        "assets/fonts/values_narrow_sd.png",
        "assets/fonts/values_narrow_sd.fnt",
        "assets/images/game_animations/throw_sd.png",
        "assets/images/game_animations/throw_sd.xml",
        "assets/images/game_animations/mission_end_sd.png",
        "assets/images/game_animations/mission_end_sd.xml",
        "assets/json/lang.json",
        "assets/json/admessages.json",
        "assets/sound/music_01.mp3",
        "assets/sound/complete.mp3",
        "assets/sound/explode.mp3",
        "assets/sound/gameover.mp3",
        "assets/sound/hit.mp3",
        "assets/sound/crash.mp3",
    };
    // The 36 files above and 13 missions files make 49 requests. The size is asserted first
    // because the checks below index into the list.
    ASSERT_EQ(files.requests.size(), expected.size() + 13);
    EXPECT_EQ(std::vector<std::string>(files.requests.begin(), files.requests.begin() + 36),
              expected);
    for (int n = 1; n <= 13; ++n) {
        // Missions follow the 36 others: n = 1 is at index 36 and n = 13 at index 48, the last
        // one.
        EXPECT_EQ(files.requests[35 + n], "assets/json/missions_" + std::to_string(n) + ".json");
    }
    // Exactly one event for the whole load, not one for each file.
    EXPECT_EQ(recorder.keys, std::vector<std::string>{"load_complete"});
    EXPECT_TRUE(assets.loadComplete());
    EXPECT_TRUE(assets.problems().empty());

    EXPECT_TRUE(assets.menuBG());
    EXPECT_TRUE(assets.uiAtlas());
    EXPECT_TRUE(assets.bmFontArial());
    EXPECT_TRUE(assets.bmFontValues());
    EXPECT_TRUE(assets.bmFontValuesNarrow());
    EXPECT_EQ(eng::BitmapFont::get("DesignosaurBM"), assets.bmFontBig());
    EXPECT_EQ(assets.sound().size(), 6u);
    ASSERT_TRUE(assets.getLanguage("es"));
    EXPECT_EQ((*assets.getLanguage("es"))["Play"], "Jugar");
    EXPECT_EQ(assets.getLanguage("fr"), nullptr);
    // The fake text holds a JSON escape, which parsing turns into a real line break.
    EXPECT_EQ(assets.adMessages(), (std::vector<std::string>{"a", "b\nc"}));
    EXPECT_TRUE(assets.missionsOf(7));
    EXPECT_TRUE(assets.help());
    EXPECT_TRUE(assets.helpAtlas());
}

TEST_F(AssetsTest, AWebBuildOfTopic13InTestModeLoadsOneMissionsFile) {
    // Both switches are set before fillDataFolder, so that the fake files and the later load work
    // from the same settings.
    Settings::setPlatform(false, true);
    Settings::setTest(true);
    fillDataFolder(files, "_ld");
    load("ld");
    // The 36 files that are not missions, plus one missions file instead of thirteen.
    ASSERT_EQ(files.requests.size(), 37u);
    EXPECT_EQ(files.requests.back(), "assets/json/missions_13_test.json");
    EXPECT_TRUE(assets.problems().empty());
    // Whatever the current topic.
    EXPECT_EQ(assets.missions(), assets.missionsOf(2));
    EXPECT_TRUE(assets.missions());
    EXPECT_EQ(assets.missionsFileName(), "json/missions_13_test.json");
}

TEST_F(AssetsTest, TheGameAtlasIsCutIntoFramePicturesOfTheirRectangles) {
    fillDataFolder(files, "_hd");
    load("hd");
    ASSERT_TRUE(assets.gameAtlas());
    const auto& bitmaps = assets.gameAtlasBitmaps();
    // The two extra pictures are crystal and rock, which fillDataFolder adds to the frames the
    // game requires.
    ASSERT_EQ(bitmaps.size(), 2 + Assets::requiredFrames().at("gameAtlasXML").size());
    EXPECT_EQ(bitmaps.at("crystal")->width(), 3);
    EXPECT_EQ(bitmaps.at("crystal")->height(), 2);
    EXPECT_EQ(bitmaps.at("rock")->height(), 6);
    EXPECT_EQ(bitmaps.at("rock")->alphaAt(0, 0), 255);
}

// The built-in loading pictures go to the renderer as they are decoded, with the file each came
// from (a renderer that can lose its copy decodes it again); the background, not shown again
// once loading is complete, is dropped from the renderer then, while the loading animation
// (shown between missions) stays.
TEST_F(AssetsTest, TheLoadingPicturesAreUploadedAndTheBackgroundGoesWhenLoadingEnds) {
    std::vector<uint64_t> uploaded, forgotten;
    AssetLoaderPlatform platform = files.platform();
    // At the moment of upload the picture must still hold both its pixels and the encoded bytes it
    // came from; the checks after loadBuiltIn show that both are released afterwards.
    platform.uploadPicture = [&](const eng::PixelImage& picture) {
        EXPECT_TRUE(picture.hasPixels());
        EXPECT_TRUE(picture.encoded() && !picture.encoded()->empty());
        uploaded.push_back(picture.id());
        return true;
    };
    platform.forgetPicture = [&](const eng::PixelImage& picture) {
        forgotten.push_back(picture.id());
    };
    // load is not used here, because loadBuiltIn has to run between installing the platform and
    // init. Factor 4 matches the _hd files filled in later.
    Settings::setScaleFactor(4);
    assets.setPlatform(platform);
    assets.loadBuiltIn();
    // Kept in a local so that its id can still be compared after the model has given the
    // background up.
    auto background = assets.loadingBGTexture();
    ASSERT_TRUE(background);
    auto animation = assets.getLoadingAnimation();
    ASSERT_TRUE(animation);
    const eng::PixelImage* atlasPicture = animation->texture()->image();
    EXPECT_EQ(uploaded, (std::vector<uint64_t>{background->image()->id(), atlasPicture->id()}));
    // After the upload only the renderer's copy is needed: pixels and encoded bytes are gone,
    // while the size stays readable for layout.
    for (const eng::PixelImage* picture : {background->image(), atlasPicture}) {
        EXPECT_FALSE(picture->hasPixels());
        EXPECT_FALSE(picture->encoded());
        EXPECT_GT(picture->width(), 0);
    }
    EXPECT_TRUE(forgotten.empty());

    fillDataFolder(files, "_hd");
    assets.init();
    ASSERT_TRUE(assets.loadComplete());
    EXPECT_EQ(forgotten, std::vector<uint64_t>{background->image()->id()});
    EXPECT_EQ(assets.getLoadingBG(), nullptr);
    EXPECT_TRUE(assets.getLoadingAnimation());
}

TEST_F(AssetsTest, MissingOptionalFilesLeaveTheGameRunnable) {
    fillDataFolder(files, "_sd");
    for (const char* optional :
         {"assets/sound/music_01.mp3", "assets/sound/hit.mp3", "assets/help/help.anim",
          "assets/help/help_sd.png", "assets/json/lang.json", "assets/json/admessages.json"}) {
        files.files.erase(optional);
    }
    load("sd");
    EXPECT_TRUE(assets.loadComplete());
    EXPECT_TRUE(assets.problems().empty());
    // Two of the six sounds were erased. The others still load, so one missing sound does not cost
    // the rest.
    EXPECT_EQ(assets.sound().size(), 4u);
    EXPECT_EQ(assets.help(), nullptr);
    // The help atlas needs its picture: help_sd.xml is still there, but without help_sd.png there
    // is no atlas.
    EXPECT_EQ(assets.helpAtlas(), nullptr);
    EXPECT_TRUE(assets.adMessages().empty());
}

TEST_F(AssetsTest, MissingOrBrokenRequiredFilesAreNamed) {
    fillDataFolder(files, "_sd");
    // Four kinds of damage: a file that is absent, XML that does not parse, bytes that are not a
    // picture, and missions JSON that parses but has the wrong content.
    files.files.erase("assets/images/menu_bg_sd.png");
    files.put("assets/images/borders_sd.xml", "<broken");
    files.put("assets/fonts/calibri_sd.png", "not a picture");
    files.put("assets/json/missions_4.json", R"({"levels": 3})");
    load("sd");
    EXPECT_TRUE(assets.loadComplete());
    std::vector<std::string> named;
    for (const auto& p : assets.problems()) {
        named.push_back(p.file);
        EXPECT_FALSE(p.reason.empty());
    }
    // Problems come in queue order, one for each damaged file, and name the path with its suffix
    // but without the base path assets/.
    EXPECT_EQ(named, (std::vector<std::string>{"images/menu_bg_sd.png", "images/borders_sd.xml",
                                               "fonts/calibri_sd.png", "json/missions_4.json"}));
    EXPECT_EQ(assets.problems()[0].reason, "missing or unreadable");
    EXPECT_EQ(assets.basePath(), "assets/");
}

TEST_F(AssetsTest, TheSetChosenAtTheStartOfLoadingStaysForTheRun) {
    fillDataFolder(files, "_ld");
    load("ld");
    // Factor 4 would select the hd set before loading. Afterwards it must change neither the set
    // nor the texture scale, which belong to the ld pictures already loaded.
    Settings::setScaleFactor(4);
    EXPECT_EQ(Settings::resId, "ld");
    EXPECT_DOUBLE_EQ(Settings::texturesScaleFactor, 1);
}
