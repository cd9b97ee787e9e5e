/*
 * Checks the asset loader against files served from memory, and the worker pool that can decode
 * pictures for it. Tests put contents into FakeFiles, queue paths and names on an AssetLoader, run
 * loadFiles() and compare the requests made, the assets stored, the failures listed and the
 * completions counted. With immediate set to false, replies wait in pending until answerNext()
 * gives them one at a time. Some tests replace platform hooks before building the loader, to see
 * which pictures are decoded ahead or uploaded and in what order.
 */
#include "helper/assetloader/AssetLoader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include "engine/platform/WorkerPool.h"
#include "engine/render/ImageCodec.h"
#include "src/support/FakeFiles.h"

using testsupport::FakeFiles;

// Runs a table of paths through AssetLoaderFile. An extension that is not recognised gives kind 0
// and leaves the path usable, and .fnt counts as XML while also marking a font.
TEST(AssetLoaderFileTest, TheExtensionGivesTheKindAndTheSuffixGoesBeforeIt) {
    struct Case {
        const char* path;
        const char* suffix;
        const char* requested;
        int32_t kind;
        bool font;
    };
    const Case cases[] = {
        {"images/menu_bg.png", "_sd", "images/menu_bg_sd.png", AssetLoaderFile::IMAGE_FILE, false},
        {"json/lang.json", "", "json/lang.json", AssetLoaderFile::JSON_FILE, false},
        {"sound/hit.mp3", "", "sound/hit.mp3", AssetLoaderFile::AUDIO_FILE, false},
        {"a/b.wav", "", "a/b.wav", AssetLoaderFile::AUDIO_FILE, false},
        {"v/intro.mov", "", "v/intro.mov", AssetLoaderFile::VIDEO_FILE, false},
        {"images/game.xml", "_hd", "images/game_hd.xml", AssetLoaderFile::XML_FILE, false},
        {"fonts/calibri.fnt", "_ld", "fonts/calibri_ld.fnt", AssetLoaderFile::XML_FILE, true},
        {"help/help.anim", "", "help/help.anim", AssetLoaderFile::MOVIE_FILE, false},
        {"notes/readme.txt", "", "notes/readme.txt", 0, false},
        {"images/PIC.PNG", "", "images/PIC.PNG", 0, false},  // compared exactly, lower case
    };
    for (const Case& c : cases) {
        AssetLoaderFile file(c.path, "key", c.suffix);
        EXPECT_EQ(file.getPath(), c.requested);
        EXPECT_EQ(file.kind(), c.kind) << c.path;
        EXPECT_EQ(file.isFont(), c.font) << c.path;
    }
    // An atlas is one file object used twice: first for the picture, then, with the extension
    // switched, for its descriptor. The suffix survives the switch, so calibri_ld.png is followed
    // by calibri_ld.fnt.
    AssetLoaderFile font("fonts/calibri.png", "f", "_ld", false, true, "fnt");
    EXPECT_TRUE(font.isImage());
    font.setExtension(font.atlasExtension());
    EXPECT_TRUE(font.isXML());
    EXPECT_TRUE(font.isFont());
    EXPECT_EQ(font.getPath(), "fonts/calibri_ld.fnt");
    // Being a font follows the current extension, not the one the file was made with.
    font.setExtension("xml");
    EXPECT_FALSE(font.isFont());
}

namespace {

// Holds what a loader test needs. The files are declared before the loader, so they outlive it on
// destruction. The completion callback captures this object, which therefore must stay where it is
// once start() has run.
struct LoaderRun {
    FakeFiles files;
    std::unique_ptr<AssetLoader> loader;
    int completions = 0;

    void start(const std::function<void(AssetLoader&)>& queue) {
        loader = std::make_unique<AssetLoader>(files.platform());
        loader->setBasePath("assets/");
        queue(*loader);
        // Set before loadFiles(), because with immediate replies, or an empty queue, completion
        // comes before that call returns.
        loader->setOnComplete([this] { ++completions; });
        loader->loadFiles();
    }
};

}  // namespace

TEST(AssetLoaderTest, AnAtlasAFontJsonAndASoundLoadOneRequestAfterAnother) {
    LoaderRun run;
    // Replies now wait, so the number of open requests can be checked between them.
    run.files.immediate = false;
    run.files.putBytes("assets/images/borders_hd.png", testsupport::pngBytes(8, 8));
    run.files.put("assets/images/borders_hd.xml",
                  testsupport::atlasXml(testsupport::subTexture("thin_border0000", 0, 0, 4, 4)));
    run.files.putBytes("assets/fonts/calibri_ld.png", testsupport::pngBytes(16, 16));
    run.files.put("assets/fonts/calibri_ld.fnt", testsupport::fontXml());
    run.files.put("assets/json/lang.json", R"({"es": {"New Game": "Juego nuevo"}})");
    run.files.put("assets/sound/hit.mp3", "SND");
    run.start([](AssetLoader& l) {
        l.addFile("images/borders.png", "uiBordersAtlas", "_hd", false, true);
        l.addFile("fonts/calibri.png", "bmFontArial", "_ld", false, true, "fnt");
        l.addFile("json/lang.json", "language");
        l.addFile("sound/hit.mp3", "sfxHit");
    });
    // Strictly one request open at a time.
    size_t answered = 0;
    // Before each reply one request is open and the total made is one more than the number
    // answered: 1 after none, 2 after one. A second request sent early would break both checks.
    while (!run.files.pending.empty()) {
        EXPECT_EQ(run.files.pending.size(), 1u);
        EXPECT_EQ(run.files.requests.size(), answered + 1);
        run.files.answerNext();
        ++answered;
    }
    // The four queued entries make six requests, since the atlas and the font each ask for a
    // descriptor right after their picture.
    EXPECT_EQ(
        run.files.requests,
        (std::vector<std::string>{"assets/images/borders_hd.png", "assets/images/borders_hd.xml",
                                  "assets/fonts/calibri_ld.png", "assets/fonts/calibri_ld.fnt",
                                  "assets/json/lang.json", "assets/sound/hit.mp3"}));
    EXPECT_EQ(run.completions, 1);
    const AssetTable& assets = run.loader->assets();
    // The stored type depends on how the file was queued: a picture with an .xml descriptor
    // becomes a texture atlas, one with "fnt" a bitmap font.
    auto atlas = assetOf<eng::TextureAtlas>(assets, "uiBordersAtlas");
    ASSERT_TRUE(atlas);
    EXPECT_TRUE(atlas->getTexture("thin_border0000"));
    EXPECT_TRUE(assetOf<eng::BitmapFont>(assets, "bmFontArial"));
    auto lang = assetOf<const nlohmann::json>(assets, "language");
    ASSERT_TRUE(lang);
    EXPECT_EQ((*lang)["es"]["New Game"], "Juego nuevo");
    EXPECT_TRUE(assetOf<const SoundAsset>(assets, "sfxHit"));
    // The sound reaches the platform under its asset name, not its path.
    EXPECT_EQ(run.files.sounds, std::vector<std::string>{"sfxHit"});
    EXPECT_TRUE(run.loader->failedFiles().empty());
}

// No contents are put into the fake files, so each request fails. A failure must not stop the
// queue: the next file is still asked for and completion comes once, after the last.
TEST(AssetLoaderTest, WhenEveryFileFailsTheCompletionStillRunsOnceWithNothingStored) {
    LoaderRun run;
    run.start([](AssetLoader& l) {
        l.addFile("images/borders.png", "atlas", "_sd", false, true);
        l.addFile("images/menu_bg.png", "menuBG", "_sd", true);
        l.addFile("json/lang.json", "language");
        l.addFile("sound/hit.mp3", "sfxHit");
    });
    // The atlas whose picture failed never asks for its descriptor.
    EXPECT_EQ(
        run.files.requests,
        (std::vector<std::string>{"assets/images/borders_sd.png", "assets/images/menu_bg_sd.png",
                                  "assets/json/lang.json", "assets/sound/hit.mp3"}));
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.loader->assets().empty());
    // The atlas counts as one failure although it stands for two files, so four entries give four
    // failures.
    EXPECT_EQ(run.loader->failedFiles().size(), 4u);
}

// With nothing to wait for, completion must still be reported, or a caller waiting for it would
// never go on.
TEST(AssetLoaderTest, AnEmptyQueueCompletesAtOnce) {
    LoaderRun run;
    run.start([](AssetLoader&) {});
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.files.requests.empty());
}

// Here the replies arrive but most cannot be used. Broken JSON, XML, picture and sound data and an
// unknown extension leave no asset under their names, while the valid files after them still load.
TEST(AssetLoaderTest, UnparsableFilesAreSkippedLikeMissingOnes) {
    LoaderRun run;
    run.files.put("assets/a.json", "{ not json");
    run.files.put("assets/b.xml", "<open>");
    run.files.put("assets/c.png", "not a picture");
    run.files.putBytes("assets/d.png", testsupport::pngBytes(4, 4));
    // The picture of d is good and only its descriptor is broken, which tells a failed atlas apart
    // from a failed picture.
    run.files.put("assets/d.xml", "<<<");
    run.files.put("assets/e.mp3", "noise");
    run.files.put("assets/f.txt", "text");
    run.files.put("assets/g.json", "[1, 2]");
    run.files.putBytes("assets/h.png", testsupport::pngBytes(3, 2));
    run.start([](AssetLoader& l) {
        l.addFile("a.json", "a");
        l.addFile("b.xml", "b");
        l.addFile("c.png", "c", "", true);
        l.addFile("d.png", "d", "", false, true);
        l.addFile("e.mp3", "e");
        l.addFile("f.txt", "f");
        l.addFile("g.json", "g");
        l.addFile("h.png", "h");
    });
    EXPECT_EQ(run.completions, 1);
    const AssetTable& assets = run.loader->assets();
    for (const char* absent : {"a", "b", "c", "e", "f"}) {
        EXPECT_EQ(assets.count(absent), 0u) << absent;
    }
    // An atlas whose descriptor failed leaves its bare picture.
    EXPECT_TRUE(assetOf<const eng::PixelImage>(assets, "d"));
    EXPECT_FALSE(assetOf<eng::TextureAtlas>(assets, "d"));
    // A JSON array at the top level is as good as an object.
    EXPECT_TRUE(assetOf<const nlohmann::json>(assets, "g"));
    // Queued with neither the texture nor the atlas flag, h is kept as a decoded picture, not made
    // into a texture.
    auto picture = assetOf<const eng::PixelImage>(assets, "h");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 3);
    ASSERT_EQ(run.loader->failedFiles().size(), 5u);
    EXPECT_EQ(run.loader->failedFiles()[0].address, "assets/a.json");
    // The loaded flag tells that the contents arrived, so here it is true even though parsing them
    // failed.
    EXPECT_TRUE(run.loader->failedFiles()[0].loaded);
}

// The loader is destroyed while its request is still open. answerNext() returns true because there
// was a reply to deliver; that reply must neither touch the dead loader nor count a completion.
TEST(AssetLoaderTest, ALateReplyAfterTheLoaderIsGoneIsIgnored) {
    LoaderRun run;
    run.files.immediate = false;
    run.files.put("assets/a.json", "{}");
    run.start([](AssetLoader& l) { l.addFile("a.json", "a"); });
    run.loader.reset();
    EXPECT_TRUE(run.files.answerNext());
    EXPECT_EQ(run.completions, 0);
}

// Installs hooks for decoding ahead and uploading, then checks three things: the workers get the
// pictures at the start, the requests still go one at a time, and pixels are let go once uploaded.
TEST(AssetLoaderTest, PicturesDecodeAheadOnWorkersWhileTheRequestsStayInTurn) {
    LoaderRun run;
    run.files.immediate = false;
    run.files.putBytes("assets/images/borders_hd.png", testsupport::pngBytes(8, 8));
    run.files.put("assets/images/borders_hd.xml",
                  testsupport::atlasXml(testsupport::subTexture("thin_border0000", 0, 0, 4, 4)));
    run.files.putBytes("assets/images/menu_bg_hd.png", testsupport::pngBytes(6, 4));
    run.files.put("assets/images/bad_hd.png", "not a picture");
    run.files.put("assets/images/bad_hd.xml", testsupport::atlasXml(""));
    run.files.putBytes("assets/images/game_hd.png", testsupport::pngBytes(5, 3));
    run.files.put("assets/json/lang.json", "{}");
    run.files.put("assets/sound/hit.mp3", "SND");

    eng::WorkerPool workers(2);
    std::vector<std::string> ahead;
    std::vector<std::string> soundsAhead;
    std::vector<const eng::PixelImage*> uploaded;
    AssetLoaderPlatform platform = run.files.platform();
    // Starts a decode on the workers and gives the loader a future for the result. The promise is
    // shared with the job because the job may run after this function has returned, and the bytes
    // are copied for the same reason.
    platform.decodeAhead = [&](const std::string& address, int) {
        ahead.push_back(address);
        auto promise = std::make_shared<std::promise<std::optional<eng::PixelImage>>>();
        // at() throws for an address that was not put in, so a picture queued here needs its
        // contents put above.
        auto bytes = run.files.files.at(address);
        workers.post([promise, bytes] { promise->set_value(eng::decodeImage(bytes)); });
        return promise->get_future();
    };
    platform.decodeSoundAhead = [&](const std::string& address, const std::string& name) {
        soundsAhead.push_back(name + " " + address);
    };
    // Returning true tells the loader that the renderer has taken the picture. The addresses are
    // kept so that the pictures can be matched with the stored assets later.
    platform.uploadPicture = [&](const eng::PixelImage& picture) {
        uploaded.push_back(&picture);
        // With the file it came from, for a renderer that may have to decode it again.
        EXPECT_TRUE(picture.encoded() && !picture.encoded()->empty());
        return true;
    };
    run.loader = std::make_unique<AssetLoader>(platform);
    run.loader->setBasePath("assets/");
    // The queue mixes an atlas, a texture, an atlas with a broken picture, a sound, a plain
    // picture and JSON, so that each kind passes through its turn.
    run.loader->addFile("images/borders.png", "atlas", "_hd", false, true);
    run.loader->addFile("images/menu_bg.png", "menuBG", "_hd", true);
    run.loader->addFile("images/bad.png", "bad", "_hd", false, true);
    run.loader->addFile("sound/hit.mp3", "sfxHit");
    run.loader->addFile("images/game.png", "game", "_hd");
    run.loader->addFile("json/lang.json", "language");
    run.loader->setOnComplete([&] { ++run.completions; });
    run.loader->loadFiles();

    // Every picture and sound was handed to the workers at the start, in queue order ...
    EXPECT_EQ(ahead, (std::vector<std::string>{
                         "assets/images/borders_hd.png", "assets/images/menu_bg_hd.png",
                         "assets/images/bad_hd.png", "assets/images/game_hd.png"}));
    // Name and address are both handed over, as the finished sound is later asked for by name.
    EXPECT_EQ(soundsAhead, (std::vector<std::string>{"sfxHit assets/sound/hit.mp3"}));
    // Decoding ahead alone does not deliver the sound; that waits for the file's turn in the
    // queue.
    EXPECT_TRUE(run.files.sounds.empty());
    // ... while the files are still asked for one at a time, as without workers: the atlas
    // whose picture does not decode never asks for its descriptor.
    while (run.files.answerNext()) {
        // After a reply either the next request is open or, at the end, none.
        EXPECT_LE(run.files.pending.size(), 1u);
    }
    // Seven requests: six queue entries and one descriptor. The broken picture is still asked for
    // in its turn, though its decode was started long before.
    EXPECT_EQ(run.files.requests,
              (std::vector<std::string>{
                  "assets/images/borders_hd.png", "assets/images/borders_hd.xml",
                  "assets/images/menu_bg_hd.png", "assets/images/bad_hd.png",
                  "assets/sound/hit.mp3", "assets/images/game_hd.png", "assets/json/lang.json"}));
    EXPECT_EQ(run.completions, 1);
    // The sound is taken in its turn, by its name.
    EXPECT_EQ(run.files.sounds, (std::vector<std::string>{"sfxHit"}));
    EXPECT_TRUE(assetOf<const SoundAsset>(run.loader->assets(), "sfxHit"));
    const AssetTable& assets = run.loader->assets();
    auto atlas = assetOf<eng::TextureAtlas>(assets, "atlas");
    ASSERT_TRUE(atlas);
    // The size can be read although the pixels are gone by now.
    EXPECT_EQ(atlas->image()->width(), 8);
    auto menu = assetOf<eng::Texture>(assets, "menuBG");
    ASSERT_TRUE(menu);
    EXPECT_FLOAT_EQ(menu->width(), 6);
    EXPECT_EQ(assets.count("bad"), 0u);
    ASSERT_EQ(run.loader->failedFiles().size(), 1u);
    EXPECT_EQ(run.loader->failedFiles()[0].address, "assets/images/bad_hd.png");

    // The renderer keeps its own copies: the atlas's and the texture's pixels are gone, their
    // sizes stay; the decoded picture kept for reading keeps its pixels until it is handed over.
    EXPECT_EQ(uploaded, (std::vector<const eng::PixelImage*>{atlas->image().get(), menu->image()}));
    EXPECT_FALSE(atlas->image()->hasPixels());
    EXPECT_FALSE(menu->image()->hasPixels());
    // The encoded bytes, still present during the upload, are let go along with the pixels.
    EXPECT_FALSE(atlas->image()->encoded());
    EXPECT_FALSE(menu->image()->encoded());
    auto game = assetOf<const eng::PixelImage>(assets, "game");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->hasPixels());
    // The last pixel of the 5 x 3 picture, at column 4 and row 2, shows that it is readable to its
    // corner.
    EXPECT_EQ(game->pixel(4, 2), (eng::Color{200, 100, 50, 255}));
    // Hands over the pictures kept for reading; from here on only their size remains.
    run.loader->uploadKeptPictures();
    EXPECT_FALSE(game->hasPixels());
    EXPECT_EQ(game->width(), 5);
}

// The pictures of the files told to upload later are not handed over as they load: then one
// at a time, in loading order, each letting its pixels go. The others go as they load.
TEST(AssetLoaderTest, PicturesToUploadLaterGoOverOneAtATimeInLoadingOrder) {
    LoaderRun run;
    run.files.putBytes("assets/images/menu_bg.png", testsupport::pngBytes(6, 4));
    run.files.putBytes("assets/images/game_bg.png", testsupport::pngBytes(7, 4));
    run.files.putBytes("assets/images/kv_ui.png", testsupport::pngBytes(8, 8));
    run.files.put("assets/images/kv_ui.xml",
                  testsupport::atlasXml(testsupport::subTexture("play_btn0000", 0, 0, 4, 4)));
    // The three pictures have the different widths 6, 7 and 8, so a width is enough to tell which
    // was uploaded.
    std::vector<int> uploaded;  // widths
    AssetLoaderPlatform platform = run.files.platform();
    platform.uploadPicture = [&](const eng::PixelImage& picture) {
        uploaded.push_back(picture.width());
        return true;
    };
    run.loader = std::make_unique<AssetLoader>(platform);
    run.loader->setBasePath("assets/");
    // Pictures are marked by asset name, not by path, and before loading, so that the loader knows
    // to hold them back when they arrive.
    run.loader->uploadLater("gameBG");
    run.loader->uploadLater("uiAtlas");
    run.loader->addFile("images/menu_bg.png", "menuBG", "", true);
    run.loader->addFile("images/game_bg.png", "gameBG", "", true);
    run.loader->addFile("images/kv_ui.png", "uiAtlas", "", false, true);
    run.loader->setOnComplete([&] { ++run.completions; });
    run.loader->loadFiles();
    ASSERT_EQ(run.completions, 1);
    // Only the unmarked menu picture has gone over during loading.
    EXPECT_EQ(uploaded, (std::vector<int>{6}));
    auto game = assetOf<eng::Texture>(run.loader->assets(), "gameBG");
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->image()->hasPixels());

    // Each call hands over one picture and returns true; the third finds none left and returns
    // false. The list grows from 6 to 6, 7 and then 6, 7, 8.
    EXPECT_TRUE(run.loader->uploadNextLaterPicture());
    EXPECT_EQ(uploaded, (std::vector<int>{6, 7}));
    EXPECT_FALSE(game->image()->hasPixels());
    EXPECT_TRUE(run.loader->uploadNextLaterPicture());
    EXPECT_FALSE(run.loader->uploadNextLaterPicture());
    EXPECT_EQ(uploaded, (std::vector<int>{6, 7, 8}));
    EXPECT_FALSE(assetOf<eng::TextureAtlas>(run.loader->assets(), "uiAtlas")->image()->hasPixels());
}

TEST(WorkerPoolTest, JobsRunOnTheWorkersOrAtOnceWithoutAny) {
    // Atomic because three workers count at the same time.
    std::atomic<int> done{0};
    {
        eng::WorkerPool pool(3);
        for (int i = 0; i < 50; ++i) {
            pool.post([&] { ++done; });
        }
        // This last job signals that it has started, which by the starting order means the fifty
        // before it have started too. The count is read only after the block, when the pool has
        // ended.
        std::promise<void> last;
        std::future<void> finished = last.get_future();
        pool.post([&] { last.set_value(); });
        finished.wait();
    }
    // Jobs start in order, so all had started; the pool's end waits for those still running.
    EXPECT_EQ(done.load(), 50);
    // Without workers post() runs the job itself before returning, so a plain int is enough and
    // can be read at once.
    eng::WorkerPool none(0);
    int direct = 0;
    none.post([&] { ++direct; });
    EXPECT_EQ(direct, 1);
}

// Of the jobs waiting, the costliest starts first (the largest picture, so that the last one
// done is done soonest), equal costs in the order posted.
TEST(WorkerPoolTest, TheCostliestWaitingJobStartsFirst) {
    // A single worker makes the starting order the same as the running order, so the names
    // collected below show it directly.
    eng::WorkerPool pool(1);
    std::promise<void> started, release, finished;
    // Holds the worker until release is set, so that the jobs posted meanwhile pile up and have to
    // be sorted.
    pool.post([&] {
        started.set_value();
        release.get_future().wait();
    });
    started.get_future().wait();  // the one worker is busy: the rest wait
    std::vector<std::string> order;
    // By cost the order is 9, 9, 5, 1, 0; of the two nines, "large" was posted first and so starts
    // first.
    for (auto [name, cost] : std::vector<std::pair<std::string, uint64_t>>{
             {"small", 5}, {"large", 9}, {"none", 0}, {"large too", 9}, {"tiny", 1}}) {
        pool.post([&order, name] { order.push_back(name); }, cost);
    }
    // Posted last and without a cost of its own, this job has to start after the zero-cost one, or
    // the list could be read before it is complete.
    pool.post([&] { finished.set_value(); });
    release.set_value();
    finished.get_future().wait();
    EXPECT_EQ(order, (std::vector<std::string>{"large", "large too", "small", "tiny", "none"}));
}

// A picture larger than the set allows is refused on its header, decoded neither ahead nor
// when its bytes arrive, and the reason names its size.
TEST(AssetLoaderTest, APictureLargerThanTheLimitIsRefusedBeforeDecoding) {
    // Runs once without and once with decoding ahead, since the limit has to hold on both ways.
    for (bool withWorkers : {false, true}) {
        LoaderRun run;
        // With a limit of 8 a side, 9 x 4 is one pixel too wide, while the 8 x 8 atlas picture
        // lies exactly on the limit and must load.
        run.files.putBytes("assets/images/menu_bg.png", testsupport::pngBytes(9, 4));
        run.files.putBytes("assets/images/kv_ui.png", testsupport::pngBytes(8, 8));
        run.files.put("assets/images/kv_ui.xml",
                      testsupport::atlasXml(testsupport::subTexture("play_btn0000", 0, 0, 4, 4)));
        eng::WorkerPool workers(1);
        std::atomic<int> decodedAhead{0};
        AssetLoaderPlatform platform = run.files.platform();
        if (withWorkers) {
            // The loader passes its limit along, so the worker refuses by the same rule. The
            // result is then empty and is not counted as a decode.
            platform.decodeAhead = [&](const std::string& address, int maxSide) {
                auto promise = std::make_shared<std::promise<std::optional<eng::PixelImage>>>();
                auto bytes = run.files.files.at(address);
                workers.post([promise, bytes, maxSide, &decodedAhead] {
                    auto picture = eng::decodeImage(bytes, maxSide);
                    decodedAhead += picture ? 1 : 0;
                    promise->set_value(std::move(picture));
                });
                return promise->get_future();
            };
        }
        run.loader = std::make_unique<AssetLoader>(platform);
        run.loader->setBasePath("assets/");
        // Set before loadFiles(), since decoding ahead starts there.
        run.loader->setMaxPictureSide(8);
        run.loader->addFile("images/menu_bg.png", "menuBG", "", true);
        run.loader->addFile("images/kv_ui.png", "uiAtlas", "", false, true);
        run.loader->setOnComplete([&] { ++run.completions; });
        run.loader->loadFiles();
        // Answers whatever is still waiting; with immediate replies there may be nothing to do.
        while (run.files.answerNext()) {
        }
        EXPECT_EQ(run.completions, 1);
        EXPECT_EQ(assetOf<eng::Texture>(run.loader->assets(), "menuBG"), nullptr);
        EXPECT_TRUE(assetOf<eng::TextureAtlas>(run.loader->assets(), "uiAtlas"));
        ASSERT_EQ(run.loader->failedFiles().size(), 1u);
        EXPECT_EQ(run.loader->failedFiles()[0].address, "assets/images/menu_bg.png");
        EXPECT_EQ(run.loader->failedFiles()[0].reason,
                  "picture too large (9 x 4 pixels, at most 8 a side)");
        EXPECT_EQ(decodedAhead, withWorkers ? 1 : 0);  // only the atlas's picture
    }
    // The limit is inclusive: a 9 wide picture is refused at 8 and decoded at 9. Its size can be
    // read without any limit.
    EXPECT_FALSE(eng::decodeImage(testsupport::pngBytes(9, 4), 8));
    EXPECT_TRUE(eng::decodeImage(testsupport::pngBytes(9, 4), 9));
    ASSERT_TRUE(eng::pictureSize(testsupport::pngBytes(9, 4)));
    EXPECT_EQ(eng::pictureSize(testsupport::pngBytes(9, 4))->width, 9);
}
