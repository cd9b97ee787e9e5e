#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "mvc/BaseModel.h"

// One mission of a missions file, checked when the file is read.
struct MissionData {
    std::string pattern;                                // the key as written ("07")
    int32_t patternKey = 0;                             // the key as a number (7)
    std::optional<double> numberCount;                  // a single count
    std::optional<std::array<double, 3>> numberCounts;  // one count per difficulty
    std::optional<std::array<int32_t, 3>> seconds;      // time limit per difficulty
    std::optional<std::array<int32_t, 3>> bubbles;      // throws per difficulty
    std::array<double, 3> stars{};  // score thresholds for one, two and three stars
};

// A missions file: its patterns by integer key and its missions in play order.
struct MissionsFile {
    bool enableAll = false;
    std::map<int32_t, std::vector<int32_t>> patterns;
    std::vector<MissionData> levels;
};

// The missions of the current topic. The file comes from the asset catalogue through a
// provider; a file that breaks the format is refused with a message naming the file and the
// fault, and the topic then has no missions (nothing crashes later).
class MissionsModel : public BaseModel {
  public:
    // The most cells a pattern may hold: 64 rows (32 pairs of 8 and 7), a wall four times the
    // play area's height and twice the tallest one shipped. More would only be scrolled past,
    // and costs the field an item per cell.
    static constexpr size_t MAX_PATTERN_CELLS = 32 * 15;
    struct Source {
        std::string fileName;                  // for messages, e.g. "json/missions_2.json"
        const nlohmann::json* data = nullptr;  // the parsed file, none when it did not load
    };
    using Provider = std::function<Source()>;

    static MissionsModel& model();

    // The asset catalogue's accessor of the current topic's missions file.
    void setProvider(Provider provider) { _provider = std::move(provider); }
    // Takes the current topic's file from the provider.
    void refreshMissionsData();

    // Reads a parsed file. On a fault: false, error() says what, and the model is empty.
    bool load(const nlohmann::json& data, const std::string& fileName);
    bool loadText(const std::string& text, const std::string& fileName);
    void clear();

    // Reads and checks a parsed file without touching the model; the message on a fault.
    static std::optional<MissionsFile> read(const nlohmann::json& data, const std::string& fileName,
                                            std::string& error);

    bool enableAll() const { return _missions.enableAll; }
    int32_t getMissionCount() const { return static_cast<int32_t>(_missions.levels.size()); }
    // The mission at that index, none outside 0 .. count - 1.
    const MissionData* getMission(int32_t index) const;
    // The pattern under that key, none when the file has no such pattern.
    const std::vector<int32_t>* getPattern(int32_t key) const;
    // Up to count missions from start on, stopping at the end of the list.
    std::vector<const MissionData*> getMissionsList(int32_t start, int32_t count) const;

    const std::string& error() const { return _error; }
    const std::string& fileName() const { return _fileName; }

  private:
    friend class ModelRun;  // makes the one of each run
    MissionsModel() = default;

    MissionsFile _missions;
    std::string _fileName;
    std::string _error;
    Provider _provider;
};
