/*
 * Builds the missions files of all topics in memory and turns them into named JSON texts or into
 * the summary tables. Both generating functions build the whole catalog anew, so they agree
 * without sharing state; replaceSummary then fits the tables into an existing document.
 */
#include "missiongen/Generator.h"

#include <string_view>

#include "missiongen/MissionCatalog.h"
#include "missiongen/MissionsWriter.h"

namespace missiongen {

namespace {

std::vector<MissionsFile> allFiles() {
    std::vector<MissionsFile> files;
    for (int topic = 1; topic <= TOPIC_COUNT; ++topic) {
        files.push_back(buildMissionsFile(topic, false));
        files.push_back(buildMissionsFile(topic, true));
    }
    return files;
}

}  // namespace

std::vector<GeneratedFile> generateMissionFiles() {
    std::vector<GeneratedFile> out;
    for (const MissionsFile& file : allFiles()) {
        out.push_back({missionsFileName(file.topic, file.test), writeMissionsJson(file)});
    }
    return out;
}

std::string generateSummary() {
    return writeSummary(allFiles());
}

std::string replaceSummary(const std::string& document, const std::string& summary) {
    size_t begin = document.find(SUMMARY_BEGIN);
    size_t end = document.find(SUMMARY_END);
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        return document;
    }
    // Both markers stay in the result, so the next run finds them again and replaces the same
    // stretch.
    size_t from = begin + std::string_view(SUMMARY_BEGIN).size();
    return document.substr(0, from) + "\n\n" + summary + document.substr(end);
}

}  // namespace missiongen
