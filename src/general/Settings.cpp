/*
 * Keeps the run's platform flags, display scale and maker address, and computes how content covers
 * an area. A new scale factor picks the artwork set and its texture scale until the set is locked.
 * The maker's host name is checked on each read, and the address is built from the checked name.
 */
#include "general/Settings.h"

#include <algorithm>

#include "engine/display/DisplayObject.h"

#ifndef SHARDMINE_MAKER_HOST
#define SHARDMINE_MAKER_HOST ""
#endif

std::string Settings::_makerHost = SHARDMINE_MAKER_HOST;

void Settings::setScaleFactor(double factor) {
    _scaleFactor = factor;
    // scaleFactor has already changed here; only the set and its texture scale stay locked.
    if (_setLocked) {
        return;
    }
    _resId = resolutionSetFor(factor);
    _texturesScaleFactor = _resId == "ld"   ? LD_TEXTURE_SCALE
                           : _resId == "sd" ? SD_TEXTURE_SCALE
                                            : HD_TEXTURE_SCALE;
}

std::string Settings::resolutionSetFor(double factor) {
    // The height in pixels decides: factor 1.3 gives 416, below 420, so "ld"; 1.3125 gives exactly
    // 420 and moves on to "sd".
    if (LD_HEIGHT * factor < LD_LIMIT) {
        return "ld";
    }
    return LD_HEIGHT * factor < SD_LIMIT ? "sd" : "hd";
}

std::string Settings::makerHost() {
    // Only a plain host name (with an optional port) may become part of an address.
    if (_makerHost.empty() || _makerHost.size() > 253) {
        return "";
    }
    bool plain = std::all_of(_makerHost.begin(), _makerHost.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-' || c == ':';
    });
    return plain && _makerHost.front() != '.' && _makerHost.front() != '-' ? _makerHost : "";
}

std::string Settings::getMoreGamesURL() {
    std::string host = makerHost();
    if (host.empty()) {
        return "";
    }
    const char* path = isIOs ? "/resources/ipad" : isAndroid ? "/resources/gplay" : "/";
    return "https://" + host + path;
}

void Settings::setPlatform(bool ios, bool browser) {
    _isIOs = ios;
    _isWeb = browser;
    // A desktop run, with both flags false, therefore counts as Android.
    _isAndroid = !ios && !browser;
    _isDev = false;
}

void Settings::setTestParameter(const std::optional<std::string>& value) {
    _isTest = value.has_value() && !value->empty();
}

void Settings::reset() {
    _dataPath = "assets/";
    setPlatform(isIOS(), isBrowser());
    _isTest = false;
    _setLocked = false;
    _minTouchUnits = 0;
    _makerHost = SHARDMINE_MAKER_HOST;
    // Must follow the unlocking above, or the old artwork set would survive the reset.
    setScaleFactor(1);
}

bool isIOS() {
    return false;
}

bool isBrowser() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void noBorderNumber(eng::DisplayObject& object, float width, float height) {
    // Drops any earlier scale first, so the sizes read next are the object's own.
    object.setScale(1);
    float w = object.width();
    float h = object.height();
    if (w <= 0 || h <= 0) {
        return;  // nothing to scale (an empty picture)
    }
    float s = std::max(width / w, height / h);
    object.setScale(s);
    object.setPosition((width - object.width()) / 2, (height - object.height()) / 2);
}

StageFit fitStage(double windowWidth, double windowHeight) {
    // A window of 850 x 960 has ratios 2 and 3; factor 3 makes the viewport 1275 wide, starting at
    // x = -212.5.
    double f = std::max(windowWidth / Settings::stageRect.width,
                        windowHeight / Settings::stageRect.height);
    double w = Settings::stageRect.width * f;
    double h = Settings::stageRect.height * f;
    return {f, eng::Rect{float((windowWidth - w) / 2), float((windowHeight - h) / 2), float(w),
                         float(h)}};
}
