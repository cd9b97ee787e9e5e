// missiongen: writes every missions file into data/json and the summary tables into
// docs/missions.md, from the one source in this folder.
//
//   missiongen <repository root>     regenerate data/json/missions_*.json and docs/missions.md
//   missiongen --out <folder>        write only the missions files into that folder
//   missiongen --draw <topic> [test]  print the walls of a topic as text pictures
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "missiongen/Generator.h"
#include "missiongen/MissionCatalog.h"
#include "missiongen/MissionsWriter.h"

namespace {

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        std::cerr << "missiongen: cannot write " << path << "\n";
        return false;
    }
    return true;
}

bool writeMissions(const std::string& folder) {
    for (const missiongen::GeneratedFile& file : missiongen::generateMissionFiles()) {
        if (!writeFile(folder + "/" + file.name, file.text)) {
            return false;
        }
    }
    return true;
}

bool updateDoc(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "missiongen: cannot read " << path << "\n";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string doc = text.str();
    std::string updated = missiongen::replaceSummary(doc, missiongen::generateSummary());
    if (updated == doc && doc.find(missiongen::SUMMARY_BEGIN) == std::string::npos) {
        std::cerr << "missiongen: no summary markers in " << path << "\n";
        return false;
    }
    return writeFile(path, updated);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--out") {
            return writeMissions(argv[2]) ? 0 : 1;
        }
        if (argc >= 3 && std::string(argv[1]) == "--draw") {
            int topic = std::stoi(argv[2]);
            if (topic < 1 || topic > missiongen::TOPIC_COUNT) {
                std::cerr << "missiongen: topics are 1 to " << missiongen::TOPIC_COUNT << "\n";
                return 2;
            }
            std::cout << missiongen::drawWalls(missiongen::buildMissionsFile(topic, argc == 4));
            return 0;
        }
        if (argc == 2) {
            std::string root = argv[1];
            return writeMissions(root + "/data/json") && updateDoc(root + "/docs/missions.md") ? 0
                                                                                               : 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "missiongen: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: missiongen <repository root> | --out <folder> | --draw <topic> [test]\n";
    return 2;
}
