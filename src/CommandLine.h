#pragma once

// The desktop program's command line: its options, their parse and the texts of --help and
// --version.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Host.h"
#include "engine/platform/StartParameters.h"

// The names of the desktop's folder of records among the user's data (SDL's preference path:
// on Linux $XDG_DATA_HOME/ShardMine/shardmine/).
inline constexpr const char* SAVE_FOLDER_ORGANISATION = "ShardMine";
inline constexpr const char* SAVE_FOLDER_APPLICATION = "shardmine";

// What the desktop program was asked to do on its command line.
struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool windowed = false;
    bool headless = false;
    std::optional<std::string> istest;
    std::optional<eng::WindowSize> window;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> saveDir;
    // Headless: frames to run, the picture written after them, scripted input, and further
    // pictures at given frames.
    int frames = 1;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> script;
    // The teacher's report: every player's facts as CSV, to out (default: beside the records).
    bool report = false;
    std::optional<std::filesystem::path> out;
    bool webBuild = false;
    std::optional<int32_t> webTopic;  // --web-topic: the web build's topic (0: all)
    std::optional<uint64_t> seed;
    // The class server to sync the pupils' progress with, and the class's code to join it.
    std::optional<std::string> classServer;
    std::optional<std::string> classCode;
    // Prints when the entry screen was first drawn (start-up measurements).
    bool timings = false;
    // The classroom: a teacher's set and class list to open, the computer room's kiosk, the
    // machine's defaults file (instead of /etc/xdg/shardmine/classroom.json) and the folder
    // that "Save my progress" and the file lists offer first.
    std::optional<std::filesystem::path> set;
    std::optional<std::filesystem::path> classList;
    bool kiosk = false;
    std::optional<std::filesystem::path> defaults;
    std::optional<std::filesystem::path> filesDir;

    // The start parameters the game reads ("istest", "seed", and the classroom's "set",
    // "class", "kiosk", "defaults", "files-dir").
    eng::StartParameters parameters() const;
};

struct LaunchParse {
    std::optional<LaunchOptions> options;  // none on a bad command line
    std::string error;
};

// Strict: unknown options, missing or malformed values and stray words are errors.
LaunchParse parseLaunchOptions(const std::vector<std::string>& args);
// Every option of the command line, as --help lists it. sample: a good value (tests).
struct LaunchOptionInfo {
    const char* name;
    const char* value;  // the value's name, empty for a flag
    const char* help;
    bool headlessOnly;
    const char* sample;
};
const std::vector<LaunchOptionInfo>& launchOptionList();
std::string usageText(const std::string& program);
std::string versionText();

// The data folder for a program in programFolder: "assets" beside it (the build tree), else the
// installed one (share/shardmine/assets beside its bin folder). The first when neither exists,
// so the data error screen names where it looked.
std::filesystem::path findDataFolder(const std::filesystem::path& programFolder);
