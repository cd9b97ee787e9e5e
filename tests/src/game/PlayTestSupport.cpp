/*
 * Builds the two worlds in which missions are played on a headless host: one from pictures and a
 * font painted in memory, the other from the built data folder. For the first, lists of frames are
 * packed into atlases with matching XML, and the PlayWorld constructor hands them to the shared
 * play environment and puts a topic and a player in the models. RealPlayWorld splits this work:
 * its constructor makes the host, and setUp() must succeed before missions or the background are
 * asked for. Both destructors detach the host from the run before it dies.
 */
#include "src/game/PlayTestSupport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/controls/Theme.h"
#include "engine/display/Image.h"
#include "engine/display/Juggler.h"
#include "engine/display/MovieClip.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "helper/assetloader/AssetLoader.h"
#include "model/AppModel.h"
#include "model/Assets.h"
#include "util/RandomHelpers.h"

namespace playtest {

namespace {

struct Frame {
    std::string name;
    int w, h;
    eng::Color colour;
    int shape;  // 0 full box, 1 diamond-ish crystal, 2 ring
};

// Paints one frame with its top left corner at (ox, oy). Pixels outside the shape are skipped and
// keep what the image held; the caller must have made the image large enough.
void paint(eng::PixelImage& img, int ox, int oy, const Frame& f) {
    for (int y = 0; y < f.h; ++y) {
        for (int x = 0; x < f.w; ++x) {
            bool inside = true;
            // Pixel centres are mapped to -1..1 on both axes, so a shape stretches with its frame:
            // at a width of 40, x = 0 gives u = -0.975 and x = 39 gives 0.975.
            float u = (x + 0.5f) / f.w * 2 - 1, v = (y + 0.5f) / f.h * 2 - 1;
            if (f.shape == 1) {
                // On the middle row the crystal reaches the full width; at the top and bottom
                // edges only u from about -1/6 to 1/6 is left, so its tips are cut flat.
                inside = std::fabs(u) * 0.6f + std::fabs(v) * 0.5f <= 0.6f;
            } else if (f.shape == 2) {
                float r = u * u + v * v;
                inside = r <= 1 && r >= 0.6f;
            }
            if (!inside) {
                continue;
            }
            eng::Color c = f.colour;
            // Every seventh diagonal turns white but keeps the frame's alpha, so the glints do not
            // alter an outline read from alpha.
            if (f.shape == 1 && (x + y) % 7 == 0) {
                c = {255, 255, 255, c.a};
            }
            img.setPixel(ox + x, oy + y, c);
        }
    }
}

// Packs the frames on shelves of one picture and describes them.
std::shared_ptr<eng::TextureAtlas> pack(const std::vector<Frame>& frames,
                                        CrystalTextures::Bitmaps* bitmaps) {
    // Positions are worked out first because the image height is known only after the last shelf.
    // No frame may be wider than 512: it would run past the right edge even on a new shelf.
    const int width = 512;
    int x = 0, y = 0, shelf = 0;
    std::vector<std::pair<int, int>> at;
    for (const Frame& f : frames) {
        // In the game atlas two colours take 2 x (41 + 4 x 45) = 442 columns. The third crystal
        // leaves x at 483, and the next 44 wide frame would end at 527, so it opens a shelf at y =
        // 24 + 1 = 25.
        if (x + f.w > width) {
            x = 0;
            y += shelf + 1;
            shelf = 0;
        }
        at.emplace_back(x, y);
        x += f.w + 1;
        shelf = std::max(shelf, f.h);
    }
    auto image = std::make_shared<eng::PixelImage>(width, y + shelf + 1);
    std::ostringstream xml;
    xml << "<TextureAtlas>";
    for (size_t i = 0; i < frames.size(); ++i) {
        paint(*image, at[i].first, at[i].second, frames[i]);
        xml << "<SubTexture name=\"" << frames[i].name << "\" x=\"" << at[i].first << "\" y=\""
            << at[i].second << "\" width=\"" << frames[i].w << "\" height=\"" << frames[i].h
            << "\"/>";
    }
    xml << "</TextureAtlas>";
    // The alpha planes are cut from the same rectangles as the textures and stored under the full
    // frame name, number included. Only the game atlas asks for them.
    if (bitmaps != nullptr) {
        for (size_t i = 0; i < frames.size(); ++i) {
            (*bitmaps)[frames[i].name] = std::make_shared<eng::AlphaPlane>(
                *image, at[i].first, at[i].second, frames[i].w, frames[i].h);
        }
    }
    return std::make_shared<eng::TextureAtlas>(image, xml.str());
}

std::string frameName(const std::string& prefix, int i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", i);
    return prefix + buf;
}

}  // namespace

// The characters 32 to 126 share one white 4 x 12 block, so they differ in advance alone and a
// text's width can be worked out by hand: "WA" takes 13 + 5 = 18 units at size 12.
std::shared_ptr<eng::BitmapFont> blockFont() {
    auto image = std::make_shared<eng::PixelImage>(32, 16);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 4; ++x) {
            image->setPixel(x, y, {255, 255, 255, 255});
        }
    }
    std::ostringstream xml;
    xml << R"(<font><info face="Block" size="12"/><common lineHeight="14" base="12" scaleW="32" )"
        << R"(scaleH="16" pages="1"/><pages><page id="0" file="b.png"/></pages><chars>)";
    for (int c = 32; c < 127; ++c) {
        xml << "<char id=\"" << c << "\" x=\"0\" y=\"0\" width=\"4\" height=\"12\" xoffset=\"0\" "
            << "yoffset=\"1\" xadvance=\"" << (c == 'W' ? 13 : 5) << "\" page=\"0\" chnl=\"15\"/>";
    }
    xml << "</chars></font>";
    return eng::BitmapFont::create(std::shared_ptr<const eng::PixelImage>(image), xml.str());
}

PlayArt makePlayArt() {
    PlayArt art;
    art.bitmaps = std::make_shared<CrystalTextures::Bitmaps>();
    const std::vector<std::pair<std::string, eng::Color>> colours = {
        {"blue", {60, 110, 235, 255}},  {"green", {60, 200, 90, 255}},
        {"lila", {180, 110, 230, 255}}, {"yellow", {240, 210, 60, 255}},
        {"red", {230, 70, 60, 255}},    {"turq", {60, 210, 210, 255}},
        {"white", {235, 235, 245, 255}}};
    std::vector<Frame> game;
    for (const auto& [name, colour] : colours) {
        game.push_back({"crystal_" + name + "0000", 40, 20, colour, 1});
        for (int i = 0; i < 4; ++i) {
            eng::Color faded = colour;
            faded.a = uint8_t(220 - 50 * i);
            game.push_back({frameName("broken_crystal_" + name, i), 44, 24, faded, 2});
        }
    }
    game.push_back({"rock0000", 40, 20, {120, 100, 90, 255}, 1});
    game.push_back({"iron0000", 40, 20, {150, 150, 160, 255}, 0});
    game.push_back({"bomb_a0000", 40, 20, {40, 40, 40, 255}, 1});
    game.push_back({"bomb_b0000", 40, 20, {90, 40, 40, 255}, 1});
    game.push_back({"bomb_c0000", 40, 20, {40, 40, 90, 255}, 1});
    game.push_back({"crystal_highlight_r0000", 42, 22, {255, 0, 0, 200}, 2});
    game.push_back({"crystal_highlight_g0000", 42, 22, {0, 255, 0, 200}, 2});
    game.push_back({"bullet_active0000", 12, 12, {255, 200, 0, 255}, 0});
    for (int i = 1; i <= 4; ++i) {
        game.push_back({frameName("bullet_simple", i), 16, 16, {200, 200, 200, 255}, 2});
    }
    game.push_back({"aim_widget0000", 10, 40, {255, 255, 255, 200}, 0});
    game.push_back({"answer_baloon0000", 80, 27, {255, 255, 240, 255}, 0});
    art.game = pack(game, art.bitmaps.get());

    std::vector<Frame> explosion;
    for (int i = 0; i < 5; ++i) {
        // The prefix, spelling included, is the one PlayWorld passes to getTextures() for the
        // loading animation.
        explosion.push_back({frameName("explossion", i), 40, 40, {255, 160, 40, 200}, 2});
    }
    art.explosion = pack(explosion, nullptr);

    std::vector<Frame> throwing;
    throwing.push_back({"pike0000", 16, 16, {180, 180, 190, 255}, 1});
    for (const char* pose : {"left", "center", "right"}) {
        for (int i = 0; i < 8; ++i) {
            throwing.push_back({frameName(pose, i), 30, 40, {150, 90, 50, 255}, 0});
        }
    }
    art.throwAnim = pack(throwing, nullptr);

    std::vector<Frame> ending;
    for (const char* pose : {"celebration", "defeat"}) {
        for (int i = 0; i < 4; ++i) {
            ending.push_back({frameName(pose, i), 30, 40, {150, 90, 50, 255}, 0});
        }
    }
    art.missionEnd = pack(ending, nullptr);

    art.ui = pack({{"question_bg0000", 200, 30, {40, 40, 60, 230}, 0},
                   {"score_bg0000", 50, 40, {40, 40, 60, 230}, 0},
                   {"timer_bg0000", 50, 40, {40, 40, 60, 230}, 0},
                   {"thermometer0000", 20, 100, {200, 200, 200, 255}, 2},
                   {"thermometer0001", 20, 100, {30, 30, 30, 255}, 0},
                   {"thermometer0002", 20, 100, {220, 60, 40, 255}, 0}},
                  nullptr);
    auto banner = std::make_shared<eng::PixelImage>(330, 240);
    paint(*banner, 0, 0, {"banner", 330, 240, {20, 30, 60, 255}, 0});
    art.banner = eng::Texture::fromImage(banner);
    return art;
}

// One level with id 1, the id that both worlds make active in the topic and set for the player.
std::vector<std::unique_ptr<Level>> NumberLogic::getLevels() {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(std::make_unique<Level>(1, "Numbers", "N", LevelData()));
    return levels;
}

void NumberLogic::generateAnswer(const Level&, ValueData& value) {
    value.reset();
    value.v1 = randomInt(1, 99);
    value.display = std::to_string(int(value.v1));
}

// Adds a single question whose v1 equals the chosen crystal's. getCorrectAnswerText() reads the
// number from there too: 42 gives "Find 42" and "The answer is 42".
void NumberLogic::addCompatibleAnswers(const Level&, const ValueData& chosen) {
    ValueData& q = _compatibleAnswers.add();
    q.v1 = chosen.v1;
    q.display = "Find " + std::to_string(int(chosen.v1));
}

std::string NumberLogic::getCorrectAnswerText(const ValueData& question) const {
    return "The answer is " + std::to_string(int(question.v1));
}

PlayWorld::PlayWorld() : topic("Numbers", 1, std::make_unique<NumberLogic>()) {
    eng::seedUniform(1234);
    art = makePlayArt();
    run.setHost(&host);
    PlayEnvironment& env = PlayEnvironment::instance();
    env.explossionAtlas = art.explosion;
    env.throwAnimAtlas = art.throwAnim;
    env.missionEndAnimAtlas = art.missionEnd;
    env.uiAtlas = art.ui;
    env.loadingBanner = art.banner;
    env.adMessages = {"Try our other maths games!", "More puzzles\nat our site"};
    env.questionFont = blockFont();
    // This closure and the sound player capture the world, so neither may be called once it is
    // gone.
    env.loadingAnimation = [this] {
        return std::unique_ptr<eng::DisplayObject>(
            std::make_unique<eng::MovieClip>(art.explosion->getTextures("explossion")));
    };
    env.soundPlayer = [this](PlayEnvironment::Sound s) { sounds.push_back(s); };
    CrystalTextures::instance().setAtlas(art.game, art.bitmaps.get());
    eng::BitmapFont::registerFont("DesignosaurBM", blockFont());
    topic.setActiveLevelIds({1});
    GameModel::model().setSubGame(&topic);
    PlayerModel& players = PlayerModel::model();
    players.newUserData("Pupil");
    players.setSubgame(players.addSubGame(1));
    players.setLevels({1});
    players.setDifficulty(1);
}

// The font name and the random source are shared beyond this object, so they are given up here as
// well as the host.
PlayWorld::~PlayWorld() {
    run.setHost(nullptr);  // the host goes before the run
    eng::BitmapFont::unregisterFont("DesignosaurBM");
    eng::setUniformSource({});
}

// Both arguments must be complete JSON values, since they are pasted in unchanged: "{}" and "[]"
// give {"patterns": {}, "levels": []}.
void PlayWorld::loadMissions(const std::string& patternsJson, const std::string& levelsJson) {
    const std::string text = "{\"patterns\": " + patternsJson + ", \"levels\": " + levelsJson + "}";
    MissionsModel::model().loadText(text, "missions_play.json");
}

void PlayWorld::fillValues(ValueSet& set, int count) {
    set.clear();
    for (int i = 1; i <= count; ++i) {
        auto v = std::make_unique<ValueData>();
        v->v1 = i;
        v->display = std::to_string(i);
        set.push_back(std::move(v));
    }
}

bool RealPlayWorld::dataBuilt() {
    return std::filesystem::exists(std::string(SHARDMINE_ASSETS_DIR) + "/images/game_ld.png");
}

// The stage size and data folder of a passed config are overwritten, its other settings kept. The
// run gets the host only in setUp().
RealPlayWorld::RealPlayWorld(uint64_t seed, eng::HeadlessHost::Config config) {
    config.stage = Settings::stageSize;
    config.dataFolder = SHARDMINE_ASSETS_DIR;
    host = std::make_unique<eng::HeadlessHost>(std::move(config));
    eng::seedUniform(seed);
}

// The stage is emptied while host and run both still exist. Releasing the host by hand also puts
// it before the topic, which as the last member would otherwise be destroyed first.
RealPlayWorld::~RealPlayWorld() {
    host->stage().removeChildren();
    run.setHost(nullptr);
    host.reset();  // before the run its stage's nodes belong to
}

bool RealPlayWorld::setUp(const std::string& player, int frames) {
    Assets& assets = Assets::model();
    assets.setPlatform(AssetLoaderPlatform::of(*host, Settings::dataPath));
    assets.init();
    // Loading is given the host's frames to advance in, up to the limit. On a false return the run
    // has no host yet, and neither topic nor player has been set.
    if (!host->stepUntil([&] { return assets.loadComplete(); }, frames) ||
        !assets.problems().empty()) {
        return false;
    }

    run.setHost(host.get());
    PlayEnvironment& env = PlayEnvironment::instance();
    env.soundPlayer = [](PlayEnvironment::Sound) {};

    topic.setActiveLevelIds({1});
    GameModel::model().setSubGame(&topic);
    PlayerModel& players = PlayerModel::model();
    players.newUserData(player);
    players.setSubgame(players.addSubGame(1));
    players.setLevels({1});
    players.setDifficulty(1);
    return true;
}

// A topic without shipped missions gives a null pointer, and the && then returns false before it
// is dereferenced. For id 1 the name passed on is json/missions_1.json.
bool RealPlayWorld::loadShippedMissions() {
    const nlohmann::json* missions = Assets::model().missionsOf(topic.id());
    return missions != nullptr &&
           MissionsModel::model().load(*missions,
                                       "json/missions_" + std::to_string(topic.id()) + ".json");
}

void RealPlayWorld::addBackground() {
    auto bg = std::make_unique<eng::Image>(Assets::model().gameBG());
    bg->setScale(PlayEnvironment::pictureScale());
    host->stage().addChild(std::move(bg));
}

}  // namespace playtest
