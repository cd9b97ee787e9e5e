#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/geom/Geom.h"

namespace eng {
class DisplayObject;
}

// Build settings, the platform and the display settings of this run. Everything reads them
// (read-only references to the values kept below); they change only through the setters: the
// platform, the test flag and the data path at start-up (Main, AppController), the scale on every
// resize (Main::resized through setScaleFactor; the artwork set and its scale only until
// loading locks them), and all of them back to a fresh start's by reset() when a run starts and
// ends.
class Settings {
  public:
#ifdef SHARDMINE_WEB_SUB_GAME
    static constexpr int32_t WEB_SUB_GAME = SHARDMINE_WEB_SUB_GAME;  // the build's WEB_SUB_GAME
#else
    static constexpr int32_t WEB_SUB_GAME = 13;
#endif
    static_assert(WEB_SUB_GAME >= 0 && WEB_SUB_GAME <= 13,
                  "a web build offers one of the topics, or all of them (0)");

  private:
    static inline int32_t _webTopic = WEB_SUB_GAME;
    static inline std::string _dataPath = "assets/";
    static inline bool _isWeb = false;
    static inline bool _isIOs = false;
    static inline bool _isAndroid = true;
    static inline bool _isTest = false;
    static inline bool _isDev = false;
    static inline double _scaleFactor = 1;
    static inline double _texturesScaleFactor = 1;
    static inline std::string _resId = "ld";
    static inline float _minTouchUnits = 0;

  public:
    // Where every data file is loaded from ("assets/" in the app build).
    static inline const std::string& dataPath = _dataPath;

    static inline const bool& isWeb = _isWeb;
    static inline const bool& isIOs = _isIOs;
    static inline const bool& isAndroid = _isAndroid;  // neither iOS nor a browser
    static inline const bool& isTest = _isTest;        // load the test missions files
    static inline const bool& isDev = _isDev;          // a web run that reads the local data folder

    static inline const double& scaleFactor =
        _scaleFactor;  // pixels per logical unit of the viewport
    // Pixels per logical unit of the artwork set.
    static inline const double& texturesScaleFactor = _texturesScaleFactor;
    static inline const std::string& resId = _resId;
    // The smallest touch area a finger should find, in the content's units (the menus' own);
    // 0 where the host grows no touch areas (the desktop, the mouse). Menus with rows of
    // buttons give each row this much height where their screen has the room.
    static inline const float& minTouchUnits = _minTouchUnits;
    static void setMinTouchUnits(float units) {
        _minTouchUnits = units;
    }

    // The topic the web build offers, straight after a new player; 0: every topic, chosen as
    // on the desktop. The build's WEB_SUB_GAME unless the headless launch says otherwise (a
    // launch setting: reset() leaves it).
    static inline const int32_t& webTopic = _webTopic;
    static void setWebTopic(int32_t topic) {
        _webTopic = topic;
    }
    // A web build of one topic (no topic choice; its missions file alone).
    static bool webHasOneTopic() {
        return isWeb && webTopic > 0;
    }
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
    // What every host of the game is made with.
    static constexpr eng::StageSize stageSize{stageRect.width, stageRect.height};
    static constexpr int32_t collisionIterations = 5;

    static constexpr double LD_TEXTURE_SCALE = 1;
    static constexpr double SD_TEXTURE_SCALE = 2.38;
    static constexpr double HD_TEXTURE_SCALE = 4.76;

    // Sets scaleFactor and, unless the set is locked, resId and texturesScaleFactor.
    static void setScaleFactor(double factor);
    // The picture set ("ld", "sd", "hd") chosen at a scale factor.
    static std::string resolutionSetFor(double factor);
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
    static void setTest(bool on) {
        _isTest = on;
    }
    static void setDataPath(std::string path) {
        _dataPath = std::move(path);
    }
    // A web run that reads the data folder from the local disk (tests and tools).
    static void setDev(bool on) {
        _isDev = on;
    }
    // The artwork's scale without choosing a set (a test drawing one set's pictures).
    static void setTexturesScaleFactor(double factor) {
        _texturesScaleFactor = factor;
    }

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
