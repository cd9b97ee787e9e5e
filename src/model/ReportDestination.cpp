/*
 * Decides whether a report may go to a given path, and later writes it there. choose() tests the
 * path in a fixed order: standard output, then the name, the save folder, and last what already
 * exists at the path. The result carries either a problem or what write() needs, so write() tests
 * nothing about the path again and only follows that decision. Files are compared by identity, not
 * by spelling, so one folder reached by two paths counts as one.
 */
#include "model/ReportDestination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/ExclusiveFile.h"

namespace {

// An inode number is unique only within one device, so both must match.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The first bytes of a regular file, read without waiting and without following a link; false
// when it cannot be read.
bool readStart(const std::filesystem::path& path, std::string& start) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer, and O_NOFOLLOW makes it
    // fail if the last part of the path is a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    // Ample for isReport(), which looks at 43 bytes at most: a 3-byte mark and the 40 bytes of the
    // quoted column names.
    char buffer[256];
    ssize_t n = 0;
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) {
        return false;
    }
    // An empty file gives n = 0 and an empty start, which still counts as read.
    start.assign(buffer, static_cast<size_t>(n));
    return true;
}

}  // namespace

bool ReportDestination::isReport(std::string_view text) {
    // A UTF-8 byte order mark may precede the column names; it is skipped before they are
    // compared.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    return text.starts_with("\"player\",\"topic\",\"objective\",\"question\",") ||
           text.starts_with("player,topic,objective,question,");
}

ReportDestination ReportDestination::refused(const std::filesystem::path& path,
                                             std::string problem) {
    ReportDestination destination;
    destination._path = path;
    destination._problem = std::move(problem);
    return destination;
}

ReportDestination ReportDestination::choose(const std::filesystem::path& path,
                                            const std::filesystem::path& saveFolder) {
    ReportDestination destination;
    destination._path = path;
    const std::string shown = path.string();
    struct stat out {};
    struct stat target {};
    // This comes before the link and file type checks because /dev/stdout is usually a link and
    // would be refused there. It also catches a file that standard output is redirected to.
    if (shown == "-" || (::fstat(STDOUT_FILENO, &out) == 0 && ::stat(path.c_str(), &target) == 0 &&
                         sameFile(out, target))) {
        destination._toStandardOutput = true;
        return destination;
    }
    if (shown.empty()) {
        return refused(path, "no file was given for the report");
    }

    // The folder it would go into, and whether that is the save folder.
    std::filesystem::path folder = path.parent_path();
    // A bare "report.csv" has no parent path, and stat() of an empty path fails, so the current
    // folder is named.
    if (folder.empty()) {
        folder = ".";
    }
    const std::string name = path.filename().string();
    struct stat folderInfo {};
    struct stat saveInfo {};
    const bool folderExists = ::stat(folder.c_str(), &folderInfo) == 0;
    // "out/" has an empty file name, and the message then suggests "out/shardmine-report.csv".
    if (name.empty() || name == "." || name == "..") {
        return refused(path, shown + " is a folder; give a file name, for example " +
                                 (path / "shardmine-report.csv").lexically_normal().string());
    }
    // In the save folder "marks.csv" passes, while "marks.json" and ".marks.csv" are refused.
    if (folderExists && ::stat(saveFolder.c_str(), &saveInfo) == 0 &&
        sameFile(folderInfo, saveInfo) && (!name.ends_with(".csv") || name.starts_with("."))) {
        return refused(path, shown +
                                 " is in the save folder, beside the players' records; give a "
                                 "name ending in .csv");
    }

    struct stat info {};
    // lstat() looks at a link itself; stat() would report the file behind it and the link test
    // below could not match.
    if (::lstat(path.c_str(), &info) != 0) {
        // ENOENT can mean a missing file or a missing folder; the folder's own stat() result tells
        // them apart.
        if (errno != ENOENT) {
            return refused(path, shown + " cannot be looked at: " + std::strerror(errno));
        }
        if (!folderExists || !S_ISDIR(folderInfo.st_mode)) {
            return refused(path, "the folder " + folder.string() + " does not exist");
        }
        return destination;  // a new file
    }
    if (S_ISLNK(info.st_mode)) {
        return refused(path, shown + " is a link; give the file it points to, or a new name");
    }
    if (S_ISDIR(info.st_mode)) {
        return refused(path, shown + " is a folder; give a file name, for example " +
                                 (path / "shardmine-report.csv").lexically_normal().string());
    }
    if (!S_ISREG(info.st_mode)) {
        return refused(path, shown + " is not a regular file (a device, a FIFO or a socket)");
    }
    std::string start;
    if (!readStart(path, start)) {
        return refused(path, shown + " cannot be read: " + std::strerror(errno));
    }
    if (!start.empty() && !isReport(start)) {
        return refused(path, shown +
                                 " holds something other than a Shard Mine report; remove it "
                                 "or give another name");
    }
    // Keeps the permission bits and drops the file type: 0100644 becomes 0644. For a new file
    // _mode stays -1.
    destination._mode = static_cast<int>(info.st_mode & 07777);
    return destination;
}

bool ReportDestination::write(std::string_view text, std::string& error) const {
    if (!ok()) {
        error = _problem;
        return false;
    }
    if (_toStandardOutput) {
        if (!eng::writeAll(STDOUT_FILENO, text)) {
            error = std::string("could not write to standard output: ") + std::strerror(errno);
            return false;
        }
        return true;
    }
    return eng::replaceFile(_path, text, error, _mode);
}
