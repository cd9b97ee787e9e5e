#include "model/DeviceProgressDocuments.h"

#include "model/PlayerModel.h"
#include "model/ProgressTransfer.h"

std::vector<std::string> DeviceProgressDocuments::pupils() const {
    std::vector<std::string> keys;
    for (const PlayerListEntry& player : PlayerModel::model().getPlayerList()) {
        keys.push_back(player.name);
    }
    return keys;
}

nlohmann::json DeviceProgressDocuments::document(const std::string& pupil) const {
    std::optional<std::string> text = progresstransfer::progressText(pupil);
    if (!text) {
        return nlohmann::json::object();
    }
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    return doc.is_object() ? doc : nlohmann::json::object();
}

bool DeviceProgressDocuments::mergeIn(const std::string& pupil, const nlohmann::json& server) {
    // A copy of another pupil is refused before anything is merged.
    const nlohmann::json* key = nullptr;
    if (auto it = server.find("pupil"); it != server.end() && it->is_object()) {
        if (auto k = it->find("key"); k != it->end() && k->is_string()) {
            key = &*k;
        }
    }
    if (key == nullptr || key->get<std::string>() != pupil) {
        return false;
    }
    // The server's copy goes through the same checks as a progress file from a USB stick.
    progresstransfer::Loaded loaded = progresstransfer::loadProgressText(server.dump());
    return loaded.ok && loaded.player == pupil;
}
