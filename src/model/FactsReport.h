#pragma once

#include <filesystem>
#include <string>

#include "model/ReportDestination.h"

// The teacher's report: every player's facts as CSV for a spreadsheet (UTF-8 with a byte order
// mark, every field quoted), one line a fact, under the header player, topic, objective,
// question, asked, right, % right, last wrong value, last seen (local), last seen (UTC).
// Players by their display name, topics and objectives by their titles.
namespace factsreport {

std::string csv();
// Where a report asked for at path may go, judged against the current run's save folder.
ReportDestination destination(const std::filesystem::path& path);
// Writes the report there; false (with the reason in error) when it cannot be written.
bool write(const ReportDestination& where, std::string& error);
// "" or a sentence saying how many facts of which players the cap over all players has dropped,
// so that a report short of some pupils' facts says why.
std::string droppedNote();
// Beside the records when they are files ("<save folder>/shardmine-report.csv"), else empty.
std::filesystem::path defaultPath();
// The report a teacher asks for from the game: the facts stored first, then the report written
// at defaultPath(). noFolder: the records are no files, so there is no place beside them.
struct SavedReport {
    bool noFolder = false;
    bool saved = false;
    std::filesystem::path path;
    std::string error;  // why it could not be written
};
SavedReport saveBesideRecords();
// "2026-12-24T16:20:05Z" as the local time "2026-12-24 17:20" ("" when it is no such time).
std::string localTimeOf(const std::string& utc);

}  // namespace factsreport
