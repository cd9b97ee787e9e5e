#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/PupilRecords.h"

// The one merge of two copies of a pupil's records. It never loses what either copy had and
// never counts anything twice:
// - saved games are kept by id; each mission takes the better score and the more stars of the
//   two, so the missions opened are those of the better copy; the later choice of objectives
//   and difficulty wins;
// - facts add up over devices, each device's counts taken from the copy that saw its later
//   answer, so the same copy merged again changes nothing;
// - high-score entries are kept by id (an id names one entry);
// - deletions are dated tombstones: a deleted saved game stays deleted, a deleted pupil keeps
//   only what was dated after the deletion.
// The merge is commutative, associative and idempotent on normalised records (merge(a, a) is
// normalised(a)), so copies can meet in any order, any number of times.
namespace records {

// Canonical order and the tombstones applied: saved games by id, facts by identity, high
// scores by id; deleted games, and what a deleted pupil had before the deletion, removed; facts
// left with nothing removed.
PupilRecords normalised(const PupilRecords& pupil);

// Both copies of one pupil (the same key; when the keys differ, a's key is kept).
PupilRecords merge(const PupilRecords& a, const PupilRecords& b);

// Two copies of several pupils (a device's store, a class), merged pupil by pupil; the result is
// ordered by key.
std::vector<PupilRecords> mergeClass(const std::vector<PupilRecords>& a,
                                     const std::vector<PupilRecords>& b);

// The pieces, for copies of one kind of record. Facts are one per question of a topic,
// whichever objective asked it (the objective is the one that asked it last); a copy written
// before that may hold a question under several objectives, counted apart, and those add up.
FactRecord mergeFact(const FactRecord& a, const FactRecord& b);
std::vector<FactRecord> mergeFacts(const std::vector<FactRecord>& a,
                                   const std::vector<FactRecord>& b);
// Two counts of one device that are not copies of each other (one question under two
// objectives): the answers add up (stopping at the largest count), the later date and the days
// of misses join.
void joinCount(DeviceCount& into, const DeviceCount& other);
std::vector<std::string> joinedDays(const std::vector<std::string>& a,
                                    const std::vector<std::string>& b);
SavedGameRecord mergeSavedGame(const SavedGameRecord& a, const SavedGameRecord& b);
std::vector<HighScoreEntry> mergeHighScores(const std::vector<HighScoreEntry>& a,
                                            const std::vector<HighScoreEntry>& b);

// A device's high-score tables (every player's rows): the best perTable rows of each topic,
// mission and difficulty, highest score first, of equal scores the later first. Merging two
// copies of the tables keeps the best rows of both, each row once.
std::vector<HighScoreEntry> topRows(std::vector<HighScoreEntry> rows, size_t perTable = 10);
std::vector<HighScoreEntry> mergeTables(const std::vector<HighScoreEntry>& a,
                                        const std::vector<HighScoreEntry>& b, size_t perTable = 10);

// A device's settings: per setting the later change wins (of equal dates, the greater text).
Settings mergeSettings(const Settings& a, const Settings& b);

// Marks the pupil deleted at the date: what it held up to then goes, the tombstone stays.
void deletePupil(PupilRecords& pupil, const Stamp& at);
// Marks one saved game deleted at the date.
void deleteSavedGame(PupilRecords& pupil, const std::string& id, const Stamp& at);

}  // namespace records
