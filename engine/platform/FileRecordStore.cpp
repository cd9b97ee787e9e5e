#include "engine/platform/FileRecordStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <system_error>

namespace eng {

namespace {

constexpr size_t MAX_NAME_LENGTH = 64;
constexpr int MAX_ASIDE_SUFFIX = 1000;

bool writeAll(int fd, const std::string& text) {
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
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

}  // namespace

FileRecordStore::FileRecordStore(std::filesystem::path folder, Clock clock)
    : _folder(std::move(folder)), _clock(std::move(clock)) {
    if (!_clock) {
        _clock = [] { return std::chrono::system_clock::now(); };
    }
}

bool FileRecordStore::isValidName(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) {
        return false;
    }
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

std::filesystem::path FileRecordStore::recordPath(const std::string& name) const {
    return _folder / (name + ".json");
}

std::optional<std::string> FileRecordStore::load(const std::string& name) {
    if (!isValidName(name)) {
        return std::nullopt;
    }
    // Plain reads: a stream reading a folder (or a failing disk) throws from inside the
    // library, and a record in that state must read as no record, not stop the game.
    int fd = ::open(recordPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    bool ok = true;
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

bool FileRecordStore::ensureFolder() const {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    return std::filesystem::is_directory(_folder, ec);
}

void FileRecordStore::syncFolder() const {
    // Makes the rename itself durable; a folder that cannot be opened only loses that.
    int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool FileRecordStore::save(const std::string& name, const std::string& text) {
    if (!isValidName(name) || !ensureFolder()) {
        return false;
    }
    const std::filesystem::path temp = _folder / ("." + name + ".json.tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && _beforeReplace) {
        _beforeReplace();
    }
    if (!ok || ::rename(temp.c_str(), recordPath(name).c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder();
    return true;
}

bool FileRecordStore::setAside(const std::string& name) {
    if (!isValidName(name)) {
        return false;
    }
    const std::filesystem::path source = recordPath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) {
        return false;
    }
    const std::string base = name + ".corrupt-" + utcStamp(_clock());
    for (int n = 0; n < MAX_ASIDE_SUFFIX; ++n) {
        std::string fileName = base + (n == 0 ? "" : "-" + std::to_string(n)) + ".json";
        const std::filesystem::path target = _folder / fileName;
        // A hard link fails when the target exists, so an earlier copy is never replaced.
        if (::link(source.c_str(), target.c_str()) == 0) {
            ::unlink(source.c_str());
            syncFolder();
            return true;
        }
        if (errno == EEXIST) {
            continue;
        }
        // Folders without hard links: check, then rename (one process writes these files).
        if (std::filesystem::exists(target, ec)) {
            continue;
        }
        if (::rename(source.c_str(), target.c_str()) == 0) {
            syncFolder();
            return true;
        }
        return false;
    }
    return false;
}

}  // namespace eng
