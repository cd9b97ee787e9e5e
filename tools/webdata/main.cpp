// webdata --assets DIR --out DIR [--topic N] [--topics FILE]: copies the files a web build of
// topic N (0: of every topic; default the build's WEB_SUB_GAME) loads from the data folder DIR
// into the site's data folder, and nothing else. Fails, naming the file, when one is missing.
// --topics also writes the catalogue of topics and objectives the teacher's page reads.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/platform/ExclusiveFile.h"
#include "general/Settings.h"
#include "model/ModelRun.h"
#include "webdata/TopicCatalogue.h"
#include "webdata/WebDataFiles.h"

int main(int argc, char** argv) {
    std::filesystem::path assets, out, topicsFile;
    int topic = Settings::WEB_SUB_GAME;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--assets") {
            assets = value;
        } else if (option == "--out") {
            out = value;
        } else if (option == "--topics") {
            topicsFile = value;
        } else if (option == "--topic") {
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), topic);
            if (ec != std::errc() || p != value.data() + value.size() || topic < 0 || topic > 13) {
                std::cerr << "webdata: --topic takes a topic id from 1 to 13, or 0 for all\n";
                return 64;
            }
        } else {
            std::cerr << "webdata: unknown option " << option << "\n";
            return 64;
        }
    }
    if (assets.empty() || out.empty() || argc % 2 == 0) {
        std::cerr << "usage: webdata --assets DIR --out DIR [--topic N] [--topics FILE]\n";
        return 64;
    }
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    size_t bytes = 0, count = 0;
    for (const std::string& file : webDataFiles(topic)) {
        std::filesystem::path from = assets / file, to = out / file;
        std::filesystem::create_directories(to.parent_path(), ec);
        if (!std::filesystem::copy_file(from, to, ec)) {
            std::cerr << "webdata: cannot copy " << from.string() << ": " << ec.message() << "\n";
            return 1;
        }
        bytes += std::filesystem::file_size(to, ec);
        ++count;
    }
    if (!topicsFile.empty()) {
        ModelRun run;
        std::string error;
        if (!eng::replaceFile(topicsFile, topicCatalogueScript(), error)) {
            std::cerr << "webdata: cannot write " << topicsFile.string() << ": " << error << "\n";
            return 1;
        }
    }
    std::cout << "webdata: " << count << " files, " << bytes << " bytes into " << out.string()
              << "\n";
    return 0;
}
