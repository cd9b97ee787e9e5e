#pragma once

#include <filesystem>
#include <string>

// The teacher's report: every player's facts as CSV, one line a fact, under the header
// player,topic,objective,question,asked,right,last wrong value,last seen. Players by their
// display name, topics and objectives by their titles.
namespace factsreport {

std::string csv();
// Writes the report to path through a temporary file renamed over it; false (with the reason
// in error) when it cannot be written.
bool write(const std::filesystem::path& path, std::string& error);
// Beside the records when they are files ("<save folder>/shardmine-report.csv"), else empty.
std::filesystem::path defaultPath();

}  // namespace factsreport
