#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/geom/Geom.h"

namespace eng {
class DisplayObject;
}

// Build settings and the display settings fixed at start-up. Everything reads them; only the
// start-up (Main, AppController) writes them.
class Settings {
  public:
    // Where every data file is loaded from ("assets/" in the app build).
    static inline std::string dataPath = "assets/";

    static inline bool isWeb = false;
    static inline bool isIOs = false;
    static inline bool isAndroid = true;  // neither iOS nor a browser
    static inline bool isTest = false;    // load the test missions files
    static inline bool isDev = false;

    static inline double scaleFactor = 1;          // pixels per logical unit of the viewport
    static inline double texturesScaleFactor = 1;  // pixels per logical unit of the artwork set
    static inline std::string resId = "ld";

#ifdef SHARDMINE_WEB_SUB_GAME
    static constexpr int32_t WEB_SUB_GAME = SHARDMINE_WEB_SUB_GAME;  // the build's WEB_SUB_GAME
#else
    static constexpr int32_t WEB_SUB_GAME = 13;
#endif
    static_assert(WEB_SUB_GAME >= 1 && WEB_SUB_GAME <= 13, "a web build offers one of the topics");
    static constexpr int32_t LD_WIDTH = 480;
    static constexpr int32_t LD_HEIGHT = 320;
    static constexpr int32_t SD_WIDTH = 1024;
    static constexpr int32_t SD_HEIGHT = 768;
    static constexpr int32_t HD_WIDTH = 2048;
    static constexpr int32_t HD_HEIGHT = 1536;
    static constexpr int32_t LD_LIMIT = 420;
#ifdef SHARDMINE_SD_LIMIT
    static constexpr int32_t SD_LIMIT = SHARDMINE_SD_LIMIT;
#else
    static constexpr int32_t SD_LIMIT = 1000;
#endif
    static constexpr eng::Rect stageRect{0, 0, 425, 320};
    static constexpr int32_t collisionIterations = 5;

    static constexpr double LD_TEXTURE_SCALE = 1;
    static constexpr double SD_TEXTURE_SCALE = 2.38;
    static constexpr double HD_TEXTURE_SCALE = 4.76;

    // Sets scaleFactor and, unless the set is locked, resId and texturesScaleFactor.
    static void setScaleFactor(double factor);
    // The artwork of the chosen set has started loading: a later resize keeps this set (the
    // loaded pictures are of this set and are never loaded again), only scaleFactor follows.
    static void lockResolutionSet() {
        _setLocked = true;
    }
    static bool resolutionSetLocked() {
        return _setLocked;
    }

    static double getWidth() {
        return stageRect.width;
    }
    static double getHeight() {
        return stageRect.height;
    }

    // The maker's page of further games for this platform; empty when the build names no host
    // (then nothing is to be opened).
    static std::string getMoreGamesURL();
    // The maker's host name (a build setting); empty when none or when it is no plain host name.
    static std::string makerHost();
    static void setMakerHost(std::string host) {
        _makerHost = std::move(host);
    }

    // The platform flags: isAndroid exactly when neither iOS nor a browser.
    static void setPlatform(bool ios, bool browser);
    // The start parameter "istest": absent or empty is off, any other text (even "0") is on.
    static void setTestParameter(const std::optional<std::string>& value);

    // Back to the values of a fresh start; for tests.
    static void reset();

  private:
    static inline bool _setLocked = false;
    static std::string _makerHost;
};

// The platform reports an iOS device. Never on the desktop.
bool isIOS();
// The program runs as a plug-in of a web browser. Never on the desktop.
bool isBrowser();

// Scales the object uniformly to cover width x height and centres it on that area, so any
// overflow is cut off equally at two opposite edges.
void noBorderNumber(eng::DisplayObject& object, float width, float height);

// The no-border fit of the logical stage into a window of pixels: the factor is the larger of
// the two ratios, and the viewport is centred (it overflows on one axis).
struct StageFit {
    double factor = 1;
    eng::Rect viewport;
};
StageFit fitStage(double windowWidth, double windowHeight);
