/*
 * Replaces a file's content in one step by preparing the new text under a temporary name and
 * renaming it into place. The name generator combines process, counter and random parts, and
 * exclusive creation settles any remaining clash. A failure before the rename leaves the target
 * untouched, and the temporary file is unlinked.
 */
#include "engine/platform/ExclusiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

namespace eng {

namespace {

// Unique within the process; the pid and a random part keep other processes' names apart.
uint64_t nextTemporaryNumber() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

uint64_t randomPart() {
    // The generator changes its state on each draw, so threads must take turns.
    static std::mutex guard;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(guard);
    return random() & 0xffffffffu;
}

}  // namespace

int createExclusiveTemporary(const std::filesystem::path& folder, const std::string& stem,
                             std::filesystem::path& path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[48];
        std::snprintf(unique, sizeof unique, "%ld-%llu-%08llx", static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(nextTemporaryNumber()),
                      static_cast<unsigned long long>(randomPart()));
        path = folder / ("." + stem + "." + unique + ".tmp");
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name clash is worth another try; other failures return at once with errno intact
        // for the caller's message.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

bool writeAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part: if 4 of 10 bytes go out, the next starts at byte 4 with 6
        // left.
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

bool replaceFile(const std::filesystem::path& target, std::string_view text, std::string& error,
                 int mode) {
    std::filesystem::path folder = target.parent_path();
    // A bare file name has no parent path. The temporary file must share the target's folder,
    // since rename cannot cross file systems.
    if (folder.empty()) {
        folder = ".";
    }
    std::filesystem::path temp;
    const int fd = createExclusiveTemporary(folder, target.filename().string(), temp);
    if (fd < 0) {
        error = "could not create a file in " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    // fchmod ignores the umask, unlike the mode given to open. The flush comes before the rename,
    // so the target's name never refers to text not yet flushed.
    bool ok = (mode < 0 || ::fchmod(fd, static_cast<mode_t>(mode) & 07777) == 0) &&
              writeAll(fd, text) && ::fsync(fd) == 0;
    const int writeErrno = errno;
    // close comes first in the expression so that the descriptor is released even after a failed
    // write.
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        error = "could not write " + temp.string() + ": " + std::strerror(writeErrno);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = "could not write " + target.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
