/*
 * Counts each player's answers per question, along with time played, and keeps them in a JSON
 * record that can be merged with copies from other devices. load fills memory through
 * readContents; count and addPlayed change memory and set _dirty, and flush writes it out, with
 * mergeStored on hand to fold in a record stored by another copy. A fact's asked and right are
 * totals over all devices, while elsewhere holds the other devices' shares. This device's share is
 * the difference, so code that changes one side has to keep the other in step.
 */
#include "model/FactsModel.h"

#include "general/RunMembers.h"
#include "model/DeviceIdentity.h"
#include "records/RecordMerge.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

using learning::Fact;
using Json = storedrecord::Json;

namespace {

// The cut counts bytes and can split a multi-byte character, so validUtf8 has to come after it.
// Lookups must cap their text in the same way, or a long question would not match its stored fact.
std::string capped(const std::string& text) {
    return storedrecord::validUtf8(
        text.size() > FactsModel::MAX_TEXT ? text.substr(0, FactsModel::MAX_TEXT) : text);
}

// A fact of the record, or none when it is not one (wrong types, impossible counts).
std::vector<std::string> daysOf(const Json& list) {
    std::vector<std::string> days;
    if (list.is_array()) {
        for (const Json& day : list) {
            // Ten characters is the length of a day written YYYY-MM-DD; only the length is
            // checked. Entries that do not fit are skipped, and once the cap is reached the rest
            // of the list is ignored.
            if (day.is_string() && day.get<std::string>().size() == 10 &&
                days.size() < records::DeviceCount::MAX_MISSED_DAYS) {
                days.push_back(day.get<std::string>());
            }
        }
    }
    return days;
}

// A device's count of the record, or none when it is not one.
std::optional<records::DeviceCount> countOf(const Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    const auto asked = storedrecord::integerOf(entry.value("asked", Json()), 0);
    const auto right = storedrecord::integerOf(entry.value("right", Json()), 0);
    const Json at = entry.value("at", Json(""));
    if (!asked || !right || *right > *asked || !at.is_string()) {
        return std::nullopt;
    }
    return records::DeviceCount{*asked, *right, capped(at.get<std::string>()),
                                daysOf(entry.value("missedOn", Json()))};
}

// Topic, objective, counts, question and numbers are required, and the entry is refused without
// them. The other fields fall back to a default when missing or of the wrong type, so a damaged
// time does not cost the pupil the fact.
std::optional<Fact> factOf(const Json& entry, const std::string& deviceId) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    Fact fact;
    const auto topic = storedrecord::int32Of(entry.value("topic", Json()));
    const auto objective = storedrecord::int32Of(entry.value("objective", Json()));
    const auto asked = storedrecord::integerOf(entry.value("asked", Json()), 0);
    const auto right = storedrecord::integerOf(entry.value("right", Json()), 0);
    const auto box = storedrecord::int32Of(entry.value("box", Json(1)));
    const Json question = entry.value("question", Json());
    if (!topic || !objective || !asked || !right || *right > *asked || !question.is_string()) {
        return std::nullopt;
    }
    fact.topic = *topic;
    fact.objective = *objective;
    fact.question = capped(question.get<std::string>());
    fact.asked = *asked;
    fact.right = *right;
    // A missing or unreadable box becomes 1, and a number outside the range moves to the nearest
    // end, so a stored 0 also gives 1.
    fact.box = std::clamp(box.value_or(1), 1, Fact::MAX_BOX);
    const Json wrong = entry.value("lastWrong", Json(""));
    const Json seen = entry.value("lastSeen", Json(""));
    fact.lastWrong = wrong.is_string() ? capped(wrong.get<std::string>()) : "";
    fact.lastSeen = seen.is_string() ? capped(seen.get<std::string>()) : "";
    // The question's numbers, always written with the fact: missing, of the wrong length, or
    // past the integers a double holds exactly (no question comes near), the entry is damaged,
    // and asking it again or working it out could only go wrong.
    const Json numbers = entry.value("numbers", Json());
    if (!numbers.is_array() || numbers.size() != fact.numbers.size()) {
        return std::nullopt;
    }
    constexpr double EXACT = 9007199254740992.0;  // 2^53
    for (size_t i = 0; i < fact.numbers.size(); ++i) {
        // The type is tested first because get throws on a value that is not a number. The finite
        // test is needed as well: NaN compares false with EXACT and would slip past the last
        // check.
        if (!numbers[i].is_number() || !std::isfinite(numbers[i].get<double>()) ||
            std::fabs(numbers[i].get<double>()) > EXACT) {
            return std::nullopt;
        }
        fact.numbers[i] = numbers[i].get<double>();
    }
    fact.missedOn = daysOf(entry.value("missedOn", Json()));
    const Json localAt = entry.value("localAt", Json(""));
    fact.localAt = localAt.is_string() ? capped(localAt.get<std::string>()) : "";
    // Counts of other devices merged in: the totals are their sums.
    const Json byDevice = entry.value("byDevice", Json());
    // These counts replace the totals read above. With 5 asked here and 4 on another device, asked
    // becomes 9 and elsewhere keeps only the 4, from which localCount works out the 5 again. One
    // damaged count refuses the whole fact, since its sum would be wrong.
    if (byDevice.is_object()) {
        int64_t asked = 0, right = 0;
        for (const auto& [device, count] : byDevice.items()) {
            std::optional<records::DeviceCount> c = countOf(count);
            if (!c) {
                return std::nullopt;
            }
            asked += c->asked;
            right += c->right;
            if (device == deviceId) {
                fact.localAt = c->at;
                fact.missedOn = c->missedOn;
            } else {
                fact.elsewhere[capped(device)] = *c;
            }
        }
        fact.asked = asked;
        fact.right = right;
    }
    return fact;
}

int64_t elsewhereAsked(const Fact& fact) {
    int64_t n = 0;
    for (const auto& [device, count] : fact.elsewhere) {
        n += count.asked;
    }
    return n;
}

int64_t elsewhereRight(const Fact& fact) {
    int64_t n = 0;
    for (const auto& [device, count] : fact.elsewhere) {
        n += count.right;
    }
    return n;
}

// This device's own count of the fact.
records::DeviceCount localCount(const Fact& fact) {
    // The share of this device is the total less the others' counts, held at zero should those
    // exceed the total. lastSeen stands in for a missing localAt only when no other device counted
    // the fact, because otherwise that time may be another device's.
    return {std::max<int64_t>(0, fact.asked - elsewhereAsked(fact)),
            std::max<int64_t>(0, fact.right - elsewhereRight(fact)),
            fact.localAt.empty() && fact.elsewhere.empty() ? fact.lastSeen : fact.localAt,
            fact.missedOn};
}

Json countJson(const records::DeviceCount& count) {
    return Json{{"asked", count.asked},
                {"right", count.right},
                {"at", count.at},
                {"missedOn", count.missedOn}};
}

Json jsonOf(const Fact& fact, const std::string& deviceId) {
    Json numbers = Json::array();
    for (double n : fact.numbers) {
        numbers.push_back(n);
    }
    Json out{{"topic", fact.topic},       {"objective", fact.objective},
             {"question", fact.question}, {"asked", fact.asked},
             {"right", fact.right},       {"lastWrong", fact.lastWrong},
             {"lastSeen", fact.lastSeen}, {"box", fact.box},
             {"numbers", numbers}};
    // Written only where there is something to keep: a fact counted here alone reads as before.
    if (!fact.missedOn.empty()) {
        out["missedOn"] = fact.missedOn;
    }
    // Left out when equal to lastSeen, since localCount falls back to that for a fact counted here
    // alone. For a fact with other devices' counts, byDevice carries the time as "at".
    if (!fact.localAt.empty() && fact.localAt != fact.lastSeen) {
        out["localAt"] = fact.localAt;
    }
    if (!fact.elsewhere.empty()) {
        Json byDevice = Json::object();
        for (const auto& [device, count] : fact.elsewhere) {
            byDevice[device] = countJson(count);
        }
        if (!deviceId.empty()) {
            byDevice[deviceId] = countJson(localCount(fact));
        }
        out["byDevice"] = std::move(byDevice);
    }
    return out;
}

// The fact that goes first when a list is over its cap: never missed before missed, then the
// longest unseen.
bool goesFirst(const Fact& a, const Fact& b) {
    // Times compare as text, which works because utcNow writes them at a fixed width with the year
    // first; an empty time counts as the oldest. Two facts can tie here, and dropsBefore settles
    // that.
    const bool aMissed = a.missed() > 0, bMissed = b.missed() > 0;
    if (aMissed != bMissed) {
        return !aMissed;
    }
    return a.lastSeen < b.lastSeen;
}

// Records written before one fact per question could hold a question twice, once for each
// objective that asked it: the copies become one fact.
void addOrAbsorb(FactsModel::Facts& facts, Fact fact) {
    // The first copy keeps its place in the list and takes in the later ones, so a topic and
    // question appear once per player. count, findFact and adopt rely on this, as they stop at the
    // first match.
    for (Fact& kept : facts) {
        if (kept.sameFact(fact.topic, fact.question)) {
            kept.absorb(fact);
            return;
        }
    }
    facts.push_back(std::move(fact));
}

}  // namespace

FactsModel& FactsModel::model() {
    return *currentRun("FactsModel::model()").facts;
}

std::string FactsModel::utcNow() {
    std::string text;
    writeUtcNow(text);
    return text;
}

void FactsModel::writeUtcNow(std::string& out) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    // The text is 20 characters, so the buffer has room to spare. Changing the format would break
    // the places that order times by comparing strings, such as goesFirst and the std::max calls.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out.assign(text);
}

std::optional<FactsModel::Contents> FactsModel::readContents(const Json& read,
                                                             const std::string& deviceId) {
    if (!read.is_object() || !read.contains("players") || !read["players"].is_object()) {
        return std::nullopt;
    }
    Contents contents;
    for (const auto& [key, list] : read["players"].items()) {
        // Damage at this level refuses the whole record, unlike a single bad entry below, which
        // costs only itself.
        if (!list.is_array()) {
            return std::nullopt;
        }
        Facts facts;
        for (const Json& entry : list) {
            // An entry that is not a fact is dropped; the rest of the record holds.
            if (std::optional<Fact> fact = factOf(entry, deviceId)) {
                addOrAbsorb(facts, std::move(*fact));
            }
        }
        contents.players.emplace_back(storedrecord::validUtf8(key), std::move(facts));
    }
    // Facts dropped to keep the record small, by player; a damaged count is left out.
    if (read.contains("droppedForRoom") && read["droppedForRoom"].is_object()) {
        for (const auto& [key, count] : read["droppedForRoom"].items()) {
            if (const auto n = storedrecord::integerOf(count, 1)) {
                contents.droppedForRoom[storedrecord::validUtf8(key)] = *n;
            }
        }
    }
    // Time played, when it was counted: a damaged entry is left out.
    const Json none = Json::object();
    // Both choices are existing const objects, so the reference binds without copying the record's
    // part; none has to live as long as the loop.
    const Json& times =
        read.contains("played") && read["played"].is_object() ? read["played"] : none;
    for (const auto& [key, entry] : times.items()) {
        Played p;
        const auto seconds = entry.is_object()
                                 ? storedrecord::integerOf(entry.value("seconds", Json()), 0)
                                 : std::nullopt;
        // Without a readable time for this device the whole entry goes, including what it holds
        // for other devices.
        if (!seconds) {
            continue;
        }
        p.seconds = *seconds;
        const Json at = entry.value("at", Json(""));
        p.at = at.is_string() ? capped(at.get<std::string>()) : "";
        const Json others = entry.value("elsewhere", Json::object());
        if (others.is_object()) {
            for (const auto& [device, time] : others.items()) {
                const auto s = time.is_object()
                                   ? storedrecord::integerOf(time.value("seconds", Json()), 0)
                                   : std::nullopt;
                const Json tAt = time.is_object() ? time.value("at", Json("")) : Json("");
                // Another device's time is kept only with both its seconds and its stamp readable;
                // a damaged one does not affect the rest.
                if (s && tAt.is_string()) {
                    p.elsewhere[capped(device)] = {*s, capped(tAt.get<std::string>())};
                }
            }
        }
        contents.played[storedrecord::validUtf8(key)] = std::move(p);
    }
    return contents;
}

void FactsModel::load() {
    Contents contents;
    // Set before the record is read, because factOf needs it to tell this device's counts from the
    // others'. Loading does not create an id.
    _deviceId = deviceidentity::idIfAny();
    storedrecord::open(RECORD, [&](const Json& read) {
        std::optional<Contents> found = readContents(read, _deviceId);
        if (found) {
            contents = std::move(*found);
        }
        return found.has_value();
    });
    // The members are replaced whatever was read: a refused record leaves them empty, and counts
    // not yet flushed are lost. Trimming below does not set _dirty, so loading alone leads to no
    // write.
    _players = std::move(contents.players);
    _played = std::move(contents.played);
    _droppedForRoom = std::move(contents.droppedForRoom);
    _dirty = false;
    trimAll();
}

// Returns null for an unknown player unless create is set. Use the pointer before the next change
// to _players, since adding or erasing a player may move the lists.
FactsModel::Facts* FactsModel::playerFacts(const std::string& player, bool create) {
    for (auto& [key, facts] : _players) {
        if (key == player) {
            return &facts;
        }
    }
    if (!create) {
        return nullptr;
    }
    _players.emplace_back(player, Facts{});
    return &_players.back().second;
}

void FactsModel::count(const std::string& player, int32_t topic, int32_t objective,
                       const ValueData& question, bool right, const ValueData* valueHit) {
    if (player.empty() || question.display.empty()) {
        return;
    }
    Facts& facts = *playerFacts(player, true);
    const std::string text = capped(question.display);
    // The search uses the capped text, as that is what was stored. The objective plays no part, so
    // the same question asked for two objectives adds to one fact.
    auto it = std::find_if(facts.begin(), facts.end(),
                           [&](const Fact& f) { return f.sameFact(topic, text); });
    if (it == facts.end()) {
        Fact fact;
        fact.topic = topic;
        fact.objective = objective;
        fact.question = text;
        facts.push_back(std::move(fact));
        // Fetched again after push_back, which may have moved the facts and made the old iterator
        // invalid.
        it = facts.end() - 1;
    }
    // Set on each count, so the fact carries the objective that asked the question last, and the
    // numbers that go with it.
    it->objective = objective;
    it->numbers = Fact::numbersOf(question);
    // The time is written into a kept string: a count makes no new one.
    if (_clock) {
        _now = _clock();
    } else {
        writeUtcNow(_now);
    }
    it->count(right, valueHit != nullptr ? capped(valueHit->display) : std::string(), _now);
    _dirty = true;
    // The fact just counted may itself be dropped here, so neither the iterator nor a pointer to
    // it may be used from this point.
    trim(facts, MAX_FACTS_PER_PLAYER);
    trimAll();
}

namespace {

// A fact's place in the order facts are dropped in when a cap is passed: goesFirst, then the
// list's own order (the player's place, the fact's place), as dropping the first such fact
// again and again would. Found by selection, not by repeated search: linear in the facts.
struct DropPlace {
    // Points into a player's list and is good only until facts are erased. That is why the places
    // to drop are first marked and then erased in a separate step.
    const Fact* fact;
    size_t player;
    size_t index;
};

bool dropsBefore(const DropPlace& a, const DropPlace& b) {
    // Testing both directions finds a tie, which place then decides: fact 5 of player 0 goes
    // before fact 0 of player 1. With no two places equal, the same facts are dropped each time.
    if (goesFirst(*a.fact, *b.fact)) {
        return true;
    }
    if (goesFirst(*b.fact, *a.fact)) {
        return false;
    }
    return a.player != b.player ? a.player < b.player : a.index < b.index;
}

// Marks the count places that drop first.
void markFirst(std::vector<DropPlace>& places, size_t count,
               std::vector<std::vector<bool>>& dropped) {
    // Puts the places that drop first in front without sorting them; only which ones they are
    // matters. The count must not exceed the number of places, which holds for both callers as
    // they pass the excess over a cap.
    std::nth_element(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(count),
                     places.end(), dropsBefore);
    for (size_t i = 0; i < count; ++i) {
        dropped[places[i].player][places[i].index] = true;
    }
}

void eraseMarked(FactsModel::Facts& facts, const std::vector<bool>& dropped) {
    size_t i = 0;
    // The counter is held by reference, so it runs on even if the algorithm copies the predicate.
    // The marks must have been made for this list as it stands, one per fact.
    std::erase_if(facts, [&](const Fact&) { return dropped[i++]; });
}

}  // namespace

// Drops facts of one list until cap remain: with 12 facts and a cap of 10, the two that sort first
// go. The list counts as player 0, since its own order alone breaks ties. These drops are not
// added to _droppedForRoom.
void FactsModel::trim(Facts& facts, size_t cap) {
    if (facts.size() <= cap) {
        return;
    }
    std::vector<DropPlace> places;
    places.reserve(facts.size());
    for (size_t i = 0; i < facts.size(); ++i) {
        places.push_back({&facts[i], 0, i});
    }
    std::vector<std::vector<bool>> dropped{std::vector<bool>(facts.size(), false)};
    markFirst(places, facts.size() - cap, dropped);
    eraseMarked(facts, dropped[0]);
}

void FactsModel::trimAll() {
    size_t total = 0;
    for (auto& entry : _players) {
        // Each player is cut to the personal cap first, so total counts only what is left and a
        // single long list does not push out other players' facts.
        trim(entry.second, MAX_FACTS_PER_PLAYER);
        total += entry.second.size();
    }
    if (total <= MAX_FACTS) {
        return;
    }
    std::vector<DropPlace> places;
    places.reserve(total);
    std::vector<std::vector<bool>> dropped;
    // All players' facts are ranked together, so the excess does not fall evenly: a player with
    // many old facts that were never missed loses more than one with recent mistakes.
    for (size_t p = 0; p < _players.size(); ++p) {
        const Facts& facts = _players[p].second;
        dropped.emplace_back(facts.size(), false);
        for (size_t i = 0; i < facts.size(); ++i) {
            places.push_back({&facts[i], p, i});
        }
    }
    markFirst(places, total - MAX_FACTS, dropped);
    for (size_t p = 0; p < _players.size(); ++p) {
        const size_t before = _players[p].second.size();
        // From the first erase on, the pointers in places no longer hold. The marks stay right
        // because each list is erased once, with its own row.
        eraseMarked(_players[p].second, dropped[p]);
        // Kept in the record and said in the report: a pupil's facts gone to make room.
        if (const size_t gone = before - _players[p].second.size(); gone > 0) {
            _droppedForRoom[_players[p].first] += static_cast<int64_t>(gone);
        }
    }
}

// Writes the shape that readContents reads, so the two have to change together. The dropped counts
// and times played are left out while empty, and readContents takes their absence as none.
Json FactsModel::toJson() const {
    Json players = Json::object();
    for (const auto& [key, facts] : _players) {
        Json list = Json::array();
        for (const Fact& fact : facts) {
            list.push_back(jsonOf(fact, _deviceId));
        }
        players[key] = std::move(list);
    }
    Json out{{"players", std::move(players)}};
    if (!_droppedForRoom.empty()) {
        out["droppedForRoom"] = _droppedForRoom;
    }
    if (!_played.empty()) {
        Json played = Json::object();
        for (const auto& [key, p] : _played) {
            Json others = Json::object();
            for (const auto& [device, time] : p.elsewhere) {
                others[device] = Json{{"seconds", time.seconds}, {"at", time.at}};
            }
            played[key] = Json{{"seconds", p.seconds}, {"at", p.at}, {"elsewhere", others}};
        }
        out["played"] = std::move(played);
    }
    return out;
}

void FactsModel::deletePlayer(const std::string& player) {
    const size_t before = _players.size();
    std::erase_if(_players, [&](const auto& entry) { return entry.first == player; });
    if (_players.size() != before || _played.erase(player) != 0) {
        _dirty = true;
        flush();
    }
}

void FactsModel::flush() {
    if (!_dirty) {
        return;
    }
    // A refused write keeps the counts in memory for the next try.
    if (storedrecord::write(RECORD, toJson(), [this](const Json* base, const Json& theirs) {
            // mergeStored also changes the facts in memory, so what it returns for storing and
            // what this object holds agree afterwards.
            return mergeStored(base, theirs);
        })) {
        _dirty = false;
    }
    // Announced whether or not the write succeeded, but not when there was nothing to write.
    changed("facts");
}

const Fact* FactsModel::findFact(const std::string& player, int32_t topic,
                                 const std::string& question) const {
    // Capped as count caps it, so a question longer than MAX_TEXT is still found. The returned
    // pointer holds until the player's facts next change.
    const std::string text = capped(question);
    for (const auto& [key, facts] : _players) {
        if (key != player) {
            continue;
        }
        for (const Fact& fact : facts) {
            if (fact.sameFact(topic, text)) {
                return &fact;
            }
        }
    }
    return nullptr;
}

// Topic 0 stands for every topic, and an unknown player gives an empty list. The pointers go stale
// as soon as facts are added or trimmed.
std::vector<const Fact*> FactsModel::factsOf(const std::string& player, int32_t topic) const {
    std::vector<const Fact*> out;
    for (const auto& [key, facts] : _players) {
        if (key != player) {
            continue;
        }
        for (const Fact& fact : facts) {
            if (topic == 0 || fact.topic == topic) {
                out.push_back(&fact);
            }
        }
    }
    return out;
}

void FactsModel::addPlayed(const std::string& player, int64_t seconds) {
    if (player.empty() || seconds <= 0) {
        return;
    }
    Played& p = _played[player];
    p.seconds += seconds;
    std::string now = _clock ? _clock() : utcNow();
    // The later time wins, so a clock that was set back does not move the stamp backwards. The
    // seconds stay in memory until flush is called.
    p.at = std::max(p.at, now);
    _dirty = true;
}

int64_t FactsModel::playedSeconds(const std::string& player) const {
    auto it = _played.find(player);
    if (it == _played.end()) {
        return 0;
    }
    // This device's seconds and the others' are kept apart and summed only here: 600 here with 300
    // and 100 elsewhere gives 1000.
    int64_t total = it->second.seconds;
    for (const auto& [device, time] : it->second.elsewhere) {
        total += time.seconds;
    }
    return total;
}

void FactsModel::recordsOf(const std::string& player, records::PupilRecords& into) {
    // The records are keyed by device, so an id is made now if the device has none. The key of
    // into is left for the caller to fill in.
    if (_deviceId.empty()) {
        _deviceId = deviceidentity::id();
    }
    toRecords(factsOf(player), _played.find(player) != _played.end() ? &_played[player] : nullptr,
              false, into);
}

void FactsModel::toRecords(const std::vector<const Fact*>& facts, const Played* played,
                           bool everyLocalCount, records::PupilRecords& into) const {
    into.facts.clear();
    for (const Fact* fact : facts) {
        records::FactRecord r;
        r.topic = fact->topic;
        r.objective = fact->objective;
        r.question = fact->question;
        r.byDevice = fact->elsewhere;
        const records::DeviceCount local = localCount(*fact);
        // A device that never asked the question is normally not listed. A fact without counts
        // elsewhere still gets this device's entry, so byDevice is not left empty. mergeStored
        // asks for every local count, since it goes on to add to them.
        if (everyLocalCount || local.asked > 0 || fact->elsewhere.empty()) {
            r.byDevice[_deviceId] = local;
        }
        r.lastSeen = fact->lastSeen;
        r.lastWrong = fact->lastWrong;
        r.box = fact->box;
        r.numbers = fact->numbers;
        into.facts.push_back(std::move(r));
    }
    into.played.clear();
    if (played != nullptr) {
        into.played = played->elsewhere;
        into.played[_deviceId] = {played->seconds, played->at};
    }
}

bool FactsModel::adoptRecords(const records::PupilRecords& merged) {
    // The id has to exist before adopt runs, which uses it to separate this device's counts from
    // the others'. When the merge changes nothing, there is no write and no announcement.
    if (_deviceId.empty()) {
        _deviceId = deviceidentity::id();
    }
    const bool changedAnything = adopt(merged);
    if (changedAnything) {
        trimAll();
        _dirty = true;
        flush();
    }
    return changedAnything;
}

bool FactsModel::adopt(const records::PupilRecords& merged) {
    bool changedAnything = false;
    Facts& facts = *playerFacts(merged.key, true);
    // Normalised: one fact per question, whatever copies the record was merged from.
    const std::vector<records::FactRecord> mergedFacts = records::normalised(merged).facts;
    for (const records::FactRecord& r : mergedFacts) {
        auto it = std::find_if(facts.begin(), facts.end(),
                               [&](const Fact& f) { return f.sameFact(r.topic, r.question); });
        // Starts from the fact already held, so localAt and missedOn survive when the merged
        // record has no entry for this device.
        Fact fact = it != facts.end() ? *it : Fact{};
        fact.topic = r.topic;
        fact.objective = r.objective;
        fact.question = capped(r.question);
        // The totals cover all devices, while this device's entry is taken out of elsewhere below.
        // Leaving it in would have localCount subtract this device's own answers from the total.
        fact.asked = r.asked();
        fact.right = r.right();
        fact.elsewhere = r.byDevice;
        fact.elsewhere.erase(_deviceId);
        if (auto local = r.byDevice.find(_deviceId); local != r.byDevice.end()) {
            fact.localAt = local->second.at;
            fact.missedOn = local->second.missedOn;
        }
        fact.lastSeen = r.lastSeen;
        fact.lastWrong = capped(r.lastWrong);
        fact.box = std::clamp(r.box, 1, Fact::MAX_BOX);
        fact.numbers = r.numbers;
        // Lets a record that was merged before pass without counting as a change, which spares
        // adoptRecords a needless write.
        const auto same = [](const Fact& a, const Fact& b) {
            return a.asked == b.asked && a.right == b.right && a.elsewhere == b.elsewhere &&
                   a.lastSeen == b.lastSeen && a.lastWrong == b.lastWrong && a.box == b.box &&
                   a.numbers == b.numbers && a.localAt == b.localAt && a.missedOn == b.missedOn;
        };
        if (it == facts.end()) {
            facts.push_back(std::move(fact));
            changedAnything = true;
        } else if (!same(*it, fact)) {
            *it = std::move(fact);
            changedAnything = true;
        }
    }
    if (!merged.played.empty()) {
        Played p;
        p.elsewhere = merged.played;
        p.elsewhere.erase(_deviceId);
        if (auto local = merged.played.find(_deviceId); local != merged.played.end()) {
            p.seconds = local->second.seconds;
            p.at = local->second.at;
        } else if (auto mine = _played.find(merged.key); mine != _played.end()) {
            p.seconds = mine->second.seconds;
            p.at = mine->second.at;
        }
        if (_played[merged.key] != p) {
            _played[merged.key] = std::move(p);
            changedAnything = true;
        }
    }
    return changedAnything;
}

namespace {

// One fact per question of a topic, whichever objective asked it.
using FactKey = std::pair<int32_t, std::string>;

// The map points into the given list, which must outlive it unchanged. A null list gives an empty
// map, so the caller need not treat a missing player apart.
std::map<FactKey, const Fact*> byIdentity(const FactsModel::Facts* facts) {
    std::map<FactKey, const Fact*> out;
    if (facts != nullptr) {
        for (const Fact& fact : *facts) {
            out.emplace(FactKey{fact.topic, fact.question}, &fact);
        }
    }
    return out;
}

const FactsModel::Facts* factsIn(const FactsModel::Contents& contents, const std::string& player) {
    for (const auto& [key, facts] : contents.players) {
        if (key == player) {
            return &facts;
        }
    }
    return nullptr;
}

// What the other copy counted on this device since the two copies' common record: its count
// less the common one (both copies count on this device, so the later alone would lose the
// other's answers).
int64_t addedSince(int64_t theirs, int64_t base) {
    // With 10 in the common record, 13 here and 12 in the other copy, 2 are added and the count
    // becomes 15. A count lower than the common one adds nothing instead of taking answers away.
    return std::max<int64_t>(0, theirs - base);
}

std::vector<std::string> laterDays(std::vector<std::string> a, const std::vector<std::string>& b) {
    // Both lists joined, sorted and freed of repeats. Days written year first sort by date, so
    // erasing from the front keeps the latest ones when there are too many.
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    if (a.size() > records::DeviceCount::MAX_MISSED_DAYS) {
        a.erase(a.begin(), a.end() - records::DeviceCount::MAX_MISSED_DAYS);
    }
    return a;
}

}  // namespace

// A three-way merge of memory, the stored record and the last record both had in common. Both
// copies count under the same device id, so that device's numbers are added up here first, and
// records::merge then joins the rest. The result goes into memory and is returned for storing; a
// stored record that does not read gives nullopt and leaves memory as it was.
std::optional<Json> FactsModel::mergeStored(const Json* base, const Json& theirs) {
    const std::optional<Contents> them = readContents(theirs, _deviceId);
    if (!them) {
        return std::nullopt;
    }
    // Without a readable common record everything in the stored copy counts as added: 3 here and 2
    // there make 5.
    const std::optional<Contents> common =
        base != nullptr ? readContents(*base, _deviceId) : std::nullopt;
    // Players held only in memory need no merging, and toJson writes them at the end with the
    // rest.
    for (const auto& [player, theirFacts] : them->players) {
        const std::string& key = player;  // a plain name, which the lambda below may capture
        const std::map<FactKey, const Fact*> theirsByIdentity = byIdentity(&theirFacts);
        const std::map<FactKey, const Fact*> commonByIdentity =
            byIdentity(common ? factsIn(*common, key) : nullptr);
        records::PupilRecords mine, other;
        mine.key = other.key = key;
        const auto playedIn = [&](const std::map<std::string, Played>& played) {
            const auto it = played.find(key);
            return it != played.end() ? &it->second : nullptr;
        };
        // The records are copies, so adopt can change this player's facts below without disturbing
        // mine.
        toRecords(factsOf(key), playedIn(_played), true, mine);
        std::vector<const Fact*> theirList;
        for (const Fact& fact : theirFacts) {
            theirList.push_back(&fact);
        }
        toRecords(theirList, playedIn(them->played), true, other);
        // This device's counts: this copy's and what the other added since their common record.
        for (records::FactRecord& fact : mine.facts) {
            const FactKey identity{fact.topic, fact.question};
            const auto t = theirsByIdentity.find(identity);
            // A fact only in memory stays as it is. One only in the stored copy is not met in this
            // loop and comes in through other when the two are merged.
            if (t == theirsByIdentity.end()) {
                continue;
            }
            const records::DeviceCount theirCount = localCount(*t->second);
            const auto b = commonByIdentity.find(identity);
            const records::DeviceCount commonCount =
                b != commonByIdentity.end() ? localCount(*b->second) : records::DeviceCount{};
            records::DeviceCount& count = fact.byDevice[_deviceId];
            count.asked += addedSince(theirCount.asked, commonCount.asked);
            count.right += addedSince(theirCount.right, commonCount.right);
            // The two additions are held at zero separately, so right could end up above asked.
            // factOf and countOf refuse such counts, and the fact would be lost at the next load.
            count.right = std::min(count.right, count.asked);
            count.at = std::max(count.at, theirCount.at);
            count.missedOn = laterDays(count.missedOn, theirCount.missedOn);
        }
        if (const Played* theirTime = playedIn(them->played)) {
            const Played* commonTime = common ? playedIn(common->played) : nullptr;
            records::PlayedTime& time = mine.played[_deviceId];
            // Worked out like the answers: 100 seconds in common, 160 here and 130 in the other
            // copy give 190.
            time.seconds +=
                addedSince(theirTime->seconds, commonTime != nullptr ? commonTime->seconds : 0);
            time.at = std::max(time.at, theirTime->at);
        }
        // This calls adopt and not adoptRecords, which would flush and so start another write
        // while this one is still under way.
        adopt(records::merge(mine, other));
    }
    for (const auto& [key, dropped] : them->droppedForRoom) {
        int64_t& kept = _droppedForRoom[key];
        // The larger count is taken, not the sum, because both copies may include the same earlier
        // drops: 5 and 8 give 8.
        kept = std::max(kept, dropped);
    }
    // Trimmed only after all players are merged, so the cap weighs the complete lists and the
    // returned JSON already keeps to it.
    trimAll();
    return toJson();
}
