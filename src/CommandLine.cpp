/*
 * Turns the program's argument words into a LaunchOptions record, hands the game its share of that
 * record as named text parameters, and builds the help and version texts and the data folder's
 * path. The parse walks the words once, then checks which options may stand together, and ends in
 * either a full record or one error message. The help text is laid out from the option table,
 * which the parse doesn't consult, so a new option has to be entered in both. The table is built
 * once; otherwise nothing is kept between calls.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>

// Sets a key only for an option that was given, so a reader can tell "absent" from "given but
// empty": --defaults "" arrives as a present, empty "defaults". Some keys differ from the option's
// spelling, such as "classServer" for --class-server.
eng::StartParameters LaunchOptions::parameters() const {
    eng::StartParameters p;
    if (istest) {
        p.set("istest", *istest);
    }
    if (seed) {
        // Travels as decimal text; Main's constructor parses it back into 64 bits before seeding.
        p.set("seed", std::to_string(*seed));
    }
    if (classServer) {
        p.set("classServer", *classServer);
    }
    if (classCode) {
        p.set("classCode", *classCode);
    }
    if (set) {
        p.set("set", set->string());
    }
    if (classList) {
        p.set("class", classList->string());
    }
    if (kiosk) {
        p.set("kiosk", "1");
    }
    if (defaults) {
        p.set("defaults", defaults->string());
    }
    if (filesDir) {
        p.set("files-dir", filesDir->string());
    }
    return p;
}

namespace {

// The whole text must be one decimal number within min..max, both included. from_chars skips no
// blanks and takes no plus sign, and it stops at the first foreign character, so "12px" leaves ptr
// short of the end and is refused, as are "" and a number too large for int.
std::optional<int> parseInt(const std::string& text, int min, int max) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// Splits at the first small "x": "800x600" gives 800 and 600, while "800x600x2" fails because
// "600x2" is no number. Each side must lie in 1 to 16384, so a zero or negative size never comes
// out.
std::optional<eng::WindowSize> parseWindow(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto w = parseInt(text.substr(0, x), 1, 16384);
    auto h = parseInt(text.substr(x + 1), 1, 16384);
    if (!w || !h) {
        return std::nullopt;
    }
    return eng::WindowSize{*w, *h};
}

}  // namespace

// Expects the words without the program's own name, which would be refused as an unknown argument.
// The first error ends the parse. An option given twice keeps its last value: "--seed 1 --seed 2"
// runs with 2.
LaunchParse parseLaunchOptions(const std::vector<std::string>& args) {
    LaunchOptions o;
    // Needed because frames already holds 1 by default, so its value can't show whether --frames
    // was given.
    bool framesGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only words starting with "--" are split, and at the first "=", so a value may hold
        // further ones: "--out=a=b.csv" gives "a=b.csv".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        auto value = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            // The next option is no value: "--save-dir --headless" lacks the folder (a value
            // that starts with "--" can still be given as --save-dir=--name).
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                return false;
            }
            // Moves the loop's own index on, so the value isn't read again as an option.
            out = args[++i];
            return true;
        };
        // A flag takes no value: "--kiosk=1" sets the field but reports failure, and the whole
        // parse is then refused.
        auto flag = [&](bool& out) {
            out = true;
            return !inlineValue.has_value();
        };
        std::string v;
        bool ok = true;
        if (arg == "--help" || arg == "-h") {
            ok = flag(o.help);
        } else if (arg == "--version") {
            ok = flag(o.version);
        } else if (arg == "--fullscreen") {
            ok = flag(o.fullscreen);
        } else if (arg == "--windowed") {
            ok = flag(o.windowed);
        } else if (arg == "--headless") {
            ok = flag(o.headless);
        } else if (arg == "--istest") {
            ok = value(v);
            o.istest = v;
        } else if (arg == "--window") {
            // An unreadable size leaves window empty, which is what makes the option fail.
            ok = value(v) && (o.window = parseWindow(v)).has_value();
        } else if (arg == "--data") {
            ok = value(v) && !v.empty();
            o.dataDir = v;
        } else if (arg == "--save-dir") {
            ok = value(v) && !v.empty();
            o.saveDir = v;
        } else if (arg == "--frames") {
            auto n = value(v) ? parseInt(v, 1, 10'000'000) : std::nullopt;
            ok = n.has_value();
            o.frames = n.value_or(1);
            framesGiven = true;
        } else if (arg == "--screenshot") {
            ok = value(v) && !v.empty();
            o.screenshot = v;
        } else if (arg == "--script") {
            ok = value(v) && !v.empty();
            o.script = v;
        } else if (arg == "--report") {
            ok = flag(o.report);
        } else if (arg == "--out") {
            ok = value(v) && !v.empty();
            o.out = v;
        } else if (arg == "--seed") {
            // Parsed apart from parseInt, since a seed may use all 64 bits. An unsigned target
            // also makes from_chars refuse a minus sign.
            uint64_t n = 0;
            ok = value(v) && !v.empty();
            if (ok) {
                // Too large for 64 bits is an error, not seed 0.
                auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
                ok = ec == std::errc() && end == v.data() + v.size();
            }
            o.seed = n;
        } else if (arg == "--class-server") {
            // Only the scheme is checked here, in small letters; the rest of the address is taken
            // as it stands.
            ok = value(v) && (v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0);
            o.classServer = v;
        } else if (arg == "--class-code") {
            ok = value(v) && !v.empty() && v.size() <= 64;
            o.classCode = v;
        } else if (arg == "--web-build") {
            ok = flag(o.webBuild);
        } else if (arg == "--web-topic") {
            // Starts at -1 so that a number too large for 32 bits fails: from_chars then consumes
            // all the digits but leaves n unchanged, and n >= 0 turns it away.
            int32_t n = -1;
            ok = value(v) && !v.empty() &&
                 std::from_chars(v.data(), v.data() + v.size(), n).ptr == v.data() + v.size() &&
                 n >= 0 && n <= 13;
            o.webTopic = n;
        } else if (arg == "--timings") {
            ok = flag(o.timings);
        } else if (arg == "--set") {
            ok = value(v) && !v.empty();
            o.set = v;
        } else if (arg == "--class") {
            ok = value(v) && !v.empty();
            o.classList = v;
        } else if (arg == "--kiosk") {
            ok = flag(o.kiosk);
        } else if (arg == "--defaults") {
            // Unlike the other file options this one accepts an empty value, which the help text
            // gives as the way to have no defaults file.
            ok = value(v);
            o.defaults = v;
        } else if (arg == "--files-dir") {
            ok = value(v) && !v.empty();
            o.filesDir = v;
        } else {
            return {std::nullopt, "unknown argument: " + args[i]};
        }
        if (!ok) {
            return {std::nullopt, "missing or bad value for " + arg};
        }
    }
    // The combinations are checked after the loop so that order doesn't matter: "--frames 10
    // --headless" is as good as the reverse.
    if (!o.headless && (framesGiven || o.screenshot || o.webBuild)) {
        return {std::nullopt, "--frames, --screenshot and --web-build need --headless"};
    }
    if (o.out && !o.report) {
        return {std::nullopt, "--out needs --report"};
    }
    if (o.report && (o.headless || o.fullscreen || o.windowed || o.window)) {
        return {std::nullopt, "--report opens no window"};
    }
    if (o.headless && (o.fullscreen || o.windowed)) {
        return {std::nullopt, "--fullscreen and --windowed have no meaning with --headless"};
    }
    if (o.fullscreen && o.windowed) {
        return {std::nullopt, "--fullscreen and --windowed exclude each other"};
    }
    return {o, ""};
}

const std::vector<LaunchOptionInfo>& launchOptionList() {
    static const std::vector<LaunchOptionInfo> list{
        {"--help", "", "show this text and exit", false, ""},
        {"--version", "", "show the version and exit", false, ""},
        {"--istest", "VALUE", "play the test missions (any non-empty VALUE)", false, "1"},
        {"--window", "WxH", "window size in pixels (default: as last time, else 850x640)", false,
         "800x600"},
        {"--fullscreen", "", "fill the screen (F11 or Alt+Enter switches while playing)", false,
         ""},
        {"--windowed", "", "open in a window even if the screen was filled last time", false, ""},
        {"--data", "DIR", "the data folder (default: found beside the program)", false, "/d"},
        {"--save-dir", "DIR", "where players and scores are kept (default: the user's data folder)",
         false, "/s"},
        {"--script", "FILE", "replay timed touches and keys (see README)", false, "s.txt"},
        {"--timings", "", "print when the entry screen was first drawn", false, ""},
        {"--set", "FILE", "open a teacher's set (offered first: \"Today: ...\")", false, "w3.json"},
        {"--class", "FILE", "take a teacher's class list (names as large buttons)", false,
         "c.json"},
        {"--kiosk", "", "computer room: fill the screen; quitting needs the teacher's PIN", false,
         ""},
        {"--defaults", "FILE",
         "the machine's defaults (default: /etc/xdg/shardmine/classroom.json; \"\": none)", false,
         "d.json"},
        {"--files-dir", "DIR", "the folder offered first for progress files and sets", false, "/f"},
        {"--headless", "", "run without a window (for tests and screenshots):", false, ""},
        {"--frames", "N", "logic frames to run, 60 a second (default 1)", true, "10"},
        {"--screenshot", "FILE", "write the last frame as a PNG", true, "a.png"},
        {"--report", "", "write every player's missed and right answers as CSV, then exit", false,
         ""},
        {"--out", "FILE",
         "where --report writes (default: shardmine-report.csv beside the records)", false,
         "r.csv"},
        {"--seed", "N", "seed the random source (the same walls and questions each run)", false,
         "7"},
        {"--class-server", "URL",
         "sync the pupils' progress with this class server (docs/class-server.md)", false,
         "https://classes.example"},
        {"--class-code", "CODE", "join the class server's class with its code (once)", false,
         "ABCDE-FGHJK"},
        {"--web-build", "", "run as the web build does (its topics; --data: the site's data)", true,
         ""},
        {"--web-topic", "N", "with --web-build: the site's topic (1 to 13; 0: every topic)", true,
         "0"},
    };
    return list;
}

std::string usageText(const std::string& program) {
    std::string text = "Usage: " + program +
                       " [options]\n"
                       "Shard Mine, a maths game for primary-school pupils.\n\n";
    for (const LaunchOptionInfo& o : launchOptionList()) {
        std::string left = std::string(o.headlessOnly ? "    " : "  ") + o.name;
        if (*o.value) {
            left += std::string(" ") + o.value;
        }
        // Pads the left column to 23 characters, and always by at least one: "  --window WxH" has
        // 14 and gets 9 blanks, while a text of 23 or more still keeps one blank before its help.
        left.resize(std::max<size_t>(left.size() + 1, 23), ' ');
        text += left + o.help + "\n";
    }
    text +=
        "\nKeys: arrows or Tab move between buttons, Enter or Space presses; in a mission Left "
        "and Right aim\n(with Shift in big steps), Space or Enter throws, Escape pauses; F11 or "
        "Alt+Enter fills the screen.\n";
    return text;
}

std::string versionText() {
#ifdef SHARDMINE_VERSION
    return std::string("Shard Mine ") + SHARDMINE_VERSION;
#else
    return "Shard Mine";
#endif
}

// The ".." is folded by text alone: "/usr/bin" gives "/usr/share/shardmine/assets".
std::filesystem::path findDataFolder(const std::filesystem::path& programFolder) {
#ifndef SHARDMINE_INSTALLED_DATA
#define SHARDMINE_INSTALLED_DATA "../share/shardmine/assets"
#endif
    const std::filesystem::path candidates[] = {
        programFolder / "assets",
        (programFolder / SHARDMINE_INSTALLED_DATA).lexically_normal(),
    };
    for (const auto& folder : candidates) {
        // With an error code is_directory doesn't throw; a folder that can't be examined counts as
        // not there and the next one is tried.
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) {
            return folder;
        }
    }
    return candidates[0];
}
