/*
 * Keeps the players in memory as an ordered list of key and entry, and turns that list into a JSON
 * record and back. Loading goes through readRecord, which rejects a malformed record as a whole
 * but mends or drops single impossible values. The current game is not a pointer but a player key
 * plus an index, looked up again on each use, so getters fall back to plain defaults when either
 * leads nowhere. Changes to the stored data end in save, which writes the whole list and can merge
 * a copy written meanwhile through pupilOf, records::merge and adopt.
 */
#include "model/PlayerModel.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string_view>

#include "engine/text/Nfc.h"
#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/StoredRecord.h"
#include "records/RecordMerge.h"

using storedrecord::int32Of;
using storedrecord::integerOf;
using storedrecord::Json;

namespace {

// No mission list comes near this; it keeps a bad index from growing the lists without end.
constexpr int32_t MAX_MISSION_INDEX = 9999;

// Length of the white-space character (as trimmed from typed names) at the start of the text,
// 0 when there is none there.
size_t spaceAt(const std::string& text, size_t pos) {
    unsigned char c = static_cast<unsigned char>(text[pos]);
    // The range from tab to carriage return covers the five ASCII control characters that count as
    // white space.
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    // These are whole UTF-8 sequences of two or three bytes, so a match tells the caller how many
    // bytes to skip. A sequence cut off by the end of the text cannot match, because compare then
    // sees fewer bytes than the pattern has.
    static const char* const WIDE_SPACES[] = {
        "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
        "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80", "\xEF\xBB\xBF"};
    for (const char* space : WIDE_SPACES) {
        std::string_view s(space);
        if (text.compare(pos, s.size(), s) == 0) {
            return s.size();
        }
    }
    return 0;
}

// UTF-8 is awkward to read backwards, so this tries each possible start before end and asks
// spaceAt whether a space of exactly that length begins there. For "ab " it tries "ab " (no space
// at "a"), then "b ", then " ", and returns 1. The equality matters: a one-byte space three bytes
// back does not reach end and must not count.
size_t spaceEndingAt(const std::string& text, size_t end) {
    // Candidates are 1 to 3 bytes long; the longest match ending exactly at end wins.
    for (size_t length = 3; length >= 1; --length) {
        if (length <= end && spaceAt(text, end - length) == length) {
            return length;
        }
    }
    return 0;
}

// Cuts whole characters only, never part of a UTF-8 sequence. A text of nothing but white space is
// used up by the first loop, which leaves begin equal to end and gives an empty string.
std::string trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end) {
        size_t n = spaceAt(text, begin);
        if (n == 0) {
            break;
        }
        begin += n;
    }
    while (end > begin) {
        size_t n = spaceEndingAt(text, end);
        if (n == 0 || end - n < begin) {
            break;
        }
        end -= n;
    }
    return text.substr(begin, end - begin);
}

// Reads one game strictly: a wrong type in the topic, levels, scores, stars or difficulty gives no
// game, and readRecord then refuses the whole record. Whether the values make sense for the topic
// is left to makePlayable.
std::optional<SavedGame> readSavedGame(const Json& data) {
    if (!data.is_object() || !data.contains("subgameId") || !int32Of(data["subgameId"])) {
        return std::nullopt;
    }
    SavedGame game;
    game.subgameId = *int32Of(data["subgameId"]);
    // A missing list and a null one both mean that no objectives were chosen yet, which is not the
    // same as an empty list.
    if (data.contains("levels") && !data["levels"].is_null()) {
        if (!data["levels"].is_array()) {
            return std::nullopt;
        }
        std::vector<int32_t> ids;
        for (const Json& id : data["levels"]) {
            std::optional<int32_t> value = int32Of(id);
            if (!value) {
                return std::nullopt;
            }
            ids.push_back(*value);
        }
        game.levels = std::move(ids);
    }
    // Either list may be missing and then stays empty, but one that is present must be an array.
    for (const char* field : {"scores", "stars"}) {
        if (!data.contains(field)) {
            continue;
        }
        const Json& list = data[field];
        if (!list.is_array()) {
            return std::nullopt;
        }
        const bool scores = std::string(field) == "scores";
        for (const Json& entry : list) {
            // A null entry holds the place of a mission without a result. Skipping it would shift
            // each later result to the wrong mission: [500, null, 300] must keep 300 at index 2.
            if (entry.is_null()) {
                if (scores) {
                    game.scores.emplace_back();
                } else {
                    game.stars.emplace_back();
                }
                continue;
            }
            if (scores) {
                // Scores are read as 64-bit numbers, while stars and ids must fit 32 bits.
                std::optional<int64_t> score = integerOf(entry);
                if (!score) {
                    return std::nullopt;
                }
                game.scores.push_back(score);
            } else {
                std::optional<int32_t> stars = int32Of(entry);
                if (!stars) {
                    return std::nullopt;
                }
                game.stars.push_back(stars);
            }
        }
    }
    if (data.contains("difficulty") && !data["difficulty"].is_null()) {
        // A number that does not fit comes back as no value, which the next check treats as a
        // malformed game, not as "none chosen".
        game.difficulty = int32Of(data["difficulty"]);
        if (!game.difficulty) {
            return std::nullopt;
        }
    }
    // Written once a game of the player was deleted or merged; an older game has none.
    if (data.contains("id") && data["id"].is_string()) {
        game.id = storedrecord::validUtf8(data["id"].get<std::string>());
        if (data.contains("createdAt") && data["createdAt"].is_string()) {
            game.createdAt = storedrecord::validUtf8(data["createdAt"].get<std::string>());
        }
    }
    return game;
}

// The objective ids of each topic, looked up once per reading of the record.
class KnownTopics {
  public:
    // A topic that does not exist is remembered too, as an entry without a set, so it is not
    // looked up again. The returned reference stays valid while further topics are added, since a
    // std::map does not move its elements.
    const std::optional<std::set<int32_t>>& objectives(int32_t topicId) {
        auto it = _ids.find(topicId);
        if (it == _ids.end()) {
            it = _ids.emplace(topicId, AppModel::objectiveIdsOf(topicId)).first;
        }
        return it->second;
    }

  private:
    std::map<int32_t, std::optional<std::set<int32_t>>> _ids;
};

// A saved game as play can use it: false when its topic does not exist (hand-edited). Ids the
// topic does not offer are dropped (all of them: the objectives are chosen again), and a
// difficulty or stars out of their range are mended. Counts what it changed.
bool makePlayable(SavedGame& game, KnownTopics& topics, int& dropped) {
    const std::optional<std::set<int32_t>>& ids = topics.objectives(game.subgameId);
    if (!ids) {
        ++dropped;
        return false;
    }
    if (game.levels) {
        std::vector<int32_t>& levels = *game.levels;
        size_t before = levels.size();
        std::erase_if(levels, [&](int32_t id) { return ids->count(id) == 0; });
        // A shortened list counts once however many ids went: {4, 98, 99} with only 4 known
        // becomes {4} and adds 1. A list that was already empty stays an empty list and is not
        // reset.
        if (levels.size() != before) {
            ++dropped;
            if (levels.empty()) {
                game.levels.reset();
            }
        }
    }
    if (game.difficulty && (*game.difficulty < 1 || *game.difficulty > 3)) {
        ++dropped;
        game.difficulty.reset();
    }
    // Stars are moved to the nearest end of 0 to 3, so 5 becomes 3 and -1 becomes 0. They are not
    // removed, because a missing value would mean the mission was never won.
    for (std::optional<int32_t>& stars : game.stars) {
        if (stars && (*stars < 0 || *stars > 3)) {
            ++dropped;
            stars = std::clamp(*stars, 0, 3);
        }
    }
    return true;
}

// Builds the player list from the record in the order the JSON object yields its members. One
// malformed player or game makes the result empty, so a caller never gets half a record; a game
// whose topic is unknown is merely left out.
std::optional<std::vector<std::pair<std::string, PlayerEntry>>> readRecord(const Json& data) {
    if (!data.is_object()) {
        return std::nullopt;
    }
    KnownTopics topics;
    int dropped = 0;
    std::vector<std::pair<std::string, PlayerEntry>> players;
    for (auto it = data.begin(); it != data.end(); ++it) {
        const Json& entry = it.value();
        if (!entry.is_object() || !entry.contains("displayName") ||
            !entry["displayName"].is_string() || !entry.contains("subGames") ||
            !entry["subGames"].is_array()) {
            return std::nullopt;
        }
        PlayerEntry player;
        player.displayName = entry["displayName"].get<std::string>();
        if (entry.contains("deletedGames") && entry["deletedGames"].is_object()) {
            for (const auto& [id, at] : entry["deletedGames"].items()) {
                // A deletion without a text as its time is passed over and does not make the
                // record unreadable.
                if (at.is_string()) {
                    player.deletedGames[storedrecord::validUtf8(id)] =
                        storedrecord::validUtf8(at.get<std::string>());
                }
            }
        }
        for (const Json& game : entry["subGames"]) {
            std::optional<SavedGame> saved = readSavedGame(game);
            if (!saved) {
                return std::nullopt;
            }
            if (makePlayable(*saved, topics, dropped)) {
                player.subGames.push_back(std::move(*saved));
            }
        }
        // Keys and names in one normal form, unless that would make two players one.
        std::string key = eng::toNfc(it.key());
        // A key changes only if its normal form is free, both among the raw keys of the record and
        // among the players already read. The second check is needed when two different forms,
        // neither of them normal, lead to the same key: the first player gets it and the second
        // keeps the key as stored.
        bool taken =
            key != it.key() &&
            (data.contains(key) || std::any_of(players.begin(), players.end(),
                                               [&](const auto& p) { return p.first == key; }));
        if (!taken) {
            player.displayName = eng::toNfc(player.displayName);
        }
        players.emplace_back(taken ? it.key() : key, std::move(player));
    }
    if (dropped > 0) {
        eng::log::warning("Stored record \"" + std::string(PlayerModel::RECORD) +
                          "\": " + std::to_string(dropped) +
                          " impossible value(s) dropped (no topic has them)");
    }
    return players;
}

// The counterpart of the null handling in readSavedGame: a place without a value is written as
// null, so that positions still equal mission indexes when the list is read back.
template <typename T>
Json writeOptionalList(const std::vector<std::optional<T>>& list) {
    Json out = Json::array();
    for (const auto& entry : list) {
        out.push_back(entry ? Json(*entry) : Json(nullptr));
    }
    return out;
}

Json writeRecord(const std::vector<std::pair<std::string, PlayerEntry>>& players) {
    Json data = Json::object();
    for (const auto& [key, player] : players) {
        Json games = Json::array();
        for (const SavedGame& game : player.subGames) {
            Json g = Json::object();
            g["subgameId"] = game.subgameId;
            g["levels"] = game.levels ? Json(*game.levels) : Json(nullptr);
            g["scores"] = writeOptionalList(game.scores);
            g["stars"] = writeOptionalList(game.stars);
            // Difficulty, identity and deletions are written only when there are some, and the
            // reader accepts their absence. Levels are written in any case, as null when none were
            // chosen.
            if (game.difficulty) {
                g["difficulty"] = *game.difficulty;
            }
            if (!game.id.empty()) {
                g["id"] = game.id;
                g["createdAt"] = game.createdAt;
            }
            games.push_back(std::move(g));
        }
        Json entry = Json::object();
        entry["displayName"] = player.displayName;
        entry["subGames"] = std::move(games);
        if (!player.deletedGames.empty()) {
            Json deleted = Json::object();
            for (const auto& [id, at] : player.deletedGames) {
                deleted[id] = at;
            }
            entry["deletedGames"] = std::move(deleted);
        }
        data[key] = std::move(entry);
    }
    return data;
}

// A player's saved games and name as the records' merge sees them.
records::PupilRecords pupilOf(const std::string& key, const PlayerEntry& player) {
    records::PupilRecords out;
    out.key = key;
    out.displayName = player.displayName;
    out.deletedGames = player.deletedGames;
    for (size_t i = 0; i < player.subGames.size(); ++i) {
        const SavedGame& game = player.subGames[i];
        records::SavedGameRecord r;
        r.id = PlayerModel::gameIdOf(player, i);
        r.createdAt = game.createdAt;
        r.subgameId = game.subgameId;
        r.levels = game.levels;
        r.difficulty = game.difficulty;
        // The merge wants one result per mission, while a game holds two lists that may differ in
        // length in a stored record. With three scores and two stars there are three results, the
        // last one without stars.
        r.results.resize(std::max(game.scores.size(), game.stars.size()));
        for (size_t m = 0; m < r.results.size(); ++m) {
            r.results[m].score = m < game.scores.size() ? game.scores[m] : std::nullopt;
            r.results[m].stars = m < game.stars.size() ? game.stars[m] : std::nullopt;
        }
        out.savedGames.push_back(std::move(r));
    }
    return out;
}

}  // namespace

// The instance belongs to the current run and not to the process, so each call looks it up afresh.
PlayerModel& PlayerModel::model() {
    return *currentRun("PlayerModel::model()").players;
}

// Resets the session state first, then reads into a local list that replaces the players once the
// store is done. The callback's result tells the store whether this data could be understood;
// without a readable record the list stays empty. Nothing is announced here.
void PlayerModel::load() {
    _players.clear();
    _userName.clear();
    _errorMessage.clear();
    _currentSubGame = 0;
    _lastMissionPlayed = 0;
    std::vector<std::pair<std::string, PlayerEntry>> players;
    storedrecord::open(RECORD, [&](const Json& data) {
        auto read = readRecord(data);
        if (read) {
            players = std::move(*read);
        }
        return read.has_value();
    });
    _players = std::move(players);
}

void PlayerModel::save() {
    // Another copy of the game wrote the record meanwhile (a folder that cannot be locked):
    // each of its players is merged into this copy's, so neither copy's pupils nor games are
    // lost.
    storedrecord::write(RECORD, writeRecord(_players),
                        [this](const Json*, const Json& theirs) -> std::optional<Json> {
                            auto read = readRecord(theirs);
                            if (!read) {
                                // Without a value there is no merged record to offer, and this
                                // copy's players have not been touched yet.
                                return std::nullopt;
                            }
                            for (const auto& [key, entry] : *read) {
                                // A player known only to the other copy is merged with a record
                                // that holds nothing but the key. Players known only here are not
                                // visited and stay as they are.
                                records::PupilRecords mine;
                                mine.key = key;
                                if (const PlayerEntry* held = findPlayer(key)) {
                                    mine = pupilOf(key, *held);
                                }
                                // This must be adopt and not adoptRecords, which would call save
                                // again from inside the write. Since adopt may add a player and so
                                // move the list's elements, the pointer from findPlayer is used up
                                // before this call.
                                adopt(records::merge(mine, pupilOf(key, entry)));
                            }
                            return writeRecord(_players);
                        });
}

// Trimming comes before the replacement, or outer spaces would turn into underscores: " Anna Lee "
// gives "Anna_Lee". Only the plain space is replaced; other white space inside the name stays.
// "Anna Lee" and "Anna_Lee" therefore share one key, and the result is empty for a name of white
// space alone.
std::string PlayerModel::playerKey(const std::string& name) {
    // One normal form: "Zoë" typed as one letter or as "e" and a combining mark is one player.
    std::string key = trim(eng::toNfc(storedrecord::validUtf8(name)));
    std::replace(key.begin(), key.end(), ' ', '_');
    return key;
}

// Compares keys byte by byte, so the caller must bring a typed name into the stored form first.
// The pointer leads into the vector and is valid only until a player is added or removed.
PlayerEntry* PlayerModel::findPlayer(const std::string& key) {
    auto it = std::find_if(_players.begin(), _players.end(),
                           [&](const auto& p) { return p.first == key; });
    return it == _players.end() ? nullptr : &it->second;
}

const PlayerEntry* PlayerModel::findPlayer(const std::string& key) const {
    // Casting const away is harmless because the other overload only reads; the const return type
    // protects the result again. The const currentGame does the same.
    return const_cast<PlayerModel*>(this)->findPlayer(key);
}

// The range check here is what lets setSubgame store any index and deletePlayer store -1: both
// simply lead to null when no such game exists. The pointer must not be kept across changes to the
// player's games.
SavedGame* PlayerModel::currentGame() {
    PlayerEntry* player = currentPlayer();
    if (player == nullptr || _currentSubGame < 0 ||
        _currentSubGame >= static_cast<int32_t>(player->subGames.size())) {
        return nullptr;
    }
    return &player->subGames[static_cast<size_t>(_currentSubGame)];
}

const SavedGame* PlayerModel::currentGame() const {
    return const_cast<PlayerModel*>(this)->currentGame();
}

std::vector<PlayerListEntry> PlayerModel::getPlayerList() const {
    std::vector<PlayerListEntry> list;
    for (const auto& [key, player] : _players) {
        list.push_back({key, player.displayName});
    }
    return list;
}

bool PlayerModel::deletePlayer(const std::string& key) {
    auto it = std::find_if(_players.begin(), _players.end(),
                           [&](const auto& p) { return p.first == key; });
    if (it == _players.end()) {
        return false;
    }
    _players.erase(it);
    // Only deleting the current player ends the session; for another player the key and game index
    // stay, since the current player is found by key and not by position.
    if (_userName == key) {
        _userName.clear();
        _currentSubGame = -1;
    }
    save();
    changed("user");
    return true;
}

// The message is translated when it is stored, so errorMessage returns text ready to show. It
// stays until the next newUserData, loadUserData or load clears it.
void PlayerModel::fail(const std::string& message) {
    _errorMessage = tr(message);
    changed("error");
}

// Creates the player and makes them current. The key is checked before anything changes, so a
// refused name leaves the current player and the record as they were. The display name keeps its
// inner and outer spaces; only the key is trimmed.
bool PlayerModel::newUserData(const std::string& name) {
    const std::string displayName = eng::toNfc(storedrecord::validUtf8(name));
    const std::string key = playerKey(displayName);
    _errorMessage.clear();
    if (key.empty()) {
        fail("Please enter a valid name");
        return false;
    }
    if (findPlayer(key) != nullptr) {
        fail("Name already used");
        return false;
    }
    _userName = key;
    _players.emplace_back(key, PlayerEntry{displayName, {}});
    save();
    changed("user");
    return true;
}

bool PlayerModel::loadUserData(const std::string& name) {
    std::string key = trim(name);
    _errorMessage.clear();
    if (key.empty()) {
        fail("Please enter a valid name");
        return false;
    }
    // A key as listed is taken as it is (a record written before names were normalised may
    // hold one in another form); a typed one in any form finds its player.
    if (findPlayer(key) == nullptr) {
        key = eng::toNfc(key);
    }
    if (findPlayer(key) == nullptr) {
        fail("Name doesn't exist");
        return false;
    }
    _userName = key;
    changed("user");
    // Counts in the game that _currentSubGame points at, which this method does not change; the
    // result is 0 when this player has no game there.
    _lastMissionPlayed = getGameProgress();
    return true;
}

std::string PlayerModel::displayName() const {
    const PlayerEntry* player = currentPlayer();
    return player != nullptr ? player->displayName : std::string();
}

bool PlayerModel::hasSubGames() const {
    const PlayerEntry* player = currentPlayer();
    return player != nullptr && !player->subGames.empty();
}

const std::vector<SavedGame>& PlayerModel::getSubgames() const {
    // A static empty list gives the returned reference something lasting to point to when there is
    // no player.
    static const std::vector<SavedGame> none;
    const PlayerEntry* player = currentPlayer();
    return player != nullptr ? player->subGames : none;
}

// Appends a game with no objectives, difficulty or results, and returns -1 without a current
// player. The new game does not become current by itself; that takes setSubgame.
int32_t PlayerModel::addSubGame(int32_t topicId) {
    PlayerEntry* player = currentPlayer();
    if (player == nullptr) {
        return -1;
    }
    SavedGame game;
    game.subgameId = topicId;
    player->subGames.push_back(std::move(game));
    save();
    return static_cast<int32_t>(player->subGames.size()) - 1;
}

void PlayerModel::deleteSubgame(int32_t index) {
    PlayerEntry* player = currentPlayer();
    if (player == nullptr || index < 0 || index >= static_cast<int32_t>(player->subGames.size())) {
        return;
    }
    // From now on every game of the player keeps its id, so the tombstone names this one only.
    for (size_t i = 0; i < player->subGames.size(); ++i) {
        if (player->subGames[i].id.empty()) {
            player->subGames[i].id = gameIdOf(*player, i);
        }
    }
    // The deletion is noted before the erase, while the index still points at the game. Afterwards
    // it would mean the next game, or none.
    player->deletedGames[player->subGames[static_cast<size_t>(index)].id] = FactsModel::utcNow();
    player->subGames.erase(player->subGames.begin() + index);
    save();
}

// Counts the earlier games of the same topic that have no id of their own. For games without ids
// on topics 7, 3 and 7, index 2 has one such game before it and gives "t7-1", while index 1 gives
// "t3-0". The index must be valid; it is not checked.
std::string PlayerModel::gameIdOf(const PlayerEntry& player, size_t index) {
    const SavedGame& game = player.subGames[index];
    if (!game.id.empty()) {
        return game.id;
    }
    size_t place = 0;
    for (size_t i = 0; i < index; ++i) {
        const SavedGame& before = player.subGames[i];
        place += before.id.empty() && before.subgameId == game.subgameId ? 1 : 0;
    }
    return "t" + std::to_string(game.subgameId) + "-" + std::to_string(place);
}

std::optional<records::PupilRecords> PlayerModel::recordsOf(const std::string& key) const {
    const PlayerEntry* player = findPlayer(key);
    if (player == nullptr) {
        return std::nullopt;
    }
    return pupilOf(key, *player);
}

bool PlayerModel::adoptRecords(const records::PupilRecords& merged) {
    const bool changedAnything = adopt(merged);
    if (changedAnything) {
        save();
    }
    return changedAnything;
}

// Expects a record that already contains this copy's share, because the player's games and
// deletions are replaced and not added to. A game held here but absent from the merged record is
// therefore gone afterwards.
bool PlayerModel::adopt(const records::PupilRecords& merged) {
    PlayerEntry* player = findPlayer(merged.key);
    const bool added = player == nullptr;
    if (added) {
        _players.emplace_back(
            merged.key,
            PlayerEntry{merged.displayName.empty() ? merged.key : merged.displayName, {}, {}});
        player = &_players.back().second;
    }
    // The copy is taken before ids are filled in, so a game that merely received its id already
    // counts as a change and gets written.
    const PlayerEntry before = *player;
    // Every game keeps its id from now on: the places of games change as games come and go.
    for (size_t i = 0; i < player->subGames.size(); ++i) {
        player->subGames[i].id = gameIdOf(*player, i);
    }
    KnownTopics topics;
    int dropped = 0;
    std::vector<SavedGame> games;
    auto fromRecord = [](const records::SavedGameRecord& r) {
        SavedGame game;
        game.id = r.id;
        game.createdAt = r.createdAt;
        game.subgameId = r.subgameId;
        game.levels = r.levels;
        game.difficulty = r.difficulty;
        // Splitting each result into both lists gives them equal length, with missing values kept
        // in place.
        for (const records::MissionResult& result : r.results) {
            game.scores.push_back(result.score);
            game.stars.push_back(result.stars);
        }
        return game;
    };
    // The player's games in their own order first, then the new ones in the merged order.
    for (const SavedGame& mine : player->subGames) {
        // The id alone may be just a place such as "t7-0", which two copies can both have used, so
        // the creation time must agree as well.
        auto it = std::find_if(merged.savedGames.begin(), merged.savedGames.end(),
                               [&](const records::SavedGameRecord& r) {
                                   return r.id == mine.id && r.createdAt == mine.createdAt;
                               });
        if (it != merged.savedGames.end()) {
            games.push_back(fromRecord(*it));
        }
    }
    for (const records::SavedGameRecord& r : merged.savedGames) {
        // This looks through the games gathered so far, including those added by this loop, so a
        // game listed twice in the merged record is taken once. Only the new ones go through
        // makePlayable, since another copy may hold topics or objectives unknown here.
        const bool mine = std::any_of(games.begin(), games.end(), [&](const SavedGame& g) {
            return g.id == r.id && g.createdAt == r.createdAt;
        });
        SavedGame game = fromRecord(r);
        if (!mine && makePlayable(game, topics, dropped)) {
            games.push_back(std::move(game));
        }
    }
    player->subGames = std::move(games);
    player->deletedGames = merged.deletedGames;
    // An empty name in the merged record does not wipe out the one held here.
    if (!merged.displayName.empty()) {
        player->displayName = merged.displayName;
    }
    auto same = [](const PlayerEntry& a, const PlayerEntry& b) {
        if (a.displayName != b.displayName || a.deletedGames != b.deletedGames ||
            a.subGames.size() != b.subGames.size()) {
            return false;
        }
        for (size_t i = 0; i < a.subGames.size(); ++i) {
            const SavedGame &x = a.subGames[i], &y = b.subGames[i];
            if (x.subgameId != y.subgameId || x.levels != y.levels || x.scores != y.scores ||
                x.stars != y.stars || x.difficulty != y.difficulty || x.id != y.id ||
                x.createdAt != y.createdAt) {
                return false;
            }
        }
        return true;
    };
    return added || !same(before, *player);
}

void PlayerModel::setSubgame(int32_t index) {
    // Any index is accepted, since currentGame checks it on use. The choice is not part of the
    // record, so there is nothing to save.
    _currentSubGame = index;
    changed("subgame");
}

int32_t PlayerModel::subGameTypeId() const {
    const SavedGame* game = currentGame();
    return game != nullptr ? game->subgameId : 0;
}

// The ids are not checked against the topic here; ids it does not offer are dropped at the next
// load. An empty list is stored as a choice, yet hasLevels answers false for it.
void PlayerModel::setLevels(const std::vector<int32_t>& ids) {
    SavedGame* game = currentGame();
    if (game == nullptr) {
        return;
    }
    game->levels = ids;
    save();
}

std::optional<std::vector<int32_t>> PlayerModel::getLevels() const {
    const SavedGame* game = currentGame();
    return game != nullptr ? game->levels : std::nullopt;
}

// Avoids the copy that getLevels makes. The pointer leads into the saved game, so it must not be
// held while levels, games or players change.
const std::vector<int32_t>* PlayerModel::currentLevels() const {
    const SavedGame* game = currentGame();
    return game != nullptr && game->levels ? &*game->levels : nullptr;
}

bool PlayerModel::hasLevels() const {
    const SavedGame* game = currentGame();
    return game != nullptr && game->levels && !game->levels->empty();
}

void PlayerModel::setDifficulty(int32_t value) {
    SavedGame* game = currentGame();
    if (game == nullptr) {
        return;
    }
    // Stored as passed, but only 1 to 3 survives the next load. That leaves 0 free as the getter's
    // answer for "none chosen".
    game->difficulty = value;
    save();
}

int32_t PlayerModel::getDifficutly() const {
    const SavedGame* game = currentGame();
    return game != nullptr ? game->difficulty.value_or(0) : 0;
}

bool PlayerModel::setGameProgress(int32_t mission, int64_t score, int32_t stars) {
    SavedGame* game = currentGame();
    if (game != nullptr && mission >= 0 && mission <= MAX_MISSION_INDEX) {
        const auto index = static_cast<size_t>(mission);
        // Only a strictly higher score replaces a result, and its stars come with it even if they
        // are fewer: 900 with one star replaces 800 with three. An equal score changes nothing.
        const bool better =
            index >= game->scores.size() || !game->scores[index] || *game->scores[index] < score;
        if (better) {
            // The two lists grow together; positions skipped over stay without a value.
            size_t length = std::max({game->scores.size(), game->stars.size(), index + 1});
            game->scores.resize(length);
            game->stars.resize(length);
            game->scores[index] = score;
            game->stars[index] = std::clamp(stars, 0, 3);
        }
    }
    save();
    return true;
}

// Counts the unbroken run of missions with at least one star from the start. Stars of 3, 1, none,
// 2 give 2, which is also the index of the first mission still to be won.
int32_t PlayerModel::getGameProgress() const {
    const SavedGame* game = currentGame();
    if (game == nullptr) {
        return 0;
    }
    int32_t count = 0;
    // A mission never won (no value) ends the count like a mission won with no star.
    for (const auto& stars : game->stars) {
        if (!stars || *stars < 1) {
            break;
        }
        ++count;
    }
    return count;
}

// Answers 0 for a mission out of range or never won, which a caller cannot tell from a stored
// score of 0.
int64_t PlayerModel::getMissionScore(int32_t mission) const {
    const SavedGame* game = currentGame();
    if (game == nullptr || mission < 0 || static_cast<size_t>(mission) >= game->scores.size()) {
        return 0;
    }
    return game->scores[static_cast<size_t>(mission)].value_or(0);
}

int32_t PlayerModel::getMissionStars(int32_t mission) const {
    const SavedGame* game = currentGame();
    if (game == nullptr || mission < 0 || static_cast<size_t>(mission) >= game->stars.size()) {
        return 0;
    }
    return game->stars[static_cast<size_t>(mission)].value_or(0);
}

int32_t PlayerModel::getPlayerStars() const {
    const SavedGame* game = currentGame();
    // Summed in 64 bits and capped at the end, so that a very long list cannot overflow the 32-bit
    // result. Missions without a value add nothing.
    int64_t total = 0;
    if (game != nullptr) {
        for (const auto& stars : game->stars) {
            total += stars.value_or(0);
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}
