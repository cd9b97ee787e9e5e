/*
 * Turns the facts counted for each player into CSV text by walking the facts model in its own
 * order and looking up names in the player and app models, then hands the finished text to a file
 * replacement.
 */
#include "model/FactsReport.h"

#include <system_error>

#include "engine/platform/ExclusiveFile.h"
#include "engine/platform/FileRecordStore.h"
#include "general/RunMembers.h"
#include "learning/Csv.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/PlayerModel.h"

namespace factsreport {

namespace {

// Facts are filed under the player's key; a key the player list does not hold is shown as it
// stands, so its facts still reach the report.
std::string displayNameOf(const std::string& key) {
    for (const PlayerListEntry& entry : PlayerModel::model().getPlayerList()) {
        if (entry.name == key) {
            return entry.displayName;
        }
    }
    return key;
}

}  // namespace

std::string csv() {
    AppModel::model().init();  // the topics' names and objectives, also without a window
    std::string out = learning::csvLine({"player", "topic", "objective", "question", "asked",
                                         "right", "last wrong value", "last seen"});
    for (const auto& [key, facts] : FactsModel::model().players()) {
        const std::string player = displayNameOf(key);
        for (const learning::Fact& fact : facts) {
            SubGame* topic = AppModel::model().getSubgameById(fact.topic);
            // An objective is looked up only within its topic, so an unknown topic leaves both as
            // their numbers.
            const Level* level = topic != nullptr ? topic->getLevelById(fact.objective) : nullptr;
            out += learning::csvLine(
                {player, topic != nullptr ? topic->name() : std::to_string(fact.topic),
                 level != nullptr ? level->title() : std::to_string(fact.objective), fact.question,
                 std::to_string(fact.asked), std::to_string(fact.right), fact.lastWrong,
                 fact.lastSeen});
        }
    }
    return out;
}

bool write(const std::filesystem::path& path, std::string& error) {
    return eng::replaceFile(path, csv(), error);
}

std::filesystem::path defaultPath() {
    // The run's records may be another kind of store; the cast then gives null and the path stays
    // empty.
    if (auto* files = dynamic_cast<eng::FileRecordStore*>(currentRun("factsreport").records)) {
        return files->folder() / "shardmine-report.csv";
    }
    return {};
}

}  // namespace factsreport
