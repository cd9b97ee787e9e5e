#pragma once

#include <string>
#include <vector>

#include "missiongen/MissionCatalog.h"

namespace missiongen {

// "missions_2.json", or "missions_2_test.json" for the quick-check file.
std::string missionsFileName(int topic, bool test);

// The file as pretty-printed JSON: a pattern shows one wall row per line, the rows of seven
// indented, so a teacher can see the wall's shape in the text.
std::string writeMissionsJson(const MissionsFile& file);

// The walls of a file as text pictures, for a look at the designs: digits are crystals, R rock,
// I iron, o, | and = the three bombs.
std::string drawWalls(const MissionsFile& file);

// Markdown tables of every topic's ten missions: pattern size, contents, limits and stars.
std::string writeSummary(const std::vector<MissionsFile>& files);

}  // namespace missiongen
