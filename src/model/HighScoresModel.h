#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mvc/BaseModel.h"
#include "records/PupilRecords.h"

struct HighScoreRow {
    std::string playerName;  // the player's key
    std::string playerDisplayName;
    std::vector<int32_t> levels;
    double score = 0;
    // Played in calm mode (no time limit): shown marked, stored only when true.
    bool calm = false;

    bool operator==(const HighScoreRow&) const = default;
};

// The ten best scores of the device for every topic, mission and difficulty, across players,
// stored in the record "high_scores" and written after every entry. Announces nothing.
class HighScoresModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "high_scores";
    static constexpr size_t MAX_ROWS = 10;

    static HighScoresModel& model();

    // (Re)opens the record from the current store: start-up, and a restart in tests.
    void load();

    // The rows of one table, best first; the table is created (empty) when missing.
    std::vector<HighScoreRow> getSubGameScores(int32_t topicId, int32_t mission,
                                               int32_t difficulty);
    void addScore(const std::string& playerName, const std::string& displayName, int32_t topicId,
                  int32_t mission, int32_t difficulty, const std::vector<int32_t>& levels,
                  double score, bool calm = false);

    // The player's rows of every table as the records' merge sees them. A row's id is made of
    // its table and content and its place among equal rows, so the same row on two devices is
    // one entry.
    std::vector<records::HighScoreEntry> rowsOf(const std::string& player);
    // Enters the rows of a merged copy that the tables do not hold yet, each where its score
    // ranks; writes the record when anything changed and says whether it did.
    bool adoptRows(const std::vector<records::HighScoreEntry>& rows);
    // Takes the player's rows out of every table (the others move up); writes when any went.
    void deletePlayer(const std::string& player);

    // Tables by member name ("dif_2"), in the record's order; absent missions hold none.
    using MissionTables = std::vector<std::pair<std::string, std::vector<HighScoreRow>>>;
    struct TopicTables {
        std::string member;  // "sg_7"
        std::vector<std::optional<MissionTables>> missions;
    };

  private:
    friend class ModelRun;  // makes the one of each run
    HighScoresModel() = default;
    std::vector<HighScoreRow>* table(int32_t topicId, int32_t mission, int32_t difficulty);
    void save();
    // Another copy's tables joined to these (each row once, the best MAX_ROWS of a table).
    void mergeTables(const std::vector<TopicTables>& theirs);
    static void mergeRows(std::vector<HighScoreRow>& mine, const std::vector<HighScoreRow>& theirs);

    std::vector<TopicTables> _topics;
};
