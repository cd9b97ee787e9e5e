/*
 * Turns a parsed missions file into a MissionsFile and answers queries from it. load() passes the
 * JSON to the static read(), whose Reader goes through the patterns first and the missions second,
 * since a mission must name a pattern already read. The first fault ends the reading: fail()
 * stores one message, and the failure is handed back up to load(). The model takes over a result
 * only when the whole file passed, so a partly read file never shows. refreshMissionsData() feeds
 * the same path from the provider.
 */
#include "model/MissionsModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/util/Log.h"
#include "general/RunMembers.h"

namespace {

using Json = nlohmann::json;

// Counts beyond this would only make the generators spin; a wall holds at most a few hundred.
constexpr double MAX_NUMBER_COUNT = 1000;

// Accepts -2 to 7 and the single values 100, 200 and 300. One other code, such as 8 or 150,
// refuses the whole file, because readPatterns stops at the first bad cell.
bool validCellCode(int64_t code) {
    return (code >= -2 && code <= 7) || code == 100 || code == 200 || code == 300;
}

// Gives the value only when it is whole and fits int32_t, so callers can narrow the result without
// loss. A number written as 3.0 counts as whole, 3.5 does not, and texts, flags and null give
// none.
std::optional<int64_t> wholeNumber(const Json& value) {
    if (value.is_number_integer()) {
        // Tested before the signed read: 18446744073709551615 taken as int64_t would turn into -1
        // and pass the range check below.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT32_MAX)) {
            return std::nullopt;
        }
        int64_t v = value.get<int64_t>();
        return (v >= INT32_MIN && v <= INT32_MAX) ? std::optional(v) : std::nullopt;
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // The range is checked while the value is still a double, because casting one that int64_t
        // cannot hold is undefined behaviour.
        if (std::isfinite(v) && std::floor(v) == v && v >= INT32_MIN && v <= INT32_MAX) {
            return static_cast<int64_t>(v);
        }
    }
    return std::nullopt;
}

// "7", "07", " 7", "-3": an integer written as text; none for anything else.
std::optional<int32_t> integerText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    size_t end = text.size();
    while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    std::string body = text.substr(i, end - i);
    // The position of the first digit: for " -07 " the trimmed body is "-07", digits is 1 and the
    // result is -7.
    size_t digits = (!body.empty() && (body[0] == '-' || body[0] == '+')) ? 1 : 0;
    // Blank text or a lone sign has no digits. At most nine are taken, so the largest value,
    // 999999999, fits int32_t and std::stol cannot throw. Leading zeros count towards the nine, so
    // "0000000007" is refused.
    if (digits == body.size() || body.size() - digits > 9) {
        return std::nullopt;
    }
    for (size_t k = digits; k < body.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(body[k]))) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(std::stol(body));
}

// A value as a message shows it: numbers, texts and flags as written, arrays and objects by
// their kind only (a damaged file can nest them deeply, and writing them out would recurse).
std::string shown(const Json& value) {
    return value.is_structured() ? std::string("an ") + value.type_name() : value.dump();
}

// Checks one file, holding its name and the message of its fault. read() makes a new one each
// time, so no message carries over from an earlier file.
class Reader {
  public:
    explicit Reader(const std::string& fileName) : _fileName(fileName) {}

    // Always returns false, so a check can record its fault and leave in one statement. An empty
    // where is left out, which suits faults of the file as a whole: "a.json: not valid JSON".
    bool fail(const std::string& where, const std::string& what) {
        _error = _fileName + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    }
    const std::string& error() const { return _error; }

    bool readPatterns(const Json& data, MissionsFile& file) {
        if (!data.contains("patterns") || !data["patterns"].is_object()) {
            return fail("", "\"patterns\" must be an object of cell arrays");
        }
        for (auto it = data["patterns"].begin(); it != data["patterns"].end(); ++it) {
            const std::string where = "patterns \"" + it.key() + "\"";
            std::optional<int32_t> key = integerText(it.key());
            if (!key) {
                return fail(where, "the key is not an integer");
            }
            // Different texts can give the same integer: "7" and "07" both become 7, and the
            // second would otherwise silently replace the first.
            if (file.patterns.count(*key) != 0) {
                return fail(where, "a second pattern with the key " + std::to_string(*key));
            }
            if (!it.value().is_array()) {
                return fail(where, "must be an array of cell codes");
            }
            // Checked before the cells are gone through, so an oversized array costs no conversion
            // or storage.
            if (it.value().size() > MissionsModel::MAX_PATTERN_CELLS) {
                return fail(where, "holds " + std::to_string(it.value().size()) +
                                       " cells, more than a wall can (" +
                                       std::to_string(MissionsModel::MAX_PATTERN_CELLS) + ")");
            }
            std::vector<int32_t> cells;
            for (size_t i = 0; i < it.value().size(); ++i) {
                std::optional<int64_t> code = wholeNumber(it.value()[i]);
                if (!code || !validCellCode(*code)) {
                    return fail(where, "cell " + std::to_string(i) + " holds " +
                                           shown(it.value()[i]) + ", not a valid cell code");
                }
                cells.push_back(static_cast<int32_t>(*code));
            }
            file.patterns[*key] = std::move(cells);
        }
        return true;
    }

    // Reads an optional array of three. A missing key is a success that leaves out untouched, so a
    // caller that needs the value must test for it itself; a key that is present but null is a
    // fault. With whole set, each entry must pass wholeNumber, otherwise any finite number will
    // do.
    template <typename T>
    bool readTriple(const Json& record, const char* key, const std::string& where, bool whole,
                    std::optional<std::array<T, 3>>& out) {
        if (!record.contains(key)) {
            return true;
        }
        const Json& value = record[key];
        const std::string what = std::string("\"") + key + "\" must be an array of 3 " +
                                 (whole ? "whole numbers" : "numbers");
        if (!value.is_array() || value.size() != 3) {
            return fail(where, what);
        }
        std::array<T, 3> triple{};
        for (size_t i = 0; i < 3; ++i) {
            if (whole) {
                std::optional<int64_t> v = wholeNumber(value[i]);
                if (!v) {
                    return fail(where, what);
                }
                triple[i] = static_cast<T>(*v);
            } else {
                if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
                    return fail(where, what);
                }
                triple[i] = static_cast<T>(value[i].get<double>());
            }
        }
        // Assigned only after all three entries passed, so out never holds a half-read triple.
        out = triple;
        return true;
    }

    // Needs file.patterns complete, since the pattern key is looked up there. On a fault, mission
    // may be partly filled; read() then drops it with the rest of the file.
    bool readMission(const Json& record, size_t index, const MissionsFile& file,
                     MissionData& mission) {
        const std::string where = "levels[" + std::to_string(index) + "]";
        if (!record.is_object()) {
            return fail(where, "a mission must be an object");
        }
        if (!record.contains("pattern")) {
            return fail(where, "\"pattern\" is missing");
        }
        const Json& pattern = record["pattern"];
        std::optional<int32_t> key;
        // The key may be text or a number. "07" keeps its spelling in mission.pattern and gives
        // the key 7; the number 7 gives "7" and 7. Any other kind leaves key empty and is refused
        // below.
        if (pattern.is_string()) {
            mission.pattern = pattern.get<std::string>();
            key = integerText(mission.pattern);
        } else if (auto number = wholeNumber(pattern)) {
            mission.pattern = std::to_string(*number);
            key = static_cast<int32_t>(*number);
        }
        if (!key) {
            return fail(where, "\"pattern\" " + shown(pattern) + " is not an integer");
        }
        if (file.patterns.count(*key) == 0) {
            return fail(where, "\"pattern\" " + shown(pattern) + " names no pattern");
        }
        mission.patternKey = *key;

        if (!readTriple(record, "seconds", where, true, mission.seconds) ||
            !readTriple(record, "bubbles", where, true, mission.bubbles)) {
            return false;
        }
        // Either limit is enough and both may be given; readTriple alone cannot demand this, as it
        // passes over missing keys.
        if (!mission.seconds && !mission.bubbles) {
            return fail(where, "needs \"seconds\" or \"bubbles\"");
        }
        std::optional<std::array<double, 3>> stars;
        // Tested here because readTriple reports success for a missing key, and the dereference of
        // stars below would then read an empty optional.
        if (!record.contains("stars")) {
            return fail(where, "\"stars\" is missing");
        }
        if (!readTriple(record, "stars", where, false, stars)) {
            return false;
        }
        mission.stars = *stars;

        if (record.contains("numberCount")) {
            const Json& count = record["numberCount"];
            // An array fills numberCounts, one number fills numberCount, so at most one of the two
            // is set. A null counts as absent and leaves both empty.
            if (count.is_array()) {
                if (!readTriple(record, "numberCount", where, false, mission.numberCounts)) {
                    return false;
                }
                for (double c : *mission.numberCounts) {
                    if (c > MAX_NUMBER_COUNT) {
                        return fail(where, "\"numberCount\" is too large");
                    }
                }
            } else if (count.is_number() && std::isfinite(count.get<double>())) {
                mission.numberCount = count.get<double>();
                if (*mission.numberCount > MAX_NUMBER_COUNT) {
                    return fail(where, "\"numberCount\" is too large");
                }
            } else if (!count.is_null()) {
                return fail(where, "\"numberCount\" must be a number or an array of 3 numbers");
            }
        }
        return true;
    }

    // Returns the file only when everything passed; on none, error() holds the message. An empty
    // "levels" array is accepted and gives a file with no missions.
    std::optional<MissionsFile> read(const Json& data) {
        // The JSON library returns a discarded value for malformed text when its exceptions are
        // off, as loadText() asks. It is not an object either, so testing it first gives the more
        // exact message.
        if (data.is_discarded()) {
            fail("", "not valid JSON");
            return std::nullopt;
        }
        if (!data.is_object()) {
            fail("", "the file must hold a JSON object");
            return std::nullopt;
        }
        MissionsFile file;
        if (data.contains("enableall") && !data["enableall"].is_null()) {
            if (!data["enableall"].is_boolean()) {
                fail("", "\"enableall\" must be true or false");
                return std::nullopt;
            }
            file.enableAll = data["enableall"].get<bool>();
        }
        // Must come before the missions, which are checked against these keys.
        if (!readPatterns(data, file)) {
            return std::nullopt;
        }
        if (!data.contains("levels") || !data["levels"].is_array()) {
            fail("", "\"levels\" must be an array of missions");
            return std::nullopt;
        }
        const Json& levels = data["levels"];
        for (size_t i = 0; i < levels.size(); ++i) {
            MissionData mission;
            if (!readMission(levels[i], i, file, mission)) {
                return std::nullopt;
            }
            file.levels.push_back(std::move(mission));
        }
        return file;
    }

  private:
    std::string _fileName;
    std::string _error;
};

}  // namespace

// The instance belongs to the current run and is destroyed with it, so the reference must not be
// kept beyond that run.
MissionsModel& MissionsModel::model() {
    return *currentRun("MissionsModel::model()").missions;
}

// Overwrites error in either case: with the message on a fault, with an empty text on success.
std::optional<MissionsFile> MissionsModel::read(const nlohmann::json& data,
                                                const std::string& fileName, std::string& error) {
    Reader reader(fileName);
    std::optional<MissionsFile> file = reader.read(data);
    error = reader.error();
    return file;
}

// Leaves the provider in place, so refreshMissionsData() still works afterwards. Pointers handed
// out earlier by getMission(), getPattern() or getMissionsList() no longer hold.
void MissionsModel::clear() {
    _missions = MissionsFile{};
    _fileName.clear();
    _error.clear();
}

// Empties the model before reading, so a refused file leaves no missions of the previous topic
// behind. The file name and the message stay for the caller.
bool MissionsModel::load(const nlohmann::json& data, const std::string& fileName) {
    clear();
    _fileName = fileName;
    std::optional<MissionsFile> file = read(data, fileName, _error);
    if (!file) {
        eng::log::error("Missions file refused: " + _error);
        return false;
    }
    _missions = std::move(*file);
    return true;
}

bool MissionsModel::loadText(const std::string& text, const std::string& fileName) {
    // The null is the unused parser callback and false turns exceptions off, so malformed text
    // reaches load() as a value to refuse instead of throwing.
    return load(nlohmann::json::parse(text, nullptr, false), fileName);
}

void MissionsModel::refreshMissionsData() {
    // Without a provider the model keeps what it holds, for instance missions given through
    // load().
    if (!_provider) {
        return;
    }
    Source source = _provider();
    if (source.data == nullptr) {
        clear();
        _fileName = source.fileName;
        _error = source.fileName + ": the file was not loaded";
        eng::log::error("Missions file missing: " + _error);
        return;
    }
    load(*source.data, source.fileName);
}

// The pointer refers into the model's own list and holds only until the next load() or clear().
const MissionData* MissionsModel::getMission(int32_t index) const {
    if (index < 0 || index >= getMissionCount()) {
        return nullptr;
    }
    return &_missions.levels[static_cast<size_t>(index)];
}

const std::vector<int32_t>* MissionsModel::getPattern(int32_t key) const {
    auto it = _missions.patterns.find(key);
    return it == _missions.patterns.end() ? nullptr : &it->second;
}

std::vector<const MissionData*> MissionsModel::getMissionsList(int32_t start, int32_t count) const {
    std::vector<const MissionData*> list;
    // A negative start still uses up count: with start -2 and count 5, i begins at 0 and i - start
    // runs 2, 3, 4, so at most the missions 0, 1 and 2 are listed.
    for (int32_t i = std::max(start, 0); i < getMissionCount() && i - start < count; ++i) {
        list.push_back(&_missions.levels[static_cast<size_t>(i)]);
    }
    return list;
}
