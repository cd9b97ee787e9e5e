#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Where the teacher's report may be written: standard output ("-", or a path that is this
// program's standard output, such as /dev/stdout), a file that does not exist yet, or a regular
// file that holds a report already (or nothing at all), which keeps its permissions. Refused,
// with the reason, and nothing written: the save folder's records and the store's own files (in
// the save folder only names ending in ".csv" are taken), links, folders, devices, FIFOs and
// sockets, and a file holding anything but a report.
class ReportDestination {
  public:
    // Whether text is the start of a report (written now, or by an earlier version).
    static bool isReport(std::string_view text);

    static ReportDestination choose(const std::filesystem::path& path,
                                    const std::filesystem::path& saveFolder);

    bool ok() const { return _problem.empty(); }
    // Why the report may not go there ("" when it may), a sentence for the teacher.
    const std::string& problem() const { return _problem; }
    bool toStandardOutput() const { return _toStandardOutput; }
    const std::filesystem::path& path() const { return _path; }

    // Writes the report: to standard output, or to a file beside the destination that then
    // replaces it whole. False with the reason in error.
    bool write(std::string_view text, std::string& error) const;

  private:
    ReportDestination() = default;
    static ReportDestination refused(const std::filesystem::path& path, std::string problem);

    std::filesystem::path _path;
    std::string _problem;
    bool _toStandardOutput = false;
    int _mode = -1;  // the permissions of the report replaced
};
