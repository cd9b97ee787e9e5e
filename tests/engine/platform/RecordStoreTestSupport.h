#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "engine/platform/FileRecordStore.h"
#include "engine/platform/RecordStore.h"
#include "general/RunMembers.h"

namespace testsupport {

// A fresh folder under the system's temporary folder, removed again with its contents.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("shardmine-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

  private:
    std::filesystem::path _path;
};

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> fileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Points the current run's models at another store for the rest of the run, as if the host's
// disk changed under them (a full disk, a store that cannot move records aside): the models keep
// their state.
inline void useRecords(eng::RecordStore& store) {
    currentRun("useRecords").records = &store;
}

// A file store on a temporary folder, and a run of the program on it for one test (the models
// read their records from it). restart() ends the run and starts a fresh one on the same
// folder, as a new start of the program would.
class FileStoreFixture {
  public:
    FileStoreFixture() : _store(std::make_unique<eng::FileRecordStore>(_folder.path())) {
        std::filesystem::create_directories(_folder.path());
        _run = std::make_unique<ProgramRun>(*_store);
    }
    ~FileStoreFixture() { _run.reset(); }

    eng::FileRecordStore& store() { return *_store; }
    ProgramRun& run() { return *_run; }
    const std::filesystem::path& folder() const { return _folder.path(); }
    void restartRun() {
        _run.reset();
        _run = std::make_unique<ProgramRun>(*_store);
    }

  private:
    TempFolder _folder;
    std::unique_ptr<eng::FileRecordStore> _store;
    std::unique_ptr<ProgramRun> _run;
};

}  // namespace testsupport
