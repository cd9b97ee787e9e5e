/*
 * Keeps the best rows of each topic, mission and difficulty in memory and mirrors them to one
 * stored JSON record. Loading turns the JSON into nested tables, and nearly every later access
 * goes through one lookup that creates the table it is asked for. Adding, adopting or deleting
 * rows changes the tables in memory first and then saves them; a save may in turn merge in rows
 * another copy of the game has written. Rows also travel as entries whose ids are built from their
 * table, content and place among equal rows, so the same row can be recognised when it comes back.
 */
#include "model/HighScoresModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/text/Nfc.h"
#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/StoredRecord.h"

using storedrecord::int32Of;
using storedrecord::Json;

namespace {

// Bounds the growth in table(), which resizes a topic's mission list to the index asked for. Index
// 9999 already means 10000 slots, each written to the record as a null or a table.
constexpr int32_t MAX_MISSION_INDEX = 9999;

// Reads one row strictly: a missing or mistyped name or score gives nothing, and readRecord then
// refuses the whole record. Only calm is lenient, since absent or not a boolean reads as false,
// which matches writeRecord leaving it out of rows that are not calm.
std::optional<HighScoreRow> readRow(const Json& data) {
    if (!data.is_object() || !data.contains("playerName") || !data["playerName"].is_string() ||
        !data.contains("playerDisplayName") || !data["playerDisplayName"].is_string() ||
        !data.contains("score") || !data["score"].is_number()) {
        return std::nullopt;
    }
    HighScoreRow row;
    row.playerName = data["playerName"].get<std::string>();
    row.playerDisplayName = data["playerDisplayName"].get<std::string>();
    row.score = data["score"].get<double>();
    row.calm = data.contains("calm") && data["calm"].is_boolean() && data["calm"].get<bool>();
    if (!std::isfinite(row.score)) {
        return std::nullopt;
    }
    // Absent or null levels leave the list empty; any other value that is not an array, or an id
    // that does not fit an int32, fails the row.
    if (data.contains("levels") && !data["levels"].is_null()) {
        if (!data["levels"].is_array()) {
            return std::nullopt;
        }
        for (const Json& id : data["levels"]) {
            std::optional<int32_t> value = int32Of(id);
            if (!value) {
                return std::nullopt;
            }
            row.levels.push_back(*value);
        }
    }
    return row;
}

// A wrong shape anywhere refuses the record as a whole, while well-formed values that match no
// topic or objective are only dropped and counted. The count mixes both: one for a dropped topic,
// one for each dropped id.
std::optional<std::vector<HighScoresModel::TopicTables>> readRecord(const Json& data) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    std::vector<HighScoresModel::TopicTables> topics;
    int dropped = 0;
    for (auto topic = data.begin(); topic != data.end(); ++topic) {
        if (!topic.value().is_array()) {
            return std::nullopt;
        }
        HighScoresModel::TopicTables tables{topic.key(), {}};
        for (const Json& mission : topic.value()) {
            // A mission's number is its position in the array, so a null has to take up a slot;
            // skipping it would shift the later missions down by one.
            if (mission.is_null()) {
                tables.missions.emplace_back();
                continue;
            }
            if (!mission.is_object()) {
                return std::nullopt;
            }
            HighScoresModel::MissionTables missionTables;
            for (auto dif = mission.begin(); dif != mission.end(); ++dif) {
                if (!dif.value().is_array()) {
                    return std::nullopt;
                }
                std::vector<HighScoreRow> rows;
                for (const Json& row : dif.value()) {
                    std::optional<HighScoreRow> read = readRow(row);
                    if (!read) {
                        return std::nullopt;
                    }
                    rows.push_back(std::move(*read));
                }
                missionTables.emplace_back(dif.key(), std::move(rows));
            }
            tables.missions.emplace_back(std::move(missionTables));
        }
        // Tables of a topic that does not exist (hand-edited) are dropped, and so are objective
        // ids in rows that their topic does not offer; the rest of the record is kept.
        std::optional<std::set<int32_t>> ids;
        if (topic.key().starts_with("sg_")) {
            std::string digits = topic.key().substr(3);
            // At most nine digits keeps std::stoi inside the int32 range (999999999 at most), so a
            // long hand-edited number is dropped as an unknown topic instead of throwing.
            if (!digits.empty() && digits.size() <= 9 &&
                std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                ids = AppModel::objectiveIdsOf(std::stoi(digits));
            }
        }
        // Comes after the shape checks, so a malformed row under an unknown topic still refuses
        // the whole record.
        if (!ids) {
            ++dropped;
            continue;
        }
        for (auto& mission : tables.missions) {
            if (!mission) {
                continue;
            }
            for (auto& [member, rows] : *mission) {
                for (HighScoreRow& row : rows) {
                    dropped += static_cast<int>(
                        std::erase_if(row.levels, [&](int32_t id) { return ids->count(id) == 0; }));
                }
            }
        }
        topics.push_back(std::move(tables));
    }
    if (dropped > 0) {
        eng::log::warning("Stored record \"" + std::string(HighScoresModel::RECORD) +
                          "\": " + std::to_string(dropped) +
                          " impossible value(s) dropped (no topic has them)");
    }
    return topics;
}

Json scoreJson(double score) {
    // Points are whole numbers; they are written without a fraction.
    if (std::floor(score) == score && std::fabs(score) < 9.0e15) {
        return Json(static_cast<int64_t>(score));
    }
    return Json(score);
}

// The inverse of readRecord: missions without tables become null to hold their position, and calm
// is written only when true.
Json writeRecord(const std::vector<HighScoresModel::TopicTables>& topics) {
    Json data = Json::object();
    for (const auto& topic : topics) {
        Json missions = Json::array();
        for (const auto& mission : topic.missions) {
            if (!mission) {
                missions.push_back(nullptr);
                continue;
            }
            Json tables = Json::object();
            for (const auto& [member, rows] : *mission) {
                Json list = Json::array();
                for (const HighScoreRow& row : rows) {
                    Json r = Json::object();
                    r["playerName"] = row.playerName;
                    r["playerDisplayName"] = row.playerDisplayName;
                    r["levels"] = row.levels;
                    r["score"] = scoreJson(row.score);
                    if (row.calm) {
                        r["calm"] = true;
                    }
                    list.push_back(std::move(r));
                }
                tables[member] = std::move(list);
            }
            missions.push_back(std::move(tables));
        }
        data[topic.member] = std::move(missions);
    }
    return data;
}

}  // namespace

HighScoresModel& HighScoresModel::model() {
    return *currentRun("HighScoresModel::model()").highScores;
}

// Replaces whatever was in memory. The callback tells the store whether the record could be used;
// when it never accepts one, the tables end up empty.
void HighScoresModel::load() {
    std::vector<TopicTables> topics;
    storedrecord::open(RECORD, [&](const Json& data) {
        auto read = readRecord(data);
        if (read) {
            topics = std::move(*read);
        }
        return read.has_value();
    });
    _topics = std::move(topics);
}

void HighScoresModel::save() {
    // Another copy of the game wrote the tables meanwhile (a folder that cannot be locked): its
    // rows join these, each row once, the ten best of each table kept.
    storedrecord::write(RECORD, writeRecord(_topics),
                        [this](const Json*, const Json& theirs) -> std::optional<Json> {
                            // Unreadable tables from the other copy give nothing to merge, and
                            // these stay untouched. Otherwise the merge changes _topics itself, so
                            // memory and the text returned for writing agree afterwards.
                            auto read = readRecord(theirs);
                            if (!read) {
                                return std::nullopt;
                            }
                            mergeTables(*read);
                            return writeRecord(_topics);
                        });
}

// Adds the other copy's tables to these, matching topics and difficulties by member name and
// missions by position. Nothing held here is removed except rows pushed off the end of a full
// table.
void HighScoresModel::mergeTables(const std::vector<TopicTables>& theirs) {
    for (const TopicTables& topic : theirs) {
        auto mine = std::find_if(_topics.begin(), _topics.end(),
                                 [&](const TopicTables& t) { return t.member == topic.member; });
        if (mine == _topics.end()) {
            _topics.push_back({topic.member, {}});
            // push_back may move the vector's storage, so the iterator is taken again instead of
            // reusing the old end.
            mine = _topics.end() - 1;
        }
        // Only ever grows: a plain resize would cut off missions that this copy has and the other
        // has not.
        if (mine->missions.size() < topic.missions.size()) {
            mine->missions.resize(topic.missions.size());
        }
        for (size_t mission = 0; mission < topic.missions.size(); ++mission) {
            if (!topic.missions[mission]) {
                continue;
            }
            std::optional<MissionTables>& tables = mine->missions[mission];
            if (!tables) {
                tables.emplace();
            }
            for (const auto& table : *topic.missions[mission]) {
                auto dif = std::find_if(tables->begin(), tables->end(), [&](const auto& entry) {
                    return entry.first == table.first;
                });
                if (dif == tables->end()) {
                    tables->emplace_back(table.first, std::vector<HighScoreRow>{});
                    dif = tables->end() - 1;
                }
                mergeRows(dif->second, table.second);
            }
        }
    }
}

void HighScoresModel::mergeRows(std::vector<HighScoreRow>& mine,
                                const std::vector<HighScoreRow>& theirs) {
    // A row is the same row in both copies when its content is and it is as many rows of that
    // content down (the identity the records' merge gives a row).
    for (size_t i = 0; i < theirs.size(); ++i) {
        const HighScoreRow& row = theirs[i];
        const auto place =
            std::count(theirs.begin(), theirs.begin() + static_cast<std::ptrdiff_t>(i), row);
        // With one copy of a row here and two there, the first has place 0 and 1 > 0 skips it; the
        // second has place 1, 1 > 1 fails, and it is inserted. Merging the same rows again then
        // adds nothing.
        if (std::count(mine.begin(), mine.end(), row) > place) {
            continue;
        }
        // Below the rows that score as much: the older of equal scores ranks first.
        size_t position = mine.size();
        // For example, a 30 coming into 50, 30, 20 stops at the 20 and goes in at position 2. This
        // relies on the rows being sorted from best to worst.
        for (size_t slot = 0; slot < mine.size(); ++slot) {
            if (mine[slot].score < row.score) {
                position = slot;
                break;
            }
        }
        if (position < MAX_ROWS) {
            mine.insert(mine.begin() + static_cast<std::ptrdiff_t>(position), row);
            if (mine.size() > MAX_ROWS) {
                mine.resize(MAX_ROWS);
            }
        }
    }
}

// Finds the rows of one table, creating the topic, the mission slot and the difficulty on the way,
// so even a read can leave empty tables that the next save writes. Null only for a mission out of
// range. The pointer is for immediate use: a later call or a merge may move the vectors it points
// into.
std::vector<HighScoreRow>* HighScoresModel::table(int32_t topicId, int32_t mission,
                                                  int32_t difficulty) {
    if (mission < 0 || mission > MAX_MISSION_INDEX) {
        return nullptr;
    }
    const std::string topicMember = "sg_" + std::to_string(topicId);
    const std::string difMember = "dif_" + std::to_string(difficulty);
    auto topic = std::find_if(_topics.begin(), _topics.end(),
                              [&](const TopicTables& t) { return t.member == topicMember; });
    if (topic == _topics.end()) {
        _topics.push_back({topicMember, {}});
        topic = _topics.end() - 1;
    }
    const auto index = static_cast<size_t>(mission);
    if (topic->missions.size() <= index) {
        topic->missions.resize(index + 1);
    }
    std::optional<MissionTables>& tables = topic->missions[index];
    if (!tables) {
        tables.emplace();
    }
    auto dif = std::find_if(tables->begin(), tables->end(),
                            [&](const auto& entry) { return entry.first == difMember; });
    if (dif == tables->end()) {
        tables->emplace_back(difMember, std::vector<HighScoreRow>{});
        dif = tables->end() - 1;
    }
    return &dif->second;
}

// Returns a copy, so the caller's list is not affected by later scores or merges; an impossible
// mission gives an empty list.
std::vector<HighScoreRow> HighScoresModel::getSubGameScores(int32_t topicId, int32_t mission,
                                                            int32_t difficulty) {
    std::vector<HighScoreRow>* rows = table(topicId, mission, difficulty);
    return rows != nullptr ? *rows : std::vector<HighScoreRow>{};
}

// Ranks a finished game's score and drops the last row of a full table to make room. A score too
// low for the table changes no rows, but the tables are saved all the same.
void HighScoresModel::addScore(const std::string& playerName, const std::string& displayName,
                               int32_t topicId, int32_t mission, int32_t difficulty,
                               const std::vector<int32_t>& levels, double score, bool calm) {
    std::vector<HighScoreRow>* rows = table(topicId, mission, difficulty);
    // A score that is not finite must not get in: readRow would turn its row down at the next
    // load, and the whole record with it.
    if (rows != nullptr && std::isfinite(score)) {
        // The new row goes below the lowest row that beats it strictly, so it ranks under
        // older equal scores.
        size_t position = MAX_ROWS;
        // Walks up from the last slot, passing empty ones. For 40 into 50, 30 it passes the empty
        // slots down to 2, then the 30 at slot 1, and stops at the 50, leaving position 1. If the
        // last row of a full table beats the score, the loop stops at once and position stays
        // MAX_ROWS, which means no insertion. Passing the empty slots also keeps position within
        // the size, as insert needs.
        for (size_t slot = MAX_ROWS; slot-- > 0;) {
            if (slot < rows->size() && (*rows)[slot].score > score) {
                break;
            }
            position = slot;
        }
        if (position < MAX_ROWS) {
            if (rows->size() >= MAX_ROWS) {
                rows->resize(MAX_ROWS - 1);
            }
            // Names are put into valid UTF-8 first and then into NFC, so that one name typed with
            // composed or combining accents is stored, compared and hashed as the same bytes.
            HighScoreRow row{eng::toNfc(storedrecord::validUtf8(playerName)),
                             eng::toNfc(storedrecord::validUtf8(displayName)), levels, score, calm};
            rows->insert(rows->begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
        }
    }
    save();
}

namespace {

// The id of a row: its table, a digest of its content, its place among equal rows before it.
std::string rowId(int32_t topic, int32_t mission, const std::string& difMember,
                  const HighScoreRow& row, size_t place) {
    // The line breaks keep the fields apart: without them the names "ab", "c" and "a", "bc" would
    // hash alike.
    std::string content =
        row.playerName + '\n' + row.playerDisplayName + '\n' + scoreJson(row.score).dump() + '\n';
    for (int32_t id : row.levels) {
        content += std::to_string(id) + ',';
    }
    if (row.calm) {
        content += "\ncalm";  // only then, so that the rows of before keep their names
    }
    // FNV-1a, 64 bits: a name for the content, not a secret.
    uint64_t hash = 1469598103934665603ull;
    // Overflow wraps modulo 2 to the 64th, as unsigned arithmetic does. Reading bytes as unsigned
    // char matters: a signed char above 127 would be sign-extended and give accented names another
    // hash. Changing either constant or the order of the fields gives every row a new id, and
    // adoptRows would no longer recognise entries made before.
    for (unsigned char c : content) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminating null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // The second row of two equal ones in topic 12, mission 3, difficulty 2 gets "sg_12/3/dif_2/",
    // then the digest, then "/1".
    return "sg_" + std::to_string(topic) + "/" + std::to_string(mission) + "/" + difMember + "/" +
           hex + "/" + std::to_string(place);
}

// Accepts exactly "dif_1" to "dif_3"; the fifth character is the number.
std::optional<int32_t> difficultyOf(const std::string& member) {
    if (member.size() == 5 && member.rfind("dif_", 0) == 0 && member[4] >= '1' &&
        member[4] <= '3') {
        return member[4] - '0';
    }
    return std::nullopt;
}

// Accepts one to three digits after "sg_", so "sg_12" gives 12 and "sg_1234" gives nothing. The
// digits are checked before std::stoi, which would otherwise throw on text without a number.
std::optional<int32_t> topicOf(const std::string& member) {
    if (member.size() > 3 && member.size() <= 6 && member.rfind("sg_", 0) == 0 &&
        member.find_first_not_of("0123456789", 3) == std::string::npos) {
        return std::stoi(member.substr(3));
    }
    return std::nullopt;
}

}  // namespace

// Lists a player's rows from all tables as entries with ids, skipping topics and difficulties
// whose member names cannot be read as numbers. Names are compared byte for byte, and addScore
// stores them in NFC, so the player must be given in that form.
std::vector<records::HighScoreEntry> HighScoresModel::rowsOf(const std::string& player) {
    std::vector<records::HighScoreEntry> out;
    for (const TopicTables& topic : _topics) {
        const std::optional<int32_t> topicId = topicOf(topic.member);
        if (!topicId) {
            continue;
        }
        for (size_t mission = 0; mission < topic.missions.size(); ++mission) {
            if (!topic.missions[mission]) {
                continue;
            }
            for (const auto& [member, rows] : *topic.missions[mission]) {
                const std::optional<int32_t> difficulty = difficultyOf(member);
                if (!difficulty) {
                    continue;
                }
                for (size_t i = 0; i < rows.size(); ++i) {
                    const HighScoreRow& row = rows[i];
                    if (row.playerName != player) {
                        continue;
                    }
                    // Counts equal rows above this one, so that identical results get different
                    // ids: 0 for the first, 1 for the next. adoptRows tries these same places when
                    // it looks for an entry.
                    const size_t place = static_cast<size_t>(std::count(
                        rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i), row));
                    records::HighScoreEntry e;
                    e.id = rowId(*topicId, static_cast<int32_t>(mission), member, row, place);
                    e.topic = *topicId;
                    e.mission = static_cast<int32_t>(mission);
                    e.difficulty = *difficulty;
                    e.playerName = row.playerName;
                    e.playerDisplayName = row.playerDisplayName;
                    e.levels = row.levels;
                    e.score = row.score;
                    e.calm = row.calm;
                    out.push_back(std::move(e));
                }
            }
        }
    }
    return out;
}

// Removes the player's rows but leaves emptied tables standing, so missions keep their positions.
// Without a matching row nothing is written.
void HighScoresModel::deletePlayer(const std::string& player) {
    bool gone = false;
    for (TopicTables& topic : _topics) {
        for (std::optional<MissionTables>& mission : topic.missions) {
            if (!mission) {
                continue;
            }
            for (auto& [member, rows] : *mission) {
                // The |= always evaluates its right side, so erasing goes on in later tables after
                // the first hit; a short-circuiting || with gone on the left would stop there.
                gone |= std::erase_if(rows, [&](const HighScoreRow& row) {
                            return row.playerName == player;
                        }) != 0;
            }
        }
    }
    if (gone) {
        save();
    }
}

// Takes in entries such as rowsOf makes, and tells whether any row was added. Entries already held
// or ranked too low are passed over, so adopting the same list twice adds nothing for the rows
// still held. One save at the end covers them all.
bool HighScoresModel::adoptRows(const std::vector<records::HighScoreEntry>& entries) {
    bool changedAnything = false;
    for (const records::HighScoreEntry& e : entries) {
        // The topic is checked before table() is called, because that call would create tables for
        // a topic that readRecord drops at the next load.
        if (!std::isfinite(e.score) || AppModel::objectiveIdsOf(e.topic) == std::nullopt) {
            continue;
        }
        std::vector<HighScoreRow>* rows = table(e.topic, e.mission, e.difficulty);
        if (rows == nullptr) {
            continue;
        }
        const HighScoreRow row{eng::toNfc(storedrecord::validUtf8(e.playerName)),
                               eng::toNfc(storedrecord::validUtf8(e.playerDisplayName)), e.levels,
                               e.score, e.calm};
        // Held already: the same row as often as the entry's place says.
        const std::string member = "dif_" + std::to_string(e.difficulty);
        const size_t held = static_cast<size_t>(std::count(rows->begin(), rows->end(), row));
        bool have = false;
        // With one equal row held, only place 0 is tried: an entry whose id ends in "/0" matches
        // and is skipped, while one ending in "/1" does not match and is inserted as the second
        // copy.
        for (size_t place = 0; place < held && !have; ++place) {
            have = rowId(e.topic, e.mission, member, row, place) == e.id;
        }
        if (have) {
            continue;
        }
        size_t position = rows->size();
        for (size_t slot = 0; slot < rows->size(); ++slot) {
            if ((*rows)[slot].score <= row.score) {
                position = slot;
                break;
            }
        }
        if (position >= MAX_ROWS) {
            continue;  // below the ten best
        }
        rows->insert(rows->begin() + static_cast<std::ptrdiff_t>(position), row);
        // The insertion can make a full table one row too long; the lowest row is the one that
        // goes.
        if (rows->size() > MAX_ROWS) {
            rows->resize(MAX_ROWS);
        }
        changedAnything = true;
    }
    if (changedAnything) {
        save();
    }
    return changedAnything;
}
