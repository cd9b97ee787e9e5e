/*
 * Carries one player's progress between devices as text. Saving gathers the player's share from
 * the player, facts, high-score and settings models into one record and writes it out; loading
 * parses such a text, merges it with what this device holds for the same key, and hands the result
 * back to the same models. An unreadable text or empty name ends the load before any model is
 * changed.
 */
#include "model/ProgressTransfer.h"

#include <cctype>

#include "engine/text/Nfc.h"
#include "model/DeviceIdentity.h"
#include "model/FactsModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"
#include "records/RecordMerge.h"

namespace progresstransfer {

namespace {

// PlayerModel decides whether the player exists and supplies the base record; the other models
// then add their parts to it.
std::optional<records::PupilRecords> recordsOfPlayer(const std::string& player) {
    std::optional<records::PupilRecords> pupil = PlayerModel::model().recordsOf(player);
    if (!pupil) {
        return std::nullopt;
    }
    FactsModel::model().recordsOf(player, *pupil);
    pupil->highScores = HighScoresModel::model().rowsOf(player);
    // The device's play-help switches go with whoever saves their progress here.
    pupil->settings = UserSettingsModel::model().playHelps();
    return pupil;
}

}  // namespace

std::optional<std::string> progressText(const std::string& player) {
    std::optional<records::PupilRecords> pupil = recordsOfPlayer(player);
    if (!pupil) {
        return std::nullopt;
    }
    // Counts not yet written are part of what the pupil takes along.
    FactsModel::model().flush();
    records::ProgressFile file;
    file.savedAt = FactsModel::utcNow();
    file.device = deviceidentity::id();
    file.pupil = std::move(*pupil);
    return records::writeProgress(file);
}

std::string suggestedFileName(const std::string& player) {
    std::string name;
    for (unsigned char c : player) {
        // Letters of any script stay (bytes of UTF-8 above 127); marks that mean something to a
        // file system do not.
        if (std::isalnum(c) || c >= 0x80 || c == '-') {
            name.push_back(static_cast<char>(c));
        } else if (!name.empty() && name.back() != '_') {
            name.push_back('_');
        }
    }
    if (name.empty()) {
        name = "pupil";
    }
    return name + ".shardmine-progress.json";
}

Loaded loadProgressText(const std::string& text) {
    Loaded loaded;
    const records::ProgressRead read = records::readProgress(text);
    if (!read.file) {
        loaded.error = read.error;
        return loaded;
    }
    records::PupilRecords incoming = read.file->pupil;
    incoming.key = eng::toNfc(incoming.key);
    // The key is worked out again from the file's key, so it follows the same rules as a name
    // typed here.
    const std::string key = PlayerModel::playerKey(incoming.key);
    if (key.empty()) {
        loaded.error = "This progress file is damaged (the pupil has no name).";
        return loaded;
    }
    incoming.key = key;
    // The rows must carry the same key as the player, or they would belong to another name.
    for (records::HighScoreEntry& entry : incoming.highScores) {
        entry.playerName = key;
    }
    records::PupilRecords here;
    if (std::optional<records::PupilRecords> mine = recordsOfPlayer(key)) {
        here = std::move(*mine);
    } else {
        // For a new player this side holds only the key, so this device's play-help switches do
        // not enter the merge.
        here.key = key;
    }
    const records::PupilRecords merged = records::merge(here, incoming);
    loaded.ok = true;
    loaded.player = key;
    loaded.displayName = merged.displayName.empty() ? key : merged.displayName;
    // Each model takes its part and writes only when it changed.
    const bool games = PlayerModel::model().adoptRecords(merged);
    const bool facts = FactsModel::model().adoptRecords(merged);
    const bool scores = HighScoresModel::model().adoptRows(merged.highScores);
    const bool settings = UserSettingsModel::model().adoptPlayHelps(merged.settings);
    loaded.changed = games || facts || scores || settings;
    return loaded;
}

}  // namespace progresstransfer
