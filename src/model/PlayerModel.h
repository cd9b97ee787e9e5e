#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mvc/BaseModel.h"
#include "records/PupilRecords.h"

// One saved game: a topic with its chosen objectives, difficulty and best result per mission.
// Mission positions that were never won hold no value (a later mission can be won first when
// a missions file opens every mission at once).
struct SavedGame {
    int32_t subgameId = 0;
    std::optional<std::vector<int32_t>> levels;  // none until chosen
    std::vector<std::optional<int64_t>> scores;
    std::vector<std::optional<int32_t>> stars;
    std::optional<int32_t> difficulty;  // none until chosen
    // The game's identity where copies of the player's records meet (records::merge). Empty
    // until a game of the player is deleted or merged: the id is then its place among the
    // player's games of its topic, "t7-0", and from then on written with the game.
    std::string id;
    std::string createdAt;
};

struct PlayerEntry {
    std::string displayName;
    std::vector<SavedGame> subGames;
    // Saved games deleted (id -> when), so that a copy merged in later does not bring them back.
    std::map<std::string, std::string> deletedGames;
};

struct PlayerListEntry {
    std::string name;  // the player's key
    std::string displayName;
};

// The players of the device with their saved games, stored in the record "game_progress" and
// written after every change. Announces "user", "error" and "subgame".
class PlayerModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "game_progress";

    static PlayerModel& model();

    // (Re)opens the record from the current store and forgets the current player: start-up,
    // and a restart in tests.
    void load();

    // The key of a typed name: white space cut from both ends, then every space turned to "_".
    static std::string playerKey(const std::string& name);

    bool hasUsers() const { return !_players.empty(); }
    std::vector<PlayerListEntry> getPlayerList() const;
    bool newUserData(const std::string& name);
    bool loadUserData(const std::string& name);
    const std::string& errorMessage() const { return _errorMessage; }
    const std::string& userName() const { return _userName; }
    std::string displayName() const;

    bool hasSubGames() const;
    const std::vector<SavedGame>& getSubgames() const;
    int32_t addSubGame(int32_t topicId);
    void deleteSubgame(int32_t index);
    // Removes the player and their saved games from the device (the teacher's "Delete a
    // player"); the other players are untouched. False when there is no such player.
    bool deletePlayer(const std::string& key);
    void setSubgame(int32_t index);
    int32_t currentSubGame() const { return _currentSubGame; }
    int32_t subGameTypeId() const;

    void setLevels(const std::vector<int32_t>& ids);
    std::optional<std::vector<int32_t>> getLevels() const;
    // The same read in place: null when there is no saved game or none are chosen.
    const std::vector<int32_t>* currentLevels() const;
    bool hasLevels() const;
    void setDifficulty(int32_t value);
    int32_t getDifficutly() const;

    bool setGameProgress(int32_t mission, int64_t score, int32_t stars);
    int32_t getGameProgress() const;
    int64_t getMissionScore(int32_t mission) const;
    int32_t getMissionStars(int32_t mission) const;
    int32_t getPlayerStars() const;

    // The player's saved games and name as the records' merge sees them; none for an unknown
    // key.
    std::optional<records::PupilRecords> recordsOf(const std::string& key) const;
    // Takes the saved games and name of a merged copy (records::merge of recordsOf and another
    // copy) for its player, creating the player when new; writes the record when anything
    // changed and says whether it did. The current saved game stays current.
    bool adoptRecords(const records::PupilRecords& merged);
    // The id a saved game has where copies meet (its own, or its place among the games of its
    // topic).
    static std::string gameIdOf(const PlayerEntry& player, size_t index);

    int32_t lastMissionPlayed() const { return _lastMissionPlayed; }
    void setLastMissionPlayed(int32_t mission) { _lastMissionPlayed = mission; }

  private:
    friend class ModelRun;  // makes the one of each run
    PlayerModel() = default;

    PlayerEntry* findPlayer(const std::string& key);
    const PlayerEntry* findPlayer(const std::string& key) const;
    PlayerEntry* currentPlayer() { return findPlayer(_userName); }
    const PlayerEntry* currentPlayer() const { return findPlayer(_userName); }
    SavedGame* currentGame();
    const SavedGame* currentGame() const;
    void fail(const std::string& message);
    void save();
    // adoptRecords without the write: whether anything changed.
    bool adopt(const records::PupilRecords& merged);

    std::string _userName;
    std::vector<std::pair<std::string, PlayerEntry>> _players;  // in the record's order
    std::string _errorMessage;
    int32_t _currentSubGame = 0;
    int32_t _lastMissionPlayed = 0;
};
