#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/PupilRecords.h"
#include "subgameslogic/ValueData.h"

class SubGame;

namespace learning {

// One fact a pupil was asked: a question of a topic's objective, how it went, and its Leitner
// box (1 is asked most often in practice; a right answer moves it up to MAX_BOX, a wrong one
// back to 1).
struct Fact {
    static constexpr int32_t MAX_BOX = 5;

    int32_t topic = 0;
    int32_t objective = 0;
    std::string question;  // the question's text, as shown
    // The question record's numbers v1..v7 and endValue, so the fact can be asked again.
    std::array<double, 8> numbers{};
    int64_t asked = 0;
    int64_t right = 0;
    std::string lastWrong;  // the value hit at the last miss ("" for a rock, or never missed)
    std::string lastSeen;   // UTC, "2026-12-24T16:20:05Z"
    int32_t box = 1;
    // Where copies of the records from other devices were merged in: those devices' counts,
    // which asked and right include. This device's own are the rest.
    std::map<std::string, records::DeviceCount> elsewhere;
    std::string localAt;                // this device's latest answer ("": lastSeen)
    std::vector<std::string> missedOn;  // this device's latest days with a miss, oldest first

    int64_t missed() const { return asked - right; }
    // One fact per question of a topic, whichever objective asked it (objective is the one
    // that asked it last).
    bool sameFact(int32_t topicId, const std::string& text) const {
        return topic == topicId && question == text;
    }
    // Takes in the counts of a copy of the same fact (two objectives, before one fact per
    // question): the answers add up, the later one's last values and box stay.
    void absorb(const Fact& other);
    // Counts one answer at the given time.
    void count(bool wasRight, const std::string& valueHit, const std::string& now);
    // The question record again (display and numbers).
    ValueData questionRecord() const;
    static std::array<double, 8> numbersOf(const ValueData& question);
};

// How sure a pupil is of a fact, as the review grid shows it (by colour and by mark).
enum class Sureness { NotAsked, Missing, GettingThere, Sure };

// Missing: the last answer was wrong; Sure: right at least twice in a row; else GettingThere.
Sureness surenessOf(const Fact& fact);
// Of several facts of one times-table cell: the least sure (a cell is sure only when all are).
Sureness combine(Sureness a, Sureness b);
// The mark drawn in a grid cell for each level, so the grid reads without colour.
const char* markOf(Sureness sureness);
// The words of the legend.
const char* wordsOf(Sureness sureness);

// The times-table pair (both 1 to 12, smaller first) of a multiplication or division fact:
// "7 x 8 = ?", "56 ÷ 7 = ?", "double 7 = ?", "Half of 14 = ?", "4²"; none for the others.
std::optional<std::pair<int32_t, int32_t>> timesTablePair(const Fact& fact);

// The facts most often missed first (ties: the most recent first), only those missed at all,
// at most limit of them.
std::vector<const Fact*> mostMissed(const std::vector<const Fact*>& facts, size_t limit);

// Right at least KNOWN_RIGHT times and missed at most once for every three right: the pupil
// has a way for the fact, and its worked line shows the key step only (a full explanation can
// get in the way of a strategy a pupil already has). The counts, not the box, decide, since the
// miss that shows the line has just put the box back to 1.
inline constexpr int64_t KNOWN_RIGHT = 3;
bool knowsWell(const Fact& fact);

// The worked line of the fact, with its last wrong value where the topic uses it, and only its
// key step for a fact the pupil knows well. table: the times table the fact's objective
// practises (practisedTable), or 0.
std::string workedLineOf(const Fact& fact, int32_t table = 0);

// The times table an objective of the topic practises (its "table"), 0 for none.
int32_t practisedTable(SubGame* topic, int32_t objective);

}  // namespace learning
