#pragma once

#include <string>
#include <vector>

namespace missiongen {

struct GeneratedFile {
    std::string name;  // file name inside data/json
    std::string text;
};

// Every missions file, the thirteen topics and their thirteen quick-check files. The same source
// always gives the same bytes.
std::vector<GeneratedFile> generateMissionFiles();

// The summary tables of all topics (the generated part of docs/missions.md).
std::string generateSummary();

// Replaces the text between the summary markers of a document; without markers the document is
// returned unchanged.
std::string replaceSummary(const std::string& document, const std::string& summary);

inline constexpr const char* SUMMARY_BEGIN = "<!-- missiongen summary begin -->";
inline constexpr const char* SUMMARY_END = "<!-- missiongen summary end -->";

}  // namespace missiongen
