/*
 * Finds folders to offer for files, lists the files in them by ending, and writes a text into a
 * chosen one. The places from places() can go straight into filesEndingWith(), and a place's path
 * can serve as the folder for writeFile(). Folders that are missing or cannot be read are passed
 * over without a message; only writeFile() reports a failure, as a sentence, with "" meaning
 * success.
 */
#include "model/FilePlaces.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "engine/platform/ExclusiveFile.h"

namespace fileplaces {

namespace fs = std::filesystem;

namespace {

bool isFolder(const fs::path& path) {
    // With an error code given, a missing or unreadable path counts as no folder instead of
    // throwing.
    std::error_code error;
    return fs::is_directory(path, error);
}

}  // namespace

std::vector<Place> places(const std::string& given) {
    std::vector<Place> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& label, const fs::path& path) {
        std::error_code error;
        // Links are resolved for the comparison only, so two routes to one folder give one place,
        // while the path kept is the one first added.
        const fs::path canonical = fs::weakly_canonical(path, error);
        const std::string key = error ? path.string() : canonical.string();
        // The folder test runs first, so a path that is no folder never enters the set.
        if (isFolder(path) && seen.insert(key).second) {
            out.push_back({label, path.string()});
        }
    };
    if (!given.empty()) {
        // A path ending in a slash has an empty filename: "/data/out/" is labelled in full,
        // "/data/out" as "out". Being added first, the given folder keeps this label even if it is
        // also one of those below.
        add(fs::path(given).filename().string().empty() ? given
                                                        : fs::path(given).filename().string(),
            given);
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        add("Desktop", fs::path(home) / "Desktop");
        add("Documents", fs::path(home) / "Documents");
        add("Downloads", fs::path(home) / "Downloads");
        add("Home", home);
    }
    const char* user = std::getenv("USER");
    if (user != nullptr && *user != '\0') {
        std::error_code error;
        // Without such a folder the constructor sets error and the loop is skipped;
        // increment(error) likewise ends it rather than throwing.
        for (fs::directory_iterator it(fs::path("/media") / user, error), end; !error && it != end;
             it.increment(error)) {
            add("USB: " + it->path().filename().string(), it->path());
        }
    }
    return out;
}

std::vector<Found> filesEndingWith(const std::vector<Place>& places, const std::string& suffix,
                                   size_t limit) {
    std::vector<std::pair<fs::file_time_type, Found>> found;
    std::set<std::string> seen;
    for (const Place& place : places) {
        std::error_code error;
        for (fs::directory_iterator it(place.path, error), end; !error && it != end;
             it.increment(error)) {
            const std::string name = it->path().filename().string();
            std::error_code e;
            // The length test must precede the subtraction, which would wrap round for a shorter
            // name. It also drops a name that is nothing but the suffix, such as ".csv" for
            // ".csv".
            if (name.size() <= suffix.size() ||
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0 ||
                !it->is_regular_file(e) || !seen.insert(it->path().string()).second) {
                continue;
            }
            // If the time cannot be read, the call returns the earliest possible time, which puts
            // the file last.
            found.push_back({it->last_write_time(e), {name, it->path().string()}});
        }
    }
    // Sorting precedes the cut to limit, so the newest files of all places together are kept;
    // equal times stay in the order found.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Found> out;
    for (size_t i = 0; i < found.size() && out.size() < limit; ++i) {
        out.push_back(found[i].second);
    }
    return out;
}

std::string writeFile(const std::string& folder, const std::string& name, const std::string& text) {
    // Refusing slashes and the two dot names keeps the file directly inside folder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
        return "That is no name for a file.";
    }
    std::string error;
    if (!eng::replaceFile(fs::path(folder) / name, text, error)) {
        return "It could not be written to " + folder + " (" + error + ").";
    }
    return "";
}

}  // namespace fileplaces
