/*
 * Turns one pupil's records into the JSON text of a progress file and back. writeProgress()
 * normalises the pupil, builds the tree with pupilJson() and prints it. readProgress() parses the
 * text, checks format and then version, and only then descends into the pupil, passing one
 * FieldReader down so that the first refusal becomes the error. Reading is all or nothing: the
 * result receives the file only after the last check. The writing and reading halves mirror each
 * other by member name, so a new member needs a place in both.
 */
#include "records/ProgressFile.h"

#include <climits>
#include <cmath>

#include "records/JsonFields.h"
#include "records/RecordMerge.h"

namespace records {

namespace {

using Json = nlohmann::json;

// Starting from Json::object() makes an empty map come out as {}; a default Json would be written
// as null.
Json countsJson(const std::map<std::string, DeviceCount>& byDevice) {
    Json out = Json::object();
    for (const auto& [device, count] : byDevice) {
        out[device] = {{"asked", count.asked},
                       {"right", count.right},
                       {"at", count.at},
                       {"missedOn", count.missedOn}};
    }
    return out;
}

// Writes one column of the results, with null where a mission has no value, so that scores and
// stars stay aligned by index. Results of 120 with 2 stars, nothing, and 90 without stars give
// scores [120, null, 90] and stars [2, null, null]; readGame() pairs them again.
Json optionalList(const std::vector<MissionResult>& results, bool scores) {
    Json out = Json::array();
    for (const MissionResult& r : results) {
        if (scores) {
            out.push_back(r.score ? Json(*r.score) : Json(nullptr));
        } else {
            out.push_back(r.stars ? Json(*r.stars) : Json(nullptr));
        }
    }
    return out;
}

Json pupilJson(const PupilRecords& p) {
    Json games = Json::array();
    for (const SavedGameRecord& g : p.savedGames) {
        Json game = {{"id", g.id},
                     {"createdAt", g.createdAt},
                     {"subgameId", g.subgameId},
                     {"levels", g.levels ? Json(*g.levels) : Json(nullptr)},
                     {"chosenAt", g.chosenAt},
                     {"scores", optionalList(g.results, true)},
                     {"stars", optionalList(g.results, false)}};
        // Left out when unset, whereas levels is written as null; readGame() takes both forms as
        // no value.
        if (g.difficulty) {
            game["difficulty"] = *g.difficulty;
        }
        games.push_back(std::move(game));
    }
    Json facts = Json::array();
    for (const FactRecord& f : p.facts) {
        // asked and right are totals over the devices. readFact() ignores them when byDevice is
        // there, so the counts per device are what survives a round trip.
        facts.push_back({{"topic", f.topic},
                         {"objective", f.objective},
                         {"question", f.question},
                         {"asked", f.asked()},
                         {"right", f.right()},
                         {"byDevice", countsJson(f.byDevice)},
                         {"lastSeen", f.lastSeen},
                         {"lastWrong", f.lastWrong},
                         {"box", f.box},
                         {"numbers", f.numbers}});
    }
    Json scores = Json::array();
    for (const HighScoreEntry& e : p.highScores) {
        scores.push_back({{"id", e.id},
                          {"topic", e.topic},
                          {"mission", e.mission},
                          {"difficulty", e.difficulty},
                          {"playerName", e.playerName},
                          {"playerDisplayName", e.playerDisplayName},
                          {"levels", e.levels},
                          {"score", wholeOrReal(e.score)},
                          {"at", e.at}});
        // Written only when true; readEntry() leaves the field as it was when the member is
        // missing.
        if (e.calm) {
            scores.back()["calm"] = true;
        }
    }
    Json deleted = Json::object();
    for (const auto& [id, at] : p.deletedGames) {
        deleted[id] = at;
    }
    Json played = Json::object();
    for (const auto& [device, time] : p.played) {
        played[device] = {{"seconds", time.seconds}, {"at", time.at}};
    }
    Json out = {{"key", p.key},
                {"displayName", p.displayName},
                {"nameAt", p.nameAt},
                {"savedGames", std::move(games)},
                {"deletedGames", std::move(deleted)},
                {"facts", std::move(facts)},
                {"highScores", std::move(scores)},
                {"played", std::move(played)}};
    // An empty date may be left out because stamp() reads an absent member as "".
    if (!p.deletedAt.empty()) {
        out["deletedAt"] = p.deletedAt;
    }
    if (!p.settings.empty()) {
        Json settings = Json::object();
        for (const auto& [key, setting] : p.settings) {
            // setting.value holds JSON text, so it is parsed here to put a real true or "one" into
            // the file and not a string with JSON inside. readPupil() does the reverse with
            // dump().
            settings[key] = {{"value", Json::parse(setting.value, nullptr, false)},
                             {"at", setting.at}};
        }
        out["settings"] = std::move(settings);
    }
    return out;
}

// Fills g as it goes, so after a false it is half read and the caller must drop it. This holds for
// the other read functions below too.
bool readGame(FieldReader& r, const Json& data, SavedGameRecord& g) {
    if (!r.object(data, "a saved game")) {
        return false;
    }
    if (!r.text(data, "id", g.id, ProgressFile::MAX_TEXT, true) ||
        !r.stamp(data, "createdAt", g.createdAt) || !r.stamp(data, "chosenAt", g.chosenAt) ||
        !r.integer(data, "subgameId", g.subgameId, 1, 1000)) {
        return false;
    }
    // Absent and null both leave levels unset, which differs from [], a list that is set but
    // empty.
    if (data.contains("levels") && !data["levels"].is_null()) {
        std::vector<int32_t> levels;
        if (!r.integers(data, "levels", levels, 0, INT32_MAX, 1000)) {
            return false;
        }
        g.levels = std::move(levels);
    }
    if (data.contains("difficulty") && !data["difficulty"].is_null()) {
        int32_t difficulty = 0;
        if (!r.integer(data, "difficulty", difficulty, 1, 3)) {
            return false;
        }
        g.difficulty = difficulty;
    }
    std::vector<std::optional<int64_t>> scores, stars;
    // Up to 2^53 a double holds whole numbers exactly, so a score within this limit means the same
    // however it was written.
    if (!r.optionalIntegers(data, "scores", scores, 0, int64_t(1) << 53,
                            ProgressFile::MAX_MISSIONS) ||
        !r.optionalIntegers(data, "stars", stars, 0, 3, ProgressFile::MAX_MISSIONS)) {
        return false;
    }
    // The longer list decides the count: scores [10, 20] with stars [3] give two results, the
    // second without stars.
    g.results.resize(std::max(scores.size(), stars.size()));
    for (size_t i = 0; i < g.results.size(); ++i) {
        if (i < scores.size()) {
            g.results[i].score = scores[i];
        }
        if (i < stars.size() && stars[i]) {
            // The cast is in range because the stars were read with limits 0 to 3.
            g.results[i].stars = static_cast<int32_t>(*stars[i]);
        }
    }
    return true;
}

// Completes the day to a midnight stamp and lets isStamp() judge it: 2027-01-04 becomes
// 2027-01-04T00:00:00Z. The fixed length of a stamp forces the day to ten characters.
bool isDay(const std::string& text) {
    return isStamp(text + "T00:00:00Z") && !text.empty();
}

bool readDays(FieldReader& r, const Json& data, std::vector<std::string>& days) {
    // Missing days are accepted and leave the list empty; a null is refused by list().
    if (!data.contains("missedOn")) {
        return true;
    }
    const Json& list = data["missedOn"];
    if (!r.list(list, "the days of misses", DeviceCount::MAX_MISSED_DAYS)) {
        return false;
    }
    for (const Json& day : list) {
        if (!day.is_string() || !isDay(day.get<std::string>())) {
            return r.fail("a day of a miss is not a day");
        }
        days.push_back(day.get<std::string>());
    }
    return true;
}

bool readFact(FieldReader& r, const Json& data, const std::string& fileDevice, FactRecord& f) {
    if (!r.object(data, "a fact")) {
        return false;
    }
    // Only box has a fallback and reads as 1 when absent; topic, objective and question must be
    // there.
    if (!r.integer(data, "topic", f.topic, 1, 1000) ||
        !r.integer(data, "objective", f.objective, 0, INT32_MAX) ||
        !r.text(data, "question", f.question, ProgressFile::MAX_TEXT, true) ||
        !r.stamp(data, "lastSeen", f.lastSeen) ||
        !r.text(data, "lastWrong", f.lastWrong, ProgressFile::MAX_TEXT, false) ||
        !r.integer(data, "box", f.box, 1, 5, 1)) {
        return false;
    }
    // Without this member the fact keeps the numbers it was created with.
    if (data.contains("numbers")) {
        const Json& numbers = data["numbers"];
        if (!numbers.is_array() || numbers.size() != f.numbers.size()) {
            return r.fail("a fact's numbers are not eight numbers");
        }
        for (size_t i = 0; i < f.numbers.size(); ++i) {
            if (!numbers[i].is_number() || !std::isfinite(numbers[i].get<double>())) {
                return r.fail("a fact's numbers are not eight numbers");
            }
            f.numbers[i] = numbers[i].get<double>();
        }
    }
    // An empty byDevice object still takes this branch and leaves the fact without counts; the
    // totals are not used in its place.
    if (data.contains("byDevice")) {
        const Json& devices = data["byDevice"];
        if (!devices.is_object() || devices.size() > ProgressFile::MAX_DEVICES) {
            return r.fail("a fact's counts per device are damaged");
        }
        for (auto it = devices.begin(); it != devices.end(); ++it) {
            // Created anew for each device, so that days of misses do not run over from one device
            // to the next. asked must be read before right, because it is the upper limit for
            // right: 5 asked with 6 right is refused.
            DeviceCount count;
            if (!r.plainText(it.key(), ProgressFile::MAX_TEXT, true, "a device id") ||
                !r.object(it.value(), "a device's count") ||
                !r.integer(it.value(), "asked", count.asked, 0, int64_t(1) << 40) ||
                !r.integer(it.value(), "right", count.right, 0, count.asked) ||
                !r.stamp(it.value(), "at", count.at) || !readDays(r, it.value(), count.missedOn)) {
                return false;
            }
            f.byDevice[it.key()] = count;
        }
    } else {
        // A file without counts per device counts for the device that wrote it.
        DeviceCount count;
        if (!r.integer(data, "asked", count.asked, 0, int64_t(1) << 40) ||
            !r.integer(data, "right", count.right, 0, count.asked)) {
            return false;
        }
        // The totals carry no date of their own, so the fact's last sighting dates them. The days
        // of misses stay empty.
        count.at = f.lastSeen;
        f.byDevice[fileDevice] = count;
    }
    return true;
}

bool readEntry(FieldReader& r, const Json& data, HighScoreEntry& e) {
    if (!r.object(data, "a high score")) {
        return false;
    }
    // Missions count from 0, so the highest index is one below MAX_MISSIONS.
    if (!r.text(data, "id", e.id, ProgressFile::MAX_TEXT, true) ||
        !r.integer(data, "topic", e.topic, 1, 1000) ||
        !r.integer(data, "mission", e.mission, 0, ProgressFile::MAX_MISSIONS - 1) ||
        !r.integer(data, "difficulty", e.difficulty, 1, 3) ||
        !r.name(data, "playerName", e.playerName) ||
        !r.name(data, "playerDisplayName", e.playerDisplayName) ||
        !r.integers(data, "levels", e.levels, 0, INT32_MAX, 1000) || !r.stamp(data, "at", e.at)) {
        return false;
    }
    // A score may have a fraction, so it cannot go through integer() and is checked by hand.
    // contains() comes first because the lookups after it need the key to exist.
    if (!data.contains("score") || !data["score"].is_number() ||
        !std::isfinite(data["score"].get<double>()) || data["score"].get<double>() < 0 ||
        data["score"].get<double>() > 1e15) {
        return r.fail("a high score has no possible score");
    }
    e.score = data["score"].get<double>();
    if (data.contains("calm")) {
        if (!data["calm"].is_boolean()) {
            return r.fail("a high score's \"calm\" is not true or false");
        }
        e.calm = data["calm"].get<bool>();
    }
    return true;
}

bool readPupil(FieldReader& r, const Json& data, const std::string& fileDevice, PupilRecords& p) {
    if (!r.object(data, "the pupil")) {
        return false;
    }
    if (!r.name(data, "key", p.key) || !r.name(data, "displayName", p.displayName) ||
        !r.stamp(data, "nameAt", p.nameAt) || !r.stamp(data, "deletedAt", p.deletedAt)) {
        return false;
    }
    // name() reads an absent key as "", so this catches both a missing and an empty one. Later
    // checks compare against the key and rely on it being set.
    if (p.key.empty()) {
        return r.fail("the pupil has no name");
    }
    // Stands in for a list the file lacks. As a named const value it lets the choices below bind
    // references to the members themselves, without copying whole lists.
    const Json none = Json::array();
    const Json& games = data.contains("savedGames") ? data["savedGames"] : none;
    const Json& facts = data.contains("facts") ? data["facts"] : none;
    const Json& scores = data.contains("highScores") ? data["highScores"] : none;
    // The lengths are checked before the first entry is read, so an oversized list costs no
    // further work. A null in place of a list is refused here.
    if (!r.list(games, "the saved games", ProgressFile::MAX_SAVED_GAMES) ||
        !r.list(facts, "the facts", ProgressFile::MAX_FACTS) ||
        !r.list(scores, "the high scores", ProgressFile::MAX_HIGH_SCORES)) {
        return false;
    }
    for (const Json& game : games) {
        SavedGameRecord g;
        if (!readGame(r, game, g)) {
            return false;
        }
        p.savedGames.push_back(std::move(g));
    }
    for (const Json& fact : facts) {
        FactRecord f;
        if (!readFact(r, fact, fileDevice, f)) {
            return false;
        }
        p.facts.push_back(std::move(f));
    }
    for (const Json& score : scores) {
        HighScoreEntry e;
        if (!readEntry(r, score, e)) {
            return false;
        }
        // An entry without playerName reads as "" and is refused as well, since the key is not
        // empty.
        if (e.playerName != p.key) {
            return r.fail("a high score belongs to another pupil");
        }
        p.highScores.push_back(std::move(e));
    }
    if (data.contains("played")) {
        const Json& played = data["played"];
        if (!played.is_object() || played.size() > ProgressFile::MAX_DEVICES) {
            return r.fail("the time played is damaged");
        }
        for (auto it = played.begin(); it != played.end(); ++it) {
            PlayedTime time;
            if (!r.plainText(it.key(), ProgressFile::MAX_TEXT, true, "a device id") ||
                !r.object(it.value(), "a device's time played") ||
                !r.integer(it.value(), "seconds", time.seconds, 0, int64_t(1) << 40) ||
                !r.stamp(it.value(), "at", time.at)) {
                return false;
            }
            p.played[it.key()] = time;
        }
    }
    if (data.contains("settings")) {
        const Json& settings = data["settings"];
        if (!settings.is_object() || settings.size() > ProgressFile::MAX_SETTINGS) {
            return r.fail("the settings are damaged");
        }
        for (auto it = settings.begin(); it != settings.end(); ++it) {
            Setting setting;
            if (!r.plainText(it.key(), ProgressFile::MAX_SETTING_BYTES, true, "a setting's name") ||
                !r.object(it.value(), "a setting") || !r.stamp(it.value(), "at", setting.at)) {
                return false;
            }
            // A switch, a number or a short word; what a setting means is the game's to check.
            const Json* value = it.value().contains("value") ? &it.value()["value"] : nullptr;
            // Null, lists and objects fall through to the refusal, as does a missing value. If
            // plainText() refused a text, its own message is already kept and the one below
            // changes nothing.
            const bool plain = value != nullptr &&
                               (value->is_boolean() ||
                                (value->is_number() && std::isfinite(value->get<double>())) ||
                                (value->is_string() && r.plainText(value->get<std::string>(),
                                                                   ProgressFile::MAX_SETTING_BYTES,
                                                                   false, "a setting's value")));
            if (!plain) {
                return r.fail("the setting \"" + it.key() + "\" has no possible value");
            }
            // Kept as JSON text: true becomes true, and the word one keeps its quotes, so the type
            // survives until pupilJson() parses it. dump() throws on broken UTF-8, which parse()
            // has already refused.
            setting.value = value->dump();
            p.settings[it.key()] = std::move(setting);
        }
    }
    if (data.contains("deletedGames")) {
        const Json& deleted = data["deletedGames"];
        // Deletions may outnumber the saved games that are still there, so their limit is ten
        // times as high.
        if (!deleted.is_object() || deleted.size() > ProgressFile::MAX_SAVED_GAMES * 10) {
            return r.fail("the deleted saved games are damaged");
        }
        for (auto it = deleted.begin(); it != deleted.end(); ++it) {
            // An empty date passes isStamp(), so a deletion without a known time is kept.
            if (!r.plainText(it.key(), ProgressFile::MAX_TEXT, true, "a saved game's id") ||
                !it.value().is_string() || !isStamp(it.value().get<std::string>())) {
                return r.fail("the deleted saved games are damaged");
            }
            p.deletedGames[it.key()] = it.value().get<std::string>();
        }
    }
    return true;
}

}  // namespace

std::string writeProgress(const ProgressFile& file) {
    // normalised() works into a new value here, so the caller's file stays as it was.
    Json out = {{"format", ProgressFile::FORMAT},
                {"version", ProgressFile::VERSION},
                {"savedAt", file.savedAt},
                {"device", file.device},
                {"pupil", pupilJson(normalised(file.pupil))}};
    // One space of indent, and characters beyond ASCII written as they are. The replace handler
    // puts U+FFFD in place of broken UTF-8, so a name cut in the middle of a character still saves
    // where the default handler would throw.
    return out.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

ProgressRead readProgress(const std::string& text) {
    ProgressRead result;
    FieldReader r("This progress file");
    std::optional<Json> data = r.parse(text, ProgressFile::MAX_BYTES);
    if (!data) {
        result.error = r.error();
        return result;
    }
    // Told apart from damage so that unrelated JSON gets a message of its own. A format that is
    // not a text simply compares unequal.
    if (!data->is_object() || !data->contains("format") ||
        (*data)["format"] != ProgressFile::FORMAT) {
        result.error = "This is not a Shard Mine progress file.";
        return result;
    }
    int32_t version = 0;
    if (!r.integer(*data, "version", version, 1, INT32_MAX)) {
        result.error = r.error();
        return result;
    }
    // Checked before the pupil is read: members that changed in a later version would otherwise be
    // reported as damage. Lower versions go on through the same readers.
    if (version > ProgressFile::VERSION) {
        result.error =
            "This progress file was made by a newer Shard Mine; update the game to "
            "load it.";
        return result;
    }
    ProgressFile file;
    // The order matters: readFact() credits totals without devices to file.device, so the device
    // has to be read before the pupil.
    if (!r.stamp(*data, "savedAt", file.savedAt) ||
        !r.text(*data, "device", file.device, ProgressFile::MAX_TEXT, false) ||
        !data->contains("pupil") || !readPupil(r, (*data)["pupil"], file.device, file.pupil)) {
        result.error =
            r.error().empty() ? "This progress file is damaged (it holds no pupil)." : r.error();
        return result;
    }
    // Normalised on the way in as well as out, so callers get the same form even from a file that
    // was not written by writeProgress().
    file.pupil = normalised(file.pupil);
    result.file = std::move(file);
    return result;
}

}  // namespace records
