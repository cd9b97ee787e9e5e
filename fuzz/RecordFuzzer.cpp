// The stored records as read at start-up: the bytes are the text of "game_progress",
// "high_scores" and "userSettings" alike. Each model must either take its record or set it
// aside untouched; what it takes must write back, read again to the same state, and write
// again to the same text.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/MemoryRecordStore.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "model/AppModel.h"
#include "model/HighScoresModel.h"
#include "model/ModelRun.h"
#include "model/PlayerModel.h"
#include "model/StoredRecord.h"
#include "model/UserSettingsModel.h"

namespace {

using storedrecord::Json;

template <typename T>
void appendList(std::string& out, const std::vector<std::optional<T>>& list) {
    out += '[';
    for (const auto& entry : list) {
        out += entry ? std::to_string(*entry) : "-";
        out += ',';
    }
    out += ']';
}

void appendIds(std::string& out, const std::vector<int32_t>& ids) {
    out += '[';
    for (int32_t id : ids) {
        out += std::to_string(id) + ",";
    }
    out += ']';
}

// Walks every player and saved game through the calls the screens make, and describes what it
// saw.
std::string usePlayers() {
    PlayerModel& players = PlayerModel::model();
    std::string seen;
    for (const PlayerListEntry& entry : players.getPlayerList()) {
        seen += entry.name + "|" + entry.displayName + "|";
        if (!players.loadUserData(entry.name)) {
            seen += "not loaded\n";
            continue;
        }
        const auto& games = players.getSubgames();
        for (size_t i = 0; i < games.size(); ++i) {
            const SavedGame& game = games[i];
            players.setSubgame(static_cast<int32_t>(i));
            seen += std::to_string(players.subGameTypeId()) + ":" +
                    std::to_string(players.getDifficutly()) + ":" +
                    std::to_string(players.getGameProgress()) + ":" +
                    std::to_string(players.getPlayerStars()) + ":" +
                    (players.hasLevels() ? "L" : "-");
            if (game.levels) {
                appendIds(seen, *game.levels);
            }
            appendList(seen, game.scores);
            appendList(seen, game.stars);
            for (int32_t m = -1; m <= static_cast<int32_t>(game.scores.size()) && m < 64; ++m) {
                seen += std::to_string(players.getMissionScore(m)) + "/" +
                        std::to_string(players.getMissionStars(m)) + ",";
            }
        }
        seen += "\n";
    }
    return seen;
}

std::string useHighScores(const std::string& text) {
    // The tables the dialog would show for the topics and missions the record names.
    Json data = Json::parse(text, nullptr, false);
    std::string seen;
    if (!data.is_object()) {
        return seen;
    }
    HighScoresModel& scores = HighScoresModel::model();
    for (auto topic = data.begin(); topic != data.end(); ++topic) {
        const std::string& member = topic.key();
        if (member.rfind("sg_", 0) != 0 || member.size() > 6 || !topic.value().is_array()) {
            continue;
        }
        int32_t id = std::atoi(member.c_str() + 3);
        // The dialog asks for the game's own topics only: a table looked up is created, and one
        // of no topic would be dropped again when the record is next read.
        if (!AppModel::objectiveIdsOf(id)) {
            continue;
        }
        for (int32_t mission = 0;
             mission < static_cast<int32_t>(topic.value().size()) && mission < 16; ++mission) {
            for (int32_t dif = 1; dif <= 3; ++dif) {
                for (const HighScoreRow& row : scores.getSubGameScores(id, mission, dif)) {
                    seen += row.playerName + "|" + row.playerDisplayName + "|" +
                            std::to_string(row.score);
                    appendIds(seen, row.levels);
                }
            }
        }
    }
    return seen;
}

std::string useSettings() {
    UserSettingsModel& settings = UserSettingsModel::model();
    return std::string(settings.isOn(UserSettingsModel::SFX_ACTIVE) ? "1" : "0") +
           (settings.isOn(UserSettingsModel::MUSIC_ACTIVE) ? "1" : "0") +
           storedrecord::toText(settings.getSetting("sfxActive")) +
           storedrecord::toText(settings.getSetting("musicActive"));
}

// A write that changes nothing: each model writes its whole record.
void writePlayers() {
    PlayerModel::model().setGameProgress(-1, 0, 0);
}
void writeHighScores() {
    HighScoresModel::model().addScore("", "", 0, -1, 0, {}, 0);
}
void writeSettings() {
    // The switch flips twice, so the record ends as it was (a missing switch gets its default).
    UserSettingsModel& settings = UserSettingsModel::model();
    bool on = settings.isOn(UserSettingsModel::SFX_ACTIVE);
    settings.setSetting(UserSettingsModel::SFX_ACTIVE, !on);
    settings.setSetting(UserSettingsModel::SFX_ACTIVE, on);
}

struct RecordUse {
    const char* name;
    std::function<void()> load;
    std::function<std::string()> use;
    std::function<void()> write;
};

void check(const RecordUse& record, const std::string& text) {
    eng::MemoryRecordStore store;
    ModelRun run(store);  // a fresh run's models, on an empty store
    store.save(record.name, text);

    record.load();
    const bool setAside = !store.setAsideRecords().empty();
    if (setAside) {
        // Kept for a human, byte for byte, and nothing left under the name.
        FUZZ_CHECK(store.setAsideRecords().size() == 1);
        FUZZ_CHECK(store.setAsideRecords()[0].first == record.name);
        FUZZ_CHECK(store.setAsideRecords()[0].second == text);
        FUZZ_CHECK(!store.load(record.name));
    }
    record.use();

    record.write();
    std::optional<std::string> written = store.load(record.name);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(!Json::parse(*written, nullptr, false).is_discarded());
    const std::string seen = record.use();

    // What was written is read back to the same state and writes the same text again.
    record.load();
    FUZZ_CHECK(store.setAsideRecords().size() == (setAside ? 1u : 0u));
    FUZZ_CHECK(record.use() == seen);
    record.write();
    FUZZ_CHECK(store.load(record.name) == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const RecordUse records[] = {
        {PlayerModel::RECORD, [] { PlayerModel::model().load(); }, usePlayers, writePlayers},
        {HighScoresModel::RECORD, [] { HighScoresModel::model().load(); },
         [&text] { return useHighScores(text); }, writeHighScores},
        {UserSettingsModel::RECORD, [] { UserSettingsModel::model().load(); }, useSettings,
         writeSettings},
    };
    for (const RecordUse& record : records) {
        check(record, text);
    }
    return 0;
}
