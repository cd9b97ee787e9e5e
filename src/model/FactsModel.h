#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "learning/Fact.h"
#include "model/StoredRecord.h"
#include "mvc/BaseModel.h"
#include "subgameslogic/ValueData.h"

// What each player was asked and how it went, fact by fact, in the record "learning_facts"
// beside the game's own records (the same atomic writes; a damaged record is kept aside and
// the game starts with none). Answers are counted in memory and written when a mission ends or
// the program goes to the background (flush), so play never waits on the disk. The record is
// capped: MAX_FACTS_PER_PLAYER per player and MAX_FACTS in all, the facts never missed and
// longest unseen going first. Announces "facts" after each write.
class FactsModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "learning_facts";
    static constexpr size_t MAX_FACTS_PER_PLAYER = 400;
    static constexpr size_t MAX_FACTS = 8000;
    // Longer question texts or values are cut (no question of the game comes near it).
    static constexpr size_t MAX_TEXT = 200;

    using Clock = std::function<std::string()>;
    using Facts = std::vector<learning::Fact>;

    static FactsModel& model();

    // (Re)opens the record from the current store: start-up, and a restart in tests.
    void load();

    // Counts an answer of the player to the question (objective 0 when unknown); valueHit is
    // the value of a wrong hit, or null.
    void count(const std::string& player, int32_t topic, int32_t objective,
               const ValueData& question, bool right, const ValueData* valueHit);
    // Writes the record when something was counted since the last write.
    void flush();
    // Forgets the player's answers and time played on this device, and writes the record.
    void deletePlayer(const std::string& player);
    bool dirty() const { return _dirty; }

    // The player's fact for a question of the topic, or null.
    const learning::Fact* findFact(const std::string& player, int32_t topic,
                                   const std::string& question) const;
    // The player's facts, all topics or one (0 for all); none for an unknown player; one per
    // question, whichever objective asked it.
    std::vector<const learning::Fact*> factsOf(const std::string& player, int32_t topic = 0) const;
    // Every player with facts, in the record's order.
    const std::vector<std::pair<std::string, Facts>>& players() const { return _players; }
    // How many facts of each player the cap over all players has dropped so far (kept in the
    // record, so the teacher's report can say so); players with none are absent.
    const std::map<std::string, int64_t>& droppedForRoom() const { return _droppedForRoom; }

    // Time played, counted when a mission ends (not while counting is switched off).
    void addPlayed(const std::string& player, int64_t seconds);
    // This device's seconds and those of other devices merged in.
    int64_t playedSeconds(const std::string& player) const;

    // The player's facts and time played as the records' merge sees them (this device's counts
    // under its id, made when there is none yet).
    void recordsOf(const std::string& player, records::PupilRecords& into);
    // Takes the facts and time played of a merged copy for its player; writes the record when
    // anything changed and says whether it did.
    bool adoptRecords(const records::PupilRecords& merged);

    // The time written as "last seen"; UTC from the system clock unless set (tests).
    void setClock(Clock clock) { _clock = std::move(clock); }
    static std::string utcNow();
    // The same into out, reusing its storage.
    static void writeUtcNow(std::string& out);

    struct Played {
        int64_t seconds = 0;
        std::string at;
        std::map<std::string, records::PlayedTime> elsewhere;
        bool operator==(const Played&) const = default;
    };
    // What a record holds, as read.
    struct Contents {
        std::vector<std::pair<std::string, Facts>> players;
        std::map<std::string, Played> played;
        std::map<std::string, int64_t> droppedForRoom;
    };

  private:
    friend class ModelRun;  // makes the one of each run
    FactsModel() = default;
    static std::optional<Contents> readContents(const storedrecord::Json& read,
                                                const std::string& deviceId);
    // Facts and time played as the records' merge sees them, this device's counts under its id
    // (every one of them, or only those with answers where other devices have counts too).
    void toRecords(const std::vector<const learning::Fact*>& facts, const Played* played,
                   bool everyLocalCount, records::PupilRecords& into) const;
    // adoptRecords without the write: whether anything changed.
    bool adopt(const records::PupilRecords& merged);
    // Another copy of the game wrote the record meanwhile (a folder that cannot be locked): its
    // players, facts and times merged into this copy's; the record to write.
    std::optional<storedrecord::Json> mergeStored(const storedrecord::Json* base,
                                                  const storedrecord::Json& theirs);
    Facts* playerFacts(const std::string& player, bool create);
    void trim(Facts& facts, size_t cap);
    void trimAll();
    storedrecord::Json toJson() const;

    std::vector<std::pair<std::string, Facts>> _players;
    std::map<std::string, Played> _played;  // by player
    // Facts dropped by the cap over all players (not the player's own), by player.
    std::map<std::string, int64_t> _droppedForRoom;
    std::string _deviceId;  // "" until this device needed one
    Clock _clock;
    std::string _now;  // the time of the latest count
    bool _dirty = false;
};
