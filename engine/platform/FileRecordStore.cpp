#include "engine/platform/FileRecordStore.h"

#include "engine/platform/ExclusiveFile.h"
#include "engine/util/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <system_error>

namespace eng {

namespace {

constexpr size_t MAX_NAME_LENGTH = 64;
}  // namespace

FileRecordStore::FileRecordStore(std::filesystem::path folder, Clock clock, Access access)
    : _folder(std::move(folder)), _clock(std::move(clock)), _access(access) {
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

FileRecordStore::~FileRecordStore() {
    if (_lockFd >= 0) {
        ::close(_lockFd);  // releases the lock
    }
}

std::optional<std::string> FileRecordStore::load(const std::string& name) {
    Loaded loaded = read(name);
    if (loaded.state != State::READ) {
        return std::nullopt;
    }
    return std::move(loaded.text);
}

RecordStore::Loaded FileRecordStore::read(const std::string& name) {
    if (!isValidName(name)) {
        return {};
    }
    takeLock();
    _changed.erase(name);  // what it holds now is what the owner merges with
    // Plain reads: a stream reading a folder (or a failing disk) throws from inside the
    // library. O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
    int fd = ::open(recordPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            if (_lock == Lock::NOT_TAKEN) {
                _seenAbsent.push_back(name);
            }
            if (_lock == Lock::UNSUPPORTED) {
                _onDisk[name] = std::nullopt;
            }
            return {};
        }
        return {State::UNREADABLE, {}, std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Loaded loaded{State::UNREADABLE, {}, std::strerror(errno)};
        ::close(fd);
        return loaded;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        return {State::UNREADABLE, {}, "it is a folder"};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {State::REJECTED, {}, "it is not a regular file"};
    }
    if (static_cast<uint64_t>(info.st_size) > MAX_RECORD_BYTES) {
        ::close(fd);
        return {State::REJECTED, {}, "it is too large"};
    }
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    Loaded loaded{State::READ, {}, {}};
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (n < 0) {
            loaded = {State::UNREADABLE, {}, std::strerror(errno)};
            break;
        }
        if (n == 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
        // It may grow while it is read (a file some other program keeps writing).
        if (text.size() > MAX_RECORD_BYTES) {
            loaded = {State::REJECTED, {}, "it is too large"};
            break;
        }
    }
    ::close(fd);
    if (loaded.state == State::READ) {
        loaded.text = std::move(text);
    }
    if (_lock == Lock::UNSUPPORTED) {
        _onDisk[name] = loaded.state == State::READ ? std::optional(loaded.text) : std::nullopt;
    }
    return loaded;
}

void FileRecordStore::takeLock() {
    if (_lock != Lock::NOT_TAKEN || _access == Access::READ_ONLY) {
        return;
    }
    int fd = ::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;  // no folder yet: tried again at the next read or write
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            _lock = Lock::ELSEWHERE;
            log::warning("Stored records in " + _folder.string() +
                         " are in use by another copy of the game; nothing will be saved");
        } else {
            _lock = Lock::UNSUPPORTED;  // a file system without locks: one program is trusted
        }
        return;
    }
    // Records that were absent when this store first looked, before the folder existed:
    // if one appeared meanwhile another program wrote it, and what this one holds is stale.
    for (const std::string& name : _seenAbsent) {
        struct stat info {};
        if (::lstat(recordPath(name).c_str(), &info) == 0) {
            ::close(fd);
            _lock = Lock::ELSEWHERE;
            log::warning("Stored record \"" + name +
                         "\" was written by another program meanwhile; nothing will be saved");
            return;
        }
    }
    _lockFd = fd;
    _lock = Lock::HELD;
}

bool FileRecordStore::usedElsewhere() {
    takeLock();
    return _lock == Lock::ELSEWHERE;
}

void FileRecordStore::removeStaleTemporaries() const {
    // Only the lock's holder writes here, so a temporary file found now was left by a program
    // that died in a write. unlink() removes a link itself, never what it points to.
    DIR* dir = ::opendir(_folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir)) {
        std::string file = entry->d_name;
        if (file.size() > 5 && file[0] == '.' && file.ends_with(".tmp") &&
            file.find(".json") != std::string::npos &&
            isValidName(file.substr(1, file.find(".json") - 1))) {
            stale.push_back(file);
        }
    }
    ::closedir(dir);
    for (const std::string& file : stale) {
        ::unlink((_folder / file).c_str());
    }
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
    if (_access == Access::READ_ONLY || !isValidName(name) || !ensureFolder()) {
        return false;
    }
    takeLock();
    if (_lock == Lock::ELSEWHERE) {
        return false;
    }
    if (_lock == Lock::HELD) {
        removeStaleTemporaries();
    }
    std::filesystem::path temp;
    // Exclusive: a file or link already there (planted, or left by a dead program) is never
    // opened, let alone written through.
    int fd = createExclusiveTemporary(_folder, name + ".json", temp);
    if (fd < 0) {
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && _beforeReplace) {
        _beforeReplace();
    }
    // Without the folder's lock, copies take turns for the compare and the rename (a file
    // created exclusively), and a record another copy changed is never written over.
    WriteTurn turn(_lock == Lock::UNSUPPORTED ? _folder / ("." + name + ".json.turn")
                                              : std::filesystem::path());
    if (ok && _lock == Lock::UNSUPPORTED && (!turn.taken() || changedMeanwhile(name))) {
        ok = false;
    }
    if (!ok || ::rename(temp.c_str(), recordPath(name).c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder();
    if (_lock == Lock::UNSUPPORTED) {
        _onDisk[name] = text;
    }
    return true;
}

FileRecordStore::WriteTurn::WriteTurn(std::filesystem::path path) : _path(std::move(path)) {
    if (_path.empty()) {
        return;
    }
    // A turn is a few milliseconds; one left by a copy that died is taken over after a while.
    for (int attempt = 0; attempt < 400; ++attempt) {
        const int fd =
            ::open(_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            _taken = true;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
        struct stat info {};
        if (::lstat(_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            std::chrono::system_clock::now() -
                    std::chrono::system_clock::from_time_t(info.st_mtime) >
                std::chrono::seconds(20)) {
            ::unlink(_path.c_str());
            continue;
        }
        ::usleep(5000);
    }
}

FileRecordStore::WriteTurn::~WriteTurn() {
    if (_taken) {
        ::unlink(_path.c_str());
    }
}

bool FileRecordStore::changedMeanwhile(const std::string& name) {
    // What this store last read or wrote under the name (absent when it never looked).
    const auto known = _onDisk.find(name);
    const std::optional<std::string> expected =
        known != _onDisk.end() ? known->second : std::nullopt;
    const Loaded now = read(name);
    const std::optional<std::string> found =
        now.state == State::READ ? std::optional(now.text) : std::nullopt;
    _onDisk[name] = expected;  // read() noted what it found; the comparison needs the old one
    if (now.state != State::READ && now.state != State::ABSENT) {
        return false;  // unreadable or refused: the write's own checks decide
    }
    if (found == expected) {
        return false;
    }
    // Another copy of the game wrote it since: writing over it would lose what that copy
    // saved. Its owner merges both; a record no one merges stops this store's writes, like a
    // second copy under a lock.
    if (_mergeable.count(name) != 0) {
        _changed.insert(name);
        log::info("Stored record \"" + name + "\" in " + _folder.string() +
                  " was changed by another copy of the game (the folder cannot be locked here); "
                  "its changes are merged with this copy's");
        return true;
    }
    _lock = Lock::ELSEWHERE;
    log::warning("Stored record \"" + name + "\" in " + _folder.string() +
                 " was changed by another copy of the game (the folder cannot be locked here); "
                 "nothing more will be saved");
    return true;
}

std::optional<std::string> FileRecordStore::lastKnown(const std::string& name) {
    const auto known = _onDisk.find(name);
    return known != _onDisk.end() ? known->second : std::nullopt;
}

bool FileRecordStore::setAside(const std::string& name) {
    if (_access == Access::READ_ONLY || !isValidName(name)) {
        return false;
    }
    takeLock();
    if (_lock == Lock::ELSEWHERE) {
        return false;  // the folder's owner deals with its records
    }
    const std::filesystem::path source = recordPath(name);
    std::error_code ec;
    // The entry itself (a link is moved, not followed); a folder is left where it is.
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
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
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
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
