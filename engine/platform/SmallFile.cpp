/*
 * Opens the path once, checks on the open descriptor that it is a regular file, then reads block
 * by block until the end or the limit. The old contents of text stay until the type check has
 * passed.
 */
#include "engine/platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

bool readSmallFile(const std::filesystem::path& path, size_t maxBytes, std::string& text,
                   std::string& error) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Asks the descriptor, not the path, so the file checked is the one read even if the path is
    // replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a folder"
                                      : "it is not a regular file (a device, a FIFO or a socket)";
        ::close(fd);
        return false;
    }
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; nothing is lost by trying again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // Checked as it is read: the file may grow meanwhile.
        if (text.size() > maxBytes) {
            // Whole megabytes, rounded down: a limit of 3145728 bytes reads "3 MB".
            error = "it is larger than " + std::to_string(maxBytes >> 20) + " MB";
            text.clear();
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace eng
