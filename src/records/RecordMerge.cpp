#include "records/RecordMerge.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

namespace records {

int64_t FactRecord::asked() const {
    int64_t total = 0;
    for (const auto& [device, count] : byDevice) {
        total += count.asked;
    }
    return total;
}

int64_t FactRecord::right() const {
    int64_t total = 0;
    for (const auto& [device, count] : byDevice) {
        total += count.right;
    }
    return total;
}

namespace {

// Every choice between two versions of one thing compares all of its fields, so the choice
// never depends on which copy came first.
auto countOrder(const DeviceCount& c) {
    return std::tie(c.at, c.asked, c.right, c.missedOn);
}

// The objective that asked a fact last is part of its state, not of its identity.
auto factStateOrder(const FactRecord& f) {
    return std::tie(f.lastSeen, f.lastWrong, f.box, f.numbers, f.objective);
}

auto choiceOrder(const SavedGameRecord& g) {
    return std::tie(g.chosenAt, g.levels, g.difficulty);
}

auto entryOrder(const HighScoreEntry& e) {
    return std::tie(e.at, e.score, e.topic, e.mission, e.difficulty, e.playerName,
                    e.playerDisplayName, e.levels, e.calm);
}

// One fact per question of a topic, whichever objective asked it.
auto factIdentity(const FactRecord& f) {
    return std::tie(f.topic, f.question);
}

bool factBefore(const FactRecord& a, const FactRecord& b) {
    return factIdentity(a) < factIdentity(b);
}

// Within one copy: the same question under the same objective is the same count twice.
bool factCopyBefore(const FactRecord& a, const FactRecord& b) {
    return std::tie(a.topic, a.question, a.objective) < std::tie(b.topic, b.question, b.objective);
}

// A game's date of creation never changes, so it is part of its identity: a pupil's deletion
// takes the games created before it whatever copy they come from.
bool gameBefore(const SavedGameRecord& a, const SavedGameRecord& b) {
    return std::tie(a.id, a.createdAt) < std::tie(b.id, b.createdAt);
}

bool entryBefore(const HighScoreEntry& a, const HighScoreEntry& b) {
    return a.id < b.id;
}

// Dated at or before the pupil's deletion (a pupil never deleted has an empty date).
bool goneWith(const Stamp& at, const Stamp& deletedAt) {
    return !deletedAt.empty() && at <= deletedAt;
}

template <typename T>
std::optional<T> better(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::max(*a, *b);
}

// Joins two lists sorted by `before` into one, merging the elements of equal identity with
// `join`.
template <typename T, typename Before, typename Join>
std::vector<T> joinSorted(const std::vector<T>& a, const std::vector<T>& b, Before before,
                          Join join) {
    std::vector<T> out;
    out.reserve(a.size() + b.size());
    size_t i = 0, k = 0;
    while (i < a.size() || k < b.size()) {
        if (k == b.size() || (i < a.size() && before(a[i], b[k]))) {
            out.push_back(a[i++]);
        } else if (i == a.size() || before(b[k], a[i])) {
            out.push_back(b[k++]);
        } else {
            out.push_back(join(a[i++], b[k++]));
        }
    }
    return out;
}

// A list in its canonical order with the elements of equal identity merged (a hand-made or
// damaged copy may hold one twice).
template <typename T, typename Before, typename Join>
std::vector<T> canonical(std::vector<T> list, Before before, Join join) {
    std::stable_sort(list.begin(), list.end(), before);
    std::vector<T> out;
    out.reserve(list.size());
    for (T& item : list) {
        if (!out.empty() && !before(out.back(), item)) {
            out.back() = join(out.back(), item);
        } else {
            out.push_back(std::move(item));
        }
    }
    return out;
}

// The tombstones of a pupil applied to its lists (already in canonical order).
void applyTombstones(PupilRecords& pupil) {
    const Stamp& deletedAt = pupil.deletedAt;
    std::erase_if(pupil.savedGames, [&](const SavedGameRecord& game) {
        return pupil.deletedGames.count(game.id) != 0 || goneWith(game.createdAt, deletedAt);
    });
    for (FactRecord& fact : pupil.facts) {
        std::erase_if(fact.byDevice,
                      [&](const auto& entry) { return goneWith(entry.second.at, deletedAt); });
        if (goneWith(fact.lastSeen, deletedAt)) {
            // Back to the state of a fact never answered, which any later answer outranks.
            const FactRecord blank;
            fact.lastSeen = blank.lastSeen;
            fact.lastWrong = blank.lastWrong;
            fact.box = blank.box;
            fact.numbers = blank.numbers;
            fact.objective = blank.objective;
        }
    }
    // A fact with no counts and a blank state holds nothing (the state and the counts merge
    // apart, so either may outlive a deletion alone).
    std::erase_if(pupil.facts, [](const FactRecord& fact) {
        FactRecord blank;
        blank.topic = fact.topic;
        blank.objective = fact.objective;
        blank.question = fact.question;
        return fact == blank;
    });
    std::erase_if(pupil.highScores,
                  [&](const HighScoreEntry& entry) { return goneWith(entry.at, deletedAt); });
    std::erase_if(pupil.played,
                  [&](const auto& entry) { return goneWith(entry.second.at, deletedAt); });
    std::erase_if(pupil.settings,
                  [&](const auto& entry) { return goneWith(entry.second.at, deletedAt); });
    if (goneWith(pupil.nameAt, deletedAt)) {
        pupil.displayName.clear();
        pupil.nameAt.clear();
    }
}

// The entries of one question under two objectives in one copy (written before one fact per
// question): each device's answers under both add up; the later answer's state stays, and a
// miss stays on record.
FactRecord joinObjectives(const FactRecord& a, const FactRecord& b) {
    const bool bLater = factStateOrder(a) < factStateOrder(b);
    FactRecord out = bLater ? b : a;
    const FactRecord& earlier = bLater ? a : b;
    if (out.lastWrong.empty()) {
        out.lastWrong = earlier.lastWrong;
    }
    out.byDevice = a.byDevice;
    for (const auto& [device, count] : b.byDevice) {
        joinCount(out.byDevice[device], count);
    }
    return out;
}

std::vector<FactRecord> oneFactPerQuestion(std::vector<FactRecord> facts) {
    // Copies of one entry merge as copies; what is then left of a question are its entries
    // under several objectives, each counted on its own, which add up.
    return canonical(canonical(std::move(facts), factCopyBefore, mergeFact), factBefore,
                     joinObjectives);
}

}  // namespace

std::vector<std::string> joinedDays(const std::vector<std::string>& a,
                                    const std::vector<std::string>& b) {
    std::vector<std::string> days(a);
    days.insert(days.end(), b.begin(), b.end());
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.size() > DeviceCount::MAX_MISSED_DAYS) {
        days.erase(days.begin(), days.end() - std::ptrdiff_t(DeviceCount::MAX_MISSED_DAYS));
    }
    return days;
}

void joinCount(DeviceCount& into, const DeviceCount& other) {
    // Counts stop at the largest a record holds rather than wrap.
    const int64_t most = std::numeric_limits<int64_t>::max();
    into.asked = other.asked > most - into.asked ? most : into.asked + other.asked;
    into.right =
        std::min(into.asked, other.right > most - into.right ? most : into.right + other.right);
    into.at = std::max(into.at, other.at);
    into.missedOn = joinedDays(into.missedOn, other.missedOn);
}

FactRecord mergeFact(const FactRecord& a, const FactRecord& b) {
    FactRecord out = factStateOrder(a) < factStateOrder(b) ? b : a;
    out.byDevice = a.byDevice;
    for (const auto& [device, count] : b.byDevice) {
        auto [it, added] = out.byDevice.emplace(device, count);
        if (!added && countOrder(it->second) < countOrder(count)) {
            it->second = count;
        }
    }
    return out;
}

std::vector<FactRecord> mergeFacts(const std::vector<FactRecord>& a,
                                   const std::vector<FactRecord>& b) {
    return joinSorted(oneFactPerQuestion(a), oneFactPerQuestion(b), factBefore, mergeFact);
}

SavedGameRecord mergeSavedGame(const SavedGameRecord& a, const SavedGameRecord& b) {
    SavedGameRecord out = choiceOrder(a) < choiceOrder(b) ? b : a;
    // The topic never changes; of a damaged pair the greater is kept, whatever the order.
    out.subgameId = std::max(a.subgameId, b.subgameId);
    out.results.assign(std::max(a.results.size(), b.results.size()), MissionResult{});
    for (size_t i = 0; i < out.results.size(); ++i) {
        const MissionResult none;
        const MissionResult& ra = i < a.results.size() ? a.results[i] : none;
        const MissionResult& rb = i < b.results.size() ? b.results[i] : none;
        out.results[i].score = better(ra.score, rb.score);
        out.results[i].stars = better(ra.stars, rb.stars);
    }
    return out;
}

std::vector<HighScoreEntry> mergeHighScores(const std::vector<HighScoreEntry>& a,
                                            const std::vector<HighScoreEntry>& b) {
    auto join = [](const HighScoreEntry& x, const HighScoreEntry& y) {
        return entryOrder(x) < entryOrder(y) ? y : x;
    };
    return joinSorted(canonical(a, entryBefore, join), canonical(b, entryBefore, join), entryBefore,
                      join);
}

PupilRecords normalised(const PupilRecords& pupil) {
    PupilRecords out = pupil;
    out.savedGames = canonical(std::move(out.savedGames), gameBefore, mergeSavedGame);
    out.facts = oneFactPerQuestion(std::move(out.facts));
    out.highScores = mergeHighScores(out.highScores, {});
    applyTombstones(out);
    return out;
}

PupilRecords merge(const PupilRecords& a, const PupilRecords& b) {
    const PupilRecords na = normalised(a);
    const PupilRecords nb = normalised(b);
    PupilRecords out;
    out.key = a.key;
    if (std::tie(na.nameAt, na.displayName) < std::tie(nb.nameAt, nb.displayName)) {
        out.displayName = nb.displayName;
        out.nameAt = nb.nameAt;
    } else {
        out.displayName = na.displayName;
        out.nameAt = na.nameAt;
    }
    out.deletedAt = std::max(na.deletedAt, nb.deletedAt);
    out.deletedGames = na.deletedGames;
    for (const auto& [id, at] : nb.deletedGames) {
        Stamp& kept = out.deletedGames[id];
        kept = std::max(kept, at);
    }
    out.played = na.played;
    for (const auto& [device, time] : nb.played) {
        auto [it, added] = out.played.emplace(device, time);
        if (!added &&
            std::tie(it->second.at, it->second.seconds) < std::tie(time.at, time.seconds)) {
            it->second = time;
        }
    }
    out.savedGames = joinSorted(na.savedGames, nb.savedGames, gameBefore, mergeSavedGame);
    out.facts = joinSorted(na.facts, nb.facts, factBefore, mergeFact);
    out.highScores = mergeHighScores(na.highScores, nb.highScores);
    out.settings = mergeSettings(na.settings, nb.settings);
    applyTombstones(out);
    return out;
}

std::vector<PupilRecords> mergeClass(const std::vector<PupilRecords>& a,
                                     const std::vector<PupilRecords>& b) {
    auto before = [](const PupilRecords& x, const PupilRecords& y) { return x.key < y.key; };
    auto sortedNormal = [&](const std::vector<PupilRecords>& list) {
        std::vector<PupilRecords> out;
        out.reserve(list.size());
        for (const PupilRecords& pupil : list) {
            out.push_back(normalised(pupil));
        }
        return canonical(std::move(out), before, merge);
    };
    return joinSorted(sortedNormal(a), sortedNormal(b), before, merge);
}

std::vector<HighScoreEntry> topRows(std::vector<HighScoreEntry> rows, size_t perTable) {
    rows = mergeHighScores(rows, {});
    std::sort(rows.begin(), rows.end(), [](const HighScoreEntry& x, const HighScoreEntry& y) {
        return std::make_tuple(x.topic, x.mission, x.difficulty, -x.score, y.at, x.id) <
               std::make_tuple(y.topic, y.mission, y.difficulty, -y.score, x.at, y.id);
    });
    std::vector<HighScoreEntry> out;
    size_t inTable = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const bool sameTable = i > 0 && rows[i].topic == rows[i - 1].topic &&
                               rows[i].mission == rows[i - 1].mission &&
                               rows[i].difficulty == rows[i - 1].difficulty;
        inTable = sameTable ? inTable + 1 : 0;
        if (inTable < perTable) {
            out.push_back(std::move(rows[i]));
        }
    }
    return out;
}

std::vector<HighScoreEntry> mergeTables(const std::vector<HighScoreEntry>& a,
                                        const std::vector<HighScoreEntry>& b, size_t perTable) {
    return topRows(mergeHighScores(a, b), perTable);
}

Settings mergeSettings(const Settings& a, const Settings& b) {
    Settings out = a;
    for (const auto& [key, setting] : b) {
        auto [it, added] = out.emplace(key, setting);
        if (!added &&
            std::tie(it->second.at, it->second.value) < std::tie(setting.at, setting.value)) {
            it->second = setting;
        }
    }
    return out;
}

void deletePupil(PupilRecords& pupil, const Stamp& at) {
    pupil.deletedAt = std::max(pupil.deletedAt, at);
    pupil = normalised(pupil);
}

void deleteSavedGame(PupilRecords& pupil, const std::string& id, const Stamp& at) {
    Stamp& kept = pupil.deletedGames[id];
    kept = std::max(kept, at);
    pupil = normalised(pupil);
}

}  // namespace records
