/*
 * Queues the data files of the game, turns the loaded ones into the objects the screens ask for,
 * and reports required files that are absent or broken. init() locks the picture set, hands the
 * catalogue to the loader and leaves complete() to run when loading ends. complete() builds the
 * game atlas and its alpha planes, registers sounds and the big font, checks the required files
 * and then announces LOAD_COMPLETE. The getters look up the loader's table by the keys given in
 * catalogue(), so a key changed in one place must change in the other. Pictures the menus can do
 * without are uploaded afterwards, through repeated calls of uploadNextPicture().
 */
#include "model/Assets.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/FreeMemory.h"
#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/SubGameIds.h"
#include "helper/assetloader/AssetLoaderFile.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"

namespace {

// Static, because table() returns a reference that has to stay valid after the call.
const AssetTable& emptyTable() {
    static const AssetTable table;
    return table;
}

// Puts the suffix before the last dot: "images/game.png" with "_a" becomes "images/game_a.png". A
// path without a dot gets it at the end.
std::string suffixed(const std::string& path, const std::string& suffix) {
    size_t dot = path.rfind('.');
    return dot == std::string::npos ? path + suffix
                                    : path.substr(0, dot) + suffix + path.substr(dot);
}

// Replaces what follows the last dot, so "fonts/calibri.png" with "fnt" becomes
// "fonts/calibri.fnt". The extension is passed without its dot.
std::string withExtension(const std::string& path, const std::string& extension) {
    size_t dot = path.rfind('.');
    return (dot == std::string::npos ? path : path.substr(0, dot)) + "." + extension;
}

}  // namespace

// These names must equal the catalogue keys of the sound files, since complete() uses them to look
// the sounds up.
const std::vector<std::string>& Assets::soundKeys() {
    static const std::vector<std::string> keys{"music",       "sfxComplete", "sfxExplode",
                                               "sfxGameOver", "sfxHit",      "sfxCrash"};
    return keys;
}

// The values after path and key say whether the name takes the set's suffix, whether it is a
// texture, whether it is an atlas, the extension of the atlas descriptor, and whether the file is
// required. Rows that spell out a final false, such as the sounds and the language file, may be
// absent without checkRequired() reporting them.
std::vector<Assets::QueuedFile> Assets::catalogue() {
    std::vector<QueuedFile> files{
        {"images/menu_bg.png", "menuBG", true, true},
        {"images/game_bg.png", "gameBG", true, true},
        {"images/loading_banner.png", "loadingBanner", true, true},
        {HELP_PATH, "help", false, false, false, "xml", false},
        {HELP_ATLAS_PATH, "helpAtlas", true, false, true, "xml", false},
        {"images/kv_ui.png", "uiAtlas", true, false, true},
        {"images/borders.png", "uiBordersAtlas", true, false, true},
        {"images/kv_buttons.png", "uiButtonsAtlas", true, false, true},
        {"images/explossion.png", "explossionAtlas", true, false, true},
        {"images/game.png", "gameAtlasImage", true},
        {"images/game.xml", "gameAtlasXML", true},
        {"fonts/immortal.png", "bmFontBig", true, false, true, "fnt"},
        {"fonts/calibri.png", "bmFontArial", true, false, true, "fnt"},
        {"fonts/values.png", "bmFontValues", true, false, true, "fnt"},
        {"fonts/values_narrow.png", "bmFontValuesNarrow", true, false, true, "fnt"},
        {"images/game_animations/throw.png", "throwAnimAtlas", true, false, true},
        {"images/game_animations/mission_end.png", "missionEndAnimAtlas", true, false, true},
        {"json/lang.json", "language", false, false, false, "xml", false},
        {"json/admessages.json", "adMessages", false, false, false, "xml", false},
        {"sound/music_01.mp3", "music", false, false, false, "xml", false},
        {"sound/complete.mp3", "sfxComplete", false, false, false, "xml", false},
        {"sound/explode.mp3", "sfxExplode", false, false, false, "xml", false},
        {"sound/gameover.mp3", "sfxGameOver", false, false, false, "xml", false},
        {"sound/hit.mp3", "sfxHit", false, false, false, "xml", false},
        {"sound/crash.mp3", "sfxCrash", false, false, false, "xml", false},
    };
    // missionsOf() makes the same choice: the single file has the plain key "missions", while
    // several files are keyed "missions_1", "missions_2" and so on. Changing one side alone would
    // make the lookups fail.
    if (Settings::webHasOneTopic()) {
        files.push_back({missionsPath(Settings::webTopic), "missions"});
    } else {
        for (int32_t n = 1; n <= SubGameIds::getGamesCount(); ++n) {
            files.push_back({missionsPath(n), "missions_" + std::to_string(n)});
        }
    }
    return files;
}

// Lists the file names for a given set without loading anything. It builds them with
// AssetLoaderFile instead of joining strings here.
std::vector<std::string> Assets::cataloguePaths(const std::string& set) {
    std::vector<std::string> paths;
    for (const QueuedFile& f : catalogue()) {
        AssetLoaderFile file(f.path, f.key, f.suffix ? "_" + set : "", f.texture, f.atlas,
                             f.atlasExtension);
        paths.push_back(file.getPath());
        // An atlas stands for two files, so its picture's path is followed by that of its
        // descriptor.
        if (f.atlas) {
            file.setExtension(f.atlasExtension);
            paths.push_back(file.getPath());
        }
    }
    return paths;
}

// Topic 3 gives "json/missions_3.json", or "json/missions_3_test.json" in test mode. The path is
// relative to the base path.
std::string Assets::missionsPath(int32_t topicId) {
    return "json/missions_" + std::to_string(topicId) + (Settings::isTest ? "_test.json" : ".json");
}

Assets& Assets::model() {
    return *currentRun("Assets::model()").assets;
}

void Assets::setBuiltIn(std::shared_ptr<const eng::PixelImage> loadingBackground,
                        std::shared_ptr<const eng::PixelImage> loadingAtlasPicture,
                        const std::string& loadingAtlasXml, double backgroundScale,
                        double atlasScale) {
    _loadingBackground = std::move(loadingBackground);
    // The ratio of the two scales: a background at 2 and an atlas at 4 give 0.5. An atlas scale of
    // zero or less gives 1, which avoids the division.
    _loadingRelativeScale = atlasScale > 0 ? backgroundScale / atlasScale : 1;
    _loadingAtlas.reset();
    if (loadingAtlasPicture) {
        auto atlas =
            std::make_shared<eng::TextureAtlas>(std::move(loadingAtlasPicture), loadingAtlasXml);
        // An atlas that could not be built is dropped, and getLoadingAnimation() then returns
        // null.
        if (atlas->ok()) {
            _loadingAtlas = std::move(atlas);
        }
    }
}

// Null once releaseLoadingBackground() has run, so callers must be ready for no picture, as
// getLoadingBG() is.
std::shared_ptr<eng::Texture> Assets::loadingBGTexture() const {
    return _loadingBackground ? eng::Texture::fromImage(_loadingBackground) : nullptr;
}

std::unique_ptr<eng::Image> Assets::getLoadingBG() const {
    auto texture = loadingBGTexture();
    return texture ? std::make_unique<eng::Image>(std::move(texture)) : nullptr;
}

std::unique_ptr<eng::MovieClip> Assets::getLoadingAnimation() const {
    if (!_loadingAtlas) {
        return nullptr;
    }
    auto frames = _loadingAtlas->getTextures("loading_animation");
    // A clip is made only from at least one frame; an atlas without the named frames gives null,
    // just as no atlas does.
    if (frames.empty()) {
        return nullptr;
    }
    return std::make_unique<eng::MovieClip>(std::move(frames), LOADING_ANIMATION_FPS);
}

// Runs once until reset(). Base path, side limit and file list are all given to the loader before
// loading starts.
void Assets::init() {
    if (_started) {
        return;
    }
    _started = true;
    _basePath = Settings::dataPath;
    // The set chosen now is the set of the whole run.
    Settings::lockResolutionSet();
    // Read after the lock, so this suffix and the one complete() builds again for its checks name
    // the same set.
    std::string suffix = "_" + Settings::resId;

    _loader = std::make_unique<AssetLoader>(_platform);
    _loader->setBasePath(_basePath);
    // Rounded up, so that a picture of exactly the permitted size is not refused over a fraction:
    // a product of 1000.2 gives a limit of 1001.
    _loader->setMaxPictureSide(int(std::ceil(MAX_PICTURE_UNITS * Settings::texturesScaleFactor)));
    for (const QueuedFile& f : catalogue()) {
        _loader->addFile(f.path, f.key, f.suffix ? suffix : "", f.texture, f.atlas,
                         f.atlasExtension);
        // The pictures the menus do not show go to the renderer after their first frame
        // (uploadNextPicture), so the menus appear without waiting for them.
        if (!menuPictures().count(f.key)) {
            _loader->uploadLater(f.key);
        }
    }
    // Set before loadFiles(), so the callback is in place however soon loading ends.
    _loader->setOnComplete([this] { complete(); });
    _loader->loadFiles();
}

// init() marks every catalogue key outside this set for later upload. A picture newly shown by the
// menus has to be added here, or it may not be ready for their first frame.
const std::set<std::string>& Assets::menuPictures() {
    static const std::set<std::string> keys{"menuBG",         "uiAtlas",   "uiBordersAtlas",
                                            "uiButtonsAtlas", "bmFontBig", "bmFontArial",
                                            "gameAtlasImage"};
    return keys;
}

// Handles at most one picture per call and returns true if it did, so the caller can spread the
// uploads over frames and stop at false. The first call that finds nothing left also gives the
// freed memory back, once per loading.
bool Assets::uploadNextPicture() {
    if (_loader && _loader->uploadNextLaterPicture()) {
        return true;
    }
    if (_loader && !_memoryReturned) {
        // What the decoding left free goes back to the system.
        _memoryReturned = true;
        eng::returnFreeMemory();
    }
    return false;
}

const AssetTable& Assets::table() const {
    return _loader ? _loader->assets() : emptyTable();
}

// The order matters here: the alpha planes need the decoded pixels, so they are cut before those
// may be released, and the checks read the atlas result, so they come after it.
void Assets::complete() {
    const AssetTable& assets = table();
    auto picture = assetOf<const eng::PixelImage>(assets, "gameAtlasImage");
    auto xml = assetOf<const XmlDocument>(assets, "gameAtlasXML");
    if (picture && xml) {
        auto atlas = std::make_shared<eng::TextureAtlas>(picture, xml->text());
        // Kept for checkRequired(), which reports this text when the atlas was not built.
        _gameAtlasProblem = atlas->problem();
        if (_gameAtlasProblem.empty()) {
            _gameAtlas = std::move(atlas);
        }
        // The alpha of each frame, for the pixel-exact contact test: its colours are not
        // needed there and would stay in memory after the picture's upload.
        const rapidxml::xml_node<>* root = xml->document().first_node();
        for (auto* n = root ? root->first_node("SubTexture") : nullptr; n;
             n = n->next_sibling("SubTexture")) {
            // Accepts a value only if the whole of it is an integer: "12" gives 12, while "12.5",
            // "12px" and an empty value give nothing, and the frame is then skipped.
            auto attr = [n](const char* name) -> std::optional<int> {
                auto* a = n->first_attribute(name);
                if (!a) {
                    return std::nullopt;
                }
                int v = 0;
                const char* end = a->value() + a->value_size();
                auto [ptr, ec] = std::from_chars(a->value(), end, v);
                return ec == std::errc() && ptr == end ? std::optional<int>(v) : std::nullopt;
            };
            auto* name = n->first_attribute("name");
            auto x = attr("x"), y = attr("y"), w = attr("width"), h = attr("height");
            // A frame may touch the picture's edge: in a picture 1024 wide, x 1000 with width 24
            // passes and width 25 does not. A skipped frame has no entry in _gameAtlasBitmaps.
            if (!name || !x || !y || !w || !h || *w <= 0 || *h <= 0 || *x < 0 || *y < 0 ||
                *x + *w > picture->width() || *y + *h > picture->height()) {
                continue;  // a rectangle outside the picture cannot be cut
            }
            // Keyed by the frame's name, so a later frame with the same name replaces an earlier
            // one.
            _gameAtlasBitmaps[name->value()] =
                std::make_shared<eng::AlphaPlane>(*picture, *x, *y, *w, *h);
        }
    }
    // The game picture has been cut: where the renderer keeps its own copy, its decoded pixels
    // go, and what the decoding left free goes back to the system.
    _loader->uploadKeptPictures();
    eng::returnFreeMemory();
    // A sound that did not load gets no entry in _sound, and loading goes on without it.
    for (const std::string& key : soundKeys()) {
        if (auto s = assetOf<const SoundAsset>(assets, key)) {
            _sound[key] = s->name;
        }
    }
    // Registered globally under a fixed name, which is why reset() has to unregister it.
    if (auto font = bmFontBig()) {
        eng::BitmapFont::registerFont(BIG_FONT_NAME, font);
    }
    // Needs the atlas outcome from above and the loader's failure list, so it cannot move to
    // before the atlas is built.
    checkRequired(catalogue(), "_" + Settings::resId);
    for (const Problem& p : _problems) {
        eng::log::error("Data file problem: " + _basePath + p.file + ": " + p.reason);
    }
    // Set before the announcement, so listeners already find loading finished. It is set even when
    // problems were found: those are logged and kept in _problems, and do not hold back
    // LOAD_COMPLETE.
    _complete = true;
    changed(LOAD_COMPLETE);
    // The screens have put their own pictures in the loading picture's place (or hidden it):
    // it is not drawn again.
    releaseLoadingBackground();
}

// The platform is told first, because it needs the picture itself to know what to forget; the
// pointer is dropped after that. The hook is optional, and a second call does nothing.
void Assets::releaseLoadingBackground() {
    if (_loadingBackground && _platform.forgetPicture) {
        _platform.forgetPicture(*_loadingBackground);
    }
    _loadingBackground.reset();
}

// Maps an asset key to the frame names its atlas must contain. It is built on the first call and
// shared from then on; missingFrames() compares the loaded atlases with it.
const std::map<std::string, std::vector<std::string>>& Assets::requiredFrames() {
    static const std::map<std::string, std::vector<std::string>> frames = [] {
        // Adds names with a four-digit number, both ends included: "bullet_simple" from 1 to 4
        // gives "bullet_simple0001" to "bullet_simple0004".
        auto numbered = [](std::vector<std::string>& to, const std::string& prefix, int first,
                           int last) {
            for (int i = first; i <= last; ++i) {
                char digits[8];
                std::snprintf(digits, sizeof digits, "%04d", i);
                to.push_back(prefix + digits);
            }
        };
        std::map<std::string, std::vector<std::string>> m;
        // Filed under the descriptor's key, because complete() builds this atlas from two separate
        // assets and checkRequired() asks for it by that key. The reference stays valid while
        // other keys are added, as std::map does not move its elements.
        auto& game = m["gameAtlasXML"];
        game = {"rock0000",
                "iron0000",
                "bomb_a0000",
                "bomb_b0000",
                "bomb_c0000",
                "crystal_highlight_r0000",
                "crystal_highlight_g0000",
                "bullet_active0000",
                "aim_widget0000",
                "answer_baloon0000",
                "game_title0000"};
        // Each colour adds three names; blue gives "crystal_blue0000", "broken_crystal_blue0000"
        // and "broken_crystal_blue0001".
        for (const char* c : {"blue", "green", "lila", "yellow", "red", "turq", "white"}) {
            game.push_back(std::string("crystal_") + c + "0000");
            numbered(game, std::string("broken_crystal_") + c, 0, 1);
        }
        numbered(game, "bullet_simple", 1, 4);
        numbered(m["explossionAtlas"], "explossion", 0, 3);
        auto& thr = m["throwAnimAtlas"];
        numbered(thr, "pike", 0, 1);
        for (const char* d : {"left", "center", "right"}) {
            numbered(thr, d, 0, 6);
        }
        auto& end = m["missionEndAnimAtlas"];
        numbered(end, "celebration", 0, 1);
        numbered(end, "defeat", 0, 1);
        auto& ui = m["uiAtlas"];
        ui = {"question_bg0000", "score_bg0000", "timer_bg0000"};
        numbered(ui, "thermometer", 0, 2);
        for (const char* b : {"left_arrow", "right_arrow", "play_btn", "exit_btn", "menu_btn",
                              "settings_btn", "help_btn", "high_scores"}) {
            numbered(ui, b, 0, 2);
        }
        // These names carry ".png" and no number, so numbered() cannot make them.
        m["uiButtonsAtlas"] = {"empty_star.png", "full_star.png", "kv_logo.png", "kv_logo_hl.png",
                               "kv_logo_dn.png"};
        auto& borders = m["uiBordersAtlas"];
        borders = {"thin_border0000", "thin_border_opaque0000", "skin_alert_box",
                   "skin_small_grey_border_up", "skin_small_grey_border_focus"};
        for (const char* state : {"up", "hover", "down", "disabled"}) {
            borders.push_back(std::string("skin_big_yellow_border_") + state);
            borders.push_back(std::string("skin_small_yellow_border_") + state);
        }
        // Two toggles with four states give eight names, from "skin_small_toggle_off" to
        // "skin_level_toggle_on_hover".
        for (const char* toggle : {"small_toggle", "level_toggle"}) {
            for (const char* state : {"off", "on", "off_hover", "on_hover"}) {
                borders.push_back(std::string("skin_") + toggle + "_" + state);
            }
        }
        return m;
    }();
    return frames;
}

namespace {

// Why the atlas lacks frames the game draws ("" when it has them all).
std::string missingFrames(const eng::TextureAtlas& atlas, const std::string& key) {
    auto it = Assets::requiredFrames().find(key);
    // An atlas without a list has nothing to prove and passes.
    if (it == Assets::requiredFrames().end()) {
        return "";
    }
    std::vector<std::string> missing;
    for (const std::string& name : it->second) {
        if (!atlas.getTexture(name)) {
            missing.push_back(name);
        }
    }
    if (missing.empty()) {
        return "";
    }
    // Names the first missing frame and counts the others, which keeps the message short: with
    // three missing it ends in "and 2 more".
    std::string reason = "lacks the frame \"" + missing.front() + "\"";
    if (missing.size() > 1) {
        reason += " and " + std::to_string(missing.size() - 1) + " more";
    }
    return reason;
}

}  // namespace

// Goes through the required files and adds what it finds to _problems, with paths relative to the
// base path. An atlas is judged by the object built from it, a missions file by its content, and
// other files by their presence in the table.
void Assets::checkRequired(const std::vector<QueuedFile>& files, const std::string& suffix) {
    const AssetTable& assets = table();
    auto failure = [this](const std::string& path) -> const AssetLoader::Failure* {
        for (const auto& f : _loader->failedFiles()) {
            // The loader records full addresses, so the base path is put in front before
            // comparing.
            if (f.address == _basePath + path) {
                return &f;
            }
        }
        return nullptr;
    };
    auto report = [&](const std::string& path, const char* brokenWhat) {
        const AssetLoader::Failure* f = failure(path);
        // A file with no failure record, or one that was not loaded, counts as missing. One that
        // was loaded but could not be used gets the loader's own reason, or the caller's wording
        // if that is empty.
        std::string reason = !f || !f->loaded    ? "missing or unreadable"
                             : f->reason.empty() ? brokenWhat
                                                 : f->reason;
        _problems.push_back({path, reason});
    };
    for (const QueuedFile& f : files) {
        if (!f.required) {
            continue;
        }
        std::string path = f.suffix ? suffixed(f.path, suffix) : f.path;
        auto it = assets.find(f.key);
        if (f.atlas) {
            bool built = f.atlasExtension == "fnt"
                             ? assetOf<eng::BitmapFont>(assets, f.key) != nullptr
                             : assetOf<eng::TextureAtlas>(assets, f.key) != nullptr;
            std::string descriptor = withExtension(path, f.atlasExtension);
            if (built) {
                // Fonts give null here, so frames are checked for texture atlases only.
                if (auto atlas = assetOf<eng::TextureAtlas>(assets, f.key)) {
                    if (std::string lacks = missingFrames(*atlas, f.key); !lacks.empty()) {
                        _problems.push_back({descriptor, lacks});
                    }
                }
                continue;
            }
            // Tells which of the two files is at fault: with nothing under the key the picture is
            // blamed, and with something there that is not the finished atlas or font, the
            // descriptor is.
            if (it == assets.end()) {
                report(path, "not a readable picture");
            } else {
                report(descriptor, f.atlasExtension == "fnt" ? "not a readable font descriptor"
                                                             : "not a readable atlas descriptor");
            }
            continue;
        }
        if (it == assets.end()) {
            report(path, f.path.ends_with(".png")   ? "not a readable picture"
                         : f.path.ends_with(".xml") ? "not well-formed XML"
                                                    : "not valid JSON");
            continue;
        }
        // True for keys that begin with "missions", so it covers both the single file and the
        // numbered ones. Valid JSON is not enough for these: MissionsModel has to accept the
        // content too.
        if (f.key.rfind("missions", 0) == 0) {
            std::string error;
            auto json = assetOf<const nlohmann::json>(assets, f.key);
            if (!json || !MissionsModel::read(*json, path, error)) {
                _problems.push_back({path, error.empty() ? "not a missions file" : error});
            }
        }
    }
    // The game atlas is built from two files: its descriptor must fit its picture.
    if (_problems.empty()) {
        // Reached only when nothing else failed, so a missing game picture is not reported a
        // second time as a bad descriptor.
        std::string descriptor = suffixed("images/game.xml", suffix);
        if (!_gameAtlas) {
            _problems.push_back({descriptor, _gameAtlasProblem.empty()
                                                 ? "not a readable atlas descriptor"
                                                 : _gameAtlasProblem});
        } else if (std::string lacks = missingFrames(*_gameAtlas, "gameAtlasXML"); !lacks.empty()) {
            _problems.push_back({descriptor, lacks});
        }
    }
}

// Like the getters below, this looks in the table at the time of the call, so it gives null before
// loading and when the asset is absent. Callers have to check the result.
std::shared_ptr<eng::Texture> Assets::menuBG() const {
    return assetOf<eng::Texture>(table(), "menuBG");
}
std::shared_ptr<eng::Texture> Assets::gameBG() const {
    return assetOf<eng::Texture>(table(), "gameBG");
}
std::shared_ptr<eng::Texture> Assets::loadingBanner() const {
    return assetOf<eng::Texture>(table(), "loadingBanner");
}
std::shared_ptr<const AnimationDocument> Assets::help() const {
    return assetOf<const AnimationDocument>(table(), "help");
}
std::shared_ptr<eng::TextureAtlas> Assets::helpAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "helpAtlas");
}
std::shared_ptr<eng::TextureAtlas> Assets::uiAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "uiAtlas");
}
std::shared_ptr<eng::TextureAtlas> Assets::uiBordersAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "uiBordersAtlas");
}
std::shared_ptr<eng::TextureAtlas> Assets::uiButtonsAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "uiButtonsAtlas");
}
std::shared_ptr<eng::TextureAtlas> Assets::explossionAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "explossionAtlas");
}
std::shared_ptr<eng::BitmapFont> Assets::bmFontBig() const {
    return assetOf<eng::BitmapFont>(table(), "bmFontBig");
}
std::shared_ptr<eng::BitmapFont> Assets::bmFontArial() const {
    return assetOf<eng::BitmapFont>(table(), "bmFontArial");
}
std::shared_ptr<eng::BitmapFont> Assets::bmFontValues() const {
    return assetOf<eng::BitmapFont>(table(), "bmFontValues");
}
std::shared_ptr<eng::BitmapFont> Assets::bmFontValuesNarrow() const {
    return assetOf<eng::BitmapFont>(table(), "bmFontValuesNarrow");
}
std::shared_ptr<eng::TextureAtlas> Assets::throwAnimAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "throwAnimAtlas");
}
std::shared_ptr<eng::TextureAtlas> Assets::missionEndAnimAtlas() const {
    return assetOf<eng::TextureAtlas>(table(), "missionEndAnimAtlas");
}

// The pointer is not owned by the caller: the loader's table keeps the document alive, so it must
// not be used after reset().
const nlohmann::json* Assets::language() const {
    return assetOf<const nlohmann::json>(table(), "language").get();
}

// Null when the file is absent, is not an object or has no entry for the code, so a missing
// translation needs no separate test by the caller.
const nlohmann::json* Assets::getLanguage(const std::string& code) const {
    const nlohmann::json* file = language();
    if (!file || !file->is_object()) {
        return nullptr;
    }
    auto it = file->find(code);
    return it == file->end() ? nullptr : &*it;
}

// The file is optional, so a missing file or an unexpected shape gives an empty list. Entries that
// are not strings are skipped: ["Hello", 3] gives just "Hello".
std::vector<std::string> Assets::adMessages() const {
    std::vector<std::string> out;
    auto file = assetOf<const nlohmann::json>(table(), "adMessages");
    if (!file || !file->is_object()) {
        return out;
    }
    auto it = file->find("messages");
    if (it == file->end() || !it->is_array()) {
        return out;
    }
    for (const auto& m : *it) {
        if (m.is_string()) {
            out.push_back(m.get<std::string>());
        }
    }
    return out;
}

// With one web topic the argument does not affect the result, since a single missions file is
// loaded and its key has no number.
const nlohmann::json* Assets::missionsOf(int32_t topicId) const {
    std::string key =
        Settings::webHasOneTopic() ? "missions" : "missions_" + std::to_string(topicId);
    return assetOf<const nlohmann::json>(table(), key).get();
}

// Follows the topic currently chosen in the game model, and is null while none is chosen.
// missionsFileName() makes the same choice, so the two describe the same file.
const nlohmann::json* Assets::missions() const {
    if (Settings::webHasOneTopic()) {
        return missionsOf(Settings::webTopic);
    }
    SubGame* topic = _game.subGame();
    return topic ? missionsOf(topic->id()) : nullptr;
}

std::string Assets::missionsFileName() const {
    if (Settings::webHasOneTopic()) {
        return missionsPath(Settings::webTopic);
    }
    SubGame* topic = _game.subGame();
    return topic ? missionsPath(topic->id()) : "";
}

// Makes a new init() possible. Dropping the loader drops its table, which ends the raw JSON
// pointers handed out earlier. The loading pictures from setBuiltIn() are not touched, so a
// background already released stays absent until it is set again.
void Assets::reset() {
    _loader.reset();
    _memoryReturned = false;
    _started = false;
    _complete = false;
    _basePath.clear();
    _gameAtlas.reset();
    _gameAtlasProblem.clear();
    _gameAtlasBitmaps.clear();
    _sound.clear();
    _problems.clear();
    musicChannel = 0;
    eng::BitmapFont::unregisterFont(BIG_FONT_NAME);
}
