#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Atlas.h"
#include "core/Canvas.h"
#include "core/Draw.h"
#include "core/FontFace.h"

namespace assetc {

// The fonts the art and the bitmap fonts are drawn from (Debian packages, found by path).
struct Fonts {
    std::shared_ptr<const FontFace> display;    // bold, friendly, unmistakable digits
    std::shared_ptr<const FontFace> plain;      // plain text: made for young readers
    std::shared_ptr<const FontFace> title;      // heavy lettering for the game's title
    std::shared_ptr<const FontFace> plainBold;  // fills letters the display font lacks
    static Fonts load();
};

// The colours of the mine, read from art/palette.json.
struct Palette {
    std::array<uint32_t, 7> crystals{};  // blue, green, lila, yellow, red, turq, white
    uint32_t wood = 0, woodDark = 0, gold = 0, goldDark = 0, stone = 0, stoneDark = 0, rock = 0,
             iron = 0, ink = 0, cave = 0, caveDeep = 0, lamp = 0, good = 0, bad = 0;
    // Throws std::runtime_error when the file is missing or lacks a colour.
    static Palette load(const std::string& path);
};

struct ArtContext {
    double scale;
    const Fonts& fonts;
    const Palette& pal;
};

// The crystal colour names of the frame names, in kind order 1 to 7.
inline const std::array<const char*, 7> CRYSTAL_NAMES = {"blue", "green", "lila", "yellow",
                                                         "red",  "turq",  "white"};

// Draws one picture of w x h units; the callback draws in units.
Frame drawFrame(const ArtContext& ctx, std::string name, double w, double h,
                const std::function<void(cairo_t*)>& draw);
eng::PixelImage drawPicture(const ArtContext& ctx, double w, double h,
                            const std::function<void(cairo_t*)>& draw);
std::string frameName(const std::string& prefix, int index);  // prefix + four digits

// Reusable drawings, in units, centred on (cx, cy); size 1 is the game's own size.
void drawCrystal(cairo_t* cr, const Palette& pal, int colour, double cx, double cy,
                 double size = 1);
void drawBomb(cairo_t* cr, const Palette& pal, int kind, double cx, double cy, double size = 1);
void drawRock(cairo_t* cr, const Palette& pal);  // in a 40 x 20 box
void drawIron(cairo_t* cr, const Palette& pal);
void drawPickaxe(cairo_t* cr, const Palette& pal, double cx, double cy, double angle, double size);
struct DwarfPose {
    double armAngle = 0;  // throwing arm, radians from straight down, positive = forwards/up
    double lean = 0;      // body lean, radians
    double jump = 0;      // units off the ground
    bool holdsPick = true;
    bool armsUp = false;  // both arms raised (celebration)
    double sag = 0;       // 0..1 slumped (defeat)
    int mouth = 0;        // 0 determined, 1 happy, 2 sad
    double facing = 0;    // -1 left, 0 centre, 1 right: where the throw goes
};
void drawDwarf(cairo_t* cr, const Palette& pal, double x, double y, double size,
               const DwarfPose& pose);

// Atlases, as lists of frames.
std::vector<Frame> gameAtlasFrames(const ArtContext& ctx);
std::vector<Frame> explosionFrames(const ArtContext& ctx);
std::vector<Frame> throwFrames(const ArtContext& ctx);
std::vector<Frame> missionEndFrames(const ArtContext& ctx);
std::vector<Frame> uiFrames(const ArtContext& ctx);
std::vector<Frame> buttonsFrames(const ArtContext& ctx);
std::vector<Frame> borderFrames(const ArtContext& ctx);
std::vector<Frame> helpFrames(const ArtContext& ctx);
std::vector<Frame> loadingFrames(const ArtContext& ctx);

// Parts of the game atlas drawn by their own files.
void addCrystalFrames(const ArtContext& ctx, std::vector<Frame>& out);
void addPickaxeFrames(const ArtContext& ctx, std::vector<Frame>& out);
void addGameUiFrames(const ArtContext& ctx, std::vector<Frame>& out);

// Single pictures.
constexpr double BG_WIDTH = 570;  // wider than the stage, for the side bands of wide windows
constexpr double BG_HEIGHT = 320;
eng::PixelImage menuBackground(const ArtContext& ctx);
eng::PixelImage gameBackground(const ArtContext& ctx);
eng::PixelImage loadingBannerPicture(const ArtContext& ctx);
eng::PixelImage loadingBackground(const ArtContext& ctx);

}  // namespace assetc
