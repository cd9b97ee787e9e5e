/*
 * Builds the game's data folder: atlases, pictures and fonts for each resolution set, sounds,
 * checked JSON, the help timeline and, on request, the embedded assets. Each set and the sounds
 * run as jobs of their own, while the calling thread does the rest and then waits for them. The
 * jobs share one palette and one set of fonts by const reference, so neither may change while they
 * run. A failed write throws; inside a job the exception is kept until the job is collected.
 */
#include "DataFolder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "EmbeddedWriter.h"
#include "art/Art.h"
#include "art/Help.h"
#include "core/Png.h"
#include "fonts/FontBaker.h"
#include "sound/Mp3.h"
#include "sound/Synth.h"

namespace fs = std::filesystem;

namespace assetc {

// The id ends the file names and the scale is pixels per unit: 100 units are 238 pixels in sd and
// 476 in hd.
const std::vector<ResolutionSet>& resolutionSets() {
    static const std::vector<ResolutionSet> sets = {{"ld", 1.0}, {"sd", 2.38}, {"hd", 4.76}};
    return sets;
}

namespace {
// ASSETC_TIMING=1 in the environment prints how long each step takes.
struct StepTimer {
    std::string what;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    // Prints when the timer goes out of scope, so the enclosing block is what gets timed. The
    // environment is looked up once, and any value turns it on, even 0.
    ~StepTimer() {
        static const bool on = std::getenv("ASSETC_TIMING") != nullptr;
        if (on)
            std::fprintf(
                stderr, "assetc: %-40s %6.2f s\n", what.c_str(),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
};

using AtlasMaker = std::vector<Frame> (*)(const ArtContext&);
// The path is relative to the output folder and lacks the set's suffix and the extension, which
// writeAtlas adds.
struct AtlasSource {
    const char* path;
    AtlasMaker make;
};
// The one table behind both buildSet and dataFolderAtlases, so an atlas added here is built for
// each set and also expected by the contact sheet.
const std::vector<AtlasSource>& atlasSources() {
    static const std::vector<AtlasSource> sources = {
        {"images/kv_ui", uiFrames},
        {"images/borders", borderFrames},
        {"images/kv_buttons", buttonsFrames},
        {"images/explossion", explosionFrames},
        {"images/game", gameAtlasFrames},
        {"images/game_animations/throw", throwFrames},
        {"images/game_animations/mission_end", missionEndFrames},
        {"help/help", helpFrames},
    };
    return sources;
}

// Turns a failed write into an exception, so the step stops there and the message names the file.
void writeOrThrow(const std::string& path, const std::vector<unsigned char>& bytes) {
    if (!writeFile(path, bytes))
        throw std::runtime_error("cannot write " + path);
}
void writeOrThrow(const std::string& path, const std::string& text) {
    if (!writeFile(path, text))
        throw std::runtime_error("cannot write " + path);
}

void writeAtlas(const std::string& out, const std::string& path, const std::string& suffix,
                std::vector<Frame> frames) {
    PackedAtlas atlas = packAtlas(std::move(frames));
    std::string base = path + "_" + suffix;
    writeOrThrow(out + "/" + base + ".png", encodePng(atlas.image));
    // The descriptor names its picture by bare file name, so the two must stay side by side:
    // images/game with ld gives images/game_ld.xml, which points to game_ld.png.
    writeOrThrow(out + "/" + base + ".xml",
                 atlasXml(atlas, fs::path(base).filename().string() + ".png"));
}

// Runs beside the other sets. The files it writes all carry the set's suffix, so the jobs don't
// overwrite each other's output.
void buildSet(const BuildOptions& o, const ResolutionSet& set, const Fonts& fonts,
              const Palette& pal) {
    ArtContext ctx{set.scale, fonts, pal};
    const std::string& out = o.outDir;
    const std::string sfx = "_" + set.id;
    writeOrThrow(out + "/images/menu_bg" + sfx + ".png", encodePng(menuBackground(ctx)));
    writeOrThrow(out + "/images/game_bg" + sfx + ".png", encodePng(gameBackground(ctx)));
    writeOrThrow(out + "/images/loading_banner" + sfx + ".png",
                 encodePng(loadingBannerPicture(ctx)));
    for (const AtlasSource& a : atlasSources())
        writeAtlas(out, a.path, set.id, a.make(ctx));
    const std::vector<char32_t> chars = gameCharacterSet(), valueChars = valueCharacterSet();
    // The lists below fill these members by position, and whatever a list leaves out keeps its
    // default. Keep the order when adding a member, or the numbers shift to the wrong setting.
    struct FontOut {
        const char* file;
        const FontFace* face;
        double size, outline;
        double outlineAlpha = 0.85, condense = 1, marksBolder = 0, marksRoom = 0, bolder = 0,
               tracking = 0;
        const std::vector<char32_t>* characters = nullptr;  // null: every game character
    };
    // The crystals' values: the display font a little narrower, with a heavy opaque rim, so
    // long numbers fit their crystals and read on every crystal colour, and a little room
    // between glyphs, so a line of rim parts every two digits. Long values (millions with their
    // commas) take a narrow face with a lighter rim, which keeps them tall in a crystal.
    for (FontOut f :
         {FontOut{"immortal", fonts.display.get(), 20, 1.25},
          FontOut{"calibri", fonts.plain.get(), 20, 0},
          FontOut{"values", fonts.display.get(), 20, 2.4, 1.0, 0.86, 0.6, 1.2, 0.3, 0.8},
          FontOut{"values_narrow", fonts.display.get(), 20, 1.9, 1.0, 0.6, 0.7, 0.8, 0.2, 0.6,
                  &valueChars}}) {
        FontBakeSpec spec;
        spec.face = f.face->familyName();
        // Has to match the name the picture is written under below, such as calibri_sd.png.
        spec.imageFile = std::string(f.file) + sfx + ".png";
        spec.sizeUnits = f.size;
        spec.outlineUnits = f.outline;
        spec.outlineAlpha = f.outlineAlpha;
        spec.condense = f.condense;
        spec.marksBolder = f.marksBolder;
        spec.marksRoom = f.marksRoom;
        spec.bolder = f.bolder;
        spec.tracking = f.tracking;
        spec.fallback = fonts.plainBold.get();
        // Lives for one turn of the loop, so it times one font's baking and writing.
        StepTimer t{std::string("font ") + f.file + " " + set.id};
        BakedFont baked = bakeFont(*f.face, spec, set.scale, f.characters ? *f.characters : chars);
        writeOrThrow(out + "/fonts/" + f.file + sfx + ".png", encodePng(baked.image));
        writeOrThrow(out + "/fonts/" + f.file + sfx + ".fnt", baked.xml);
    }
}

// The score is checked before any sound is made, so a missing or empty one fails at once.
void buildSounds(const BuildOptions& o) {
    std::vector<unsigned char> score = readFile(o.artDir + "/music/music_01.txt");
    if (score.empty())
        throw std::runtime_error("music score " + o.artDir + "/music/music_01.txt is missing");
    struct Sfx {
        const char* name;
        // Holds the recipe and not the samples, so each sound is made in the loop just before it
        // is encoded. The music's lambda refers to text, which must outlive the table.
        std::function<Pcm()> make;
        int kbps;
    };
    std::string text(score.begin(), score.end());
    const Sfx sounds[] = {{"music_01", [&] { return synthMusic(text); }, 96},
                          {"complete", synthComplete, 96},
                          {"explode", synthExplode, 96},
                          {"gameover", synthGameOver, 96},
                          {"hit", synthHit, 96},
                          {"crash", synthCrash, 96}};
    StepTimer t{"sounds"};
    for (const Sfx& s : sounds)
        writeOrThrow(o.outDir + "/sound/" + s.name + ".mp3", encodeMp3(s.make(), s.kbps));
}

// Takes only .json files directly in the folder, not those in subfolders. Parsing is just a check;
// the original bytes are written, so formatting survives.
void copyJson(const BuildOptions& o) {
    fs::path src = fs::path(o.dataDir) / "json";
    if (!fs::is_directory(src))
        throw std::runtime_error("data folder " + src.string() + " is missing");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(src))
        if (e.is_regular_file() && e.path().extension() == ".json")
            files.push_back(e.path());
    // Directory order is unspecified. Sorting makes the order, and the first file to be reported
    // as invalid, the same on each run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::vector<unsigned char> bytes = readFile(f.string());
        std::string text(bytes.begin(), bytes.end());
        if (nlohmann::json::parse(text, nullptr, false).is_discarded())
            throw std::runtime_error(f.string() + " is not valid JSON");
        writeOrThrow(o.outDir + "/json/" + f.filename().string(), bytes);
    }
}
}  // namespace

const std::vector<AtlasInfo>& dataFolderAtlases() {
    static const std::vector<AtlasInfo> list = [] {
        std::vector<AtlasInfo> l;
        for (const AtlasSource& a : atlasSources())
            l.push_back({a.path});
        return l;
    }();
    return list;
}

void buildDataFolder(const BuildOptions& o) {
    Palette pal = Palette::load(o.artDir + "/palette.json");
    Fonts fonts = Fonts::load();
    // Declared after pal and fonts, so it is destroyed first. Destroying a future from std::async
    // waits for its job, so if a step below throws, the jobs still end before the things they
    // refer to.
    std::vector<std::future<void>> jobs;
    for (const ResolutionSet& set : resolutionSets())
        jobs.push_back(std::async(std::launch::async, [&, set] { buildSet(o, set, fonts, pal); }));
    jobs.push_back(std::async(std::launch::async, [&] { buildSounds(o); }));
    copyJson(o);
    writeOrThrow(o.outDir + "/help/help.anim", helpTimeline().dump(1) + "\n");
    if (!o.embeddedDir.empty()) {
        StepTimer t{"embedded"};
        writeEmbeddedAssets(o.embeddedDir, fonts, pal);
    }
    // Wait for every job, then report the first failure.
    std::string error;
    // get() rethrows a job's exception. Catching it inside the loop lets the other jobs finish,
    // and the first error in list order is kept, sets before sounds, whichever failed earlier in
    // time.
    for (auto& j : jobs) {
        try {
            j.get();
        } catch (const std::exception& e) {
            if (error.empty())
                error = e.what();
        }
    }
    if (!error.empty())
        throw std::runtime_error(error);
}

}  // namespace assetc
