#include "model/UserSettingsModel.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "model/ClassroomModel.h"

UserSettingsModel& UserSettingsModel::model() {
    return *currentRun("UserSettingsModel::model()").userSettings;
}

void UserSettingsModel::load() {
    Value data = Value::object();
    storedrecord::open(RECORD, [&](const Value& read) {
        if (read.is_object()) {
            data = read;
        }
        return read.is_object();
    });
    _data = std::move(data);
}

void UserSettingsModel::setSetting(const std::string& key, const Value& value) {
    _data[key] = value;
    storedrecord::write(RECORD, _data);
    changed("settings");
}

UserSettingsModel::Value UserSettingsModel::getSetting(const std::string& key,
                                                       const Value& defaultValue) const {
    auto it = _data.find(key);
    if (it != _data.end() && !it->is_null()) {
        return *it;
    }
    if (key == SFX_ACTIVE || key == MUSIC_ACTIVE) {
        return true;
    }
    return defaultValue;
}

bool UserSettingsModel::lessMotion() const {
    const Value value = getSetting(LESS_MOTION, nullptr);
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    const eng::Host* host = currentHostIfAny();
    return host != nullptr && host->prefersReducedMotion();
}

bool UserSettingsModel::isOptedIn(const std::string& key) const {
    // A set may read aloud for the whole class.
    if (const std::optional<bool> fixed = fixedByClassroom(key)) {
        return *fixed;
    }
    Value value = getSetting(key, false);
    return value.is_boolean() && value.get<bool>();
}

std::optional<bool> UserSettingsModel::fixedByClassroom(const std::string& key) {
    const RunMembers* run = currentRunIfAny();
    return run != nullptr && run->classroom != nullptr ? run->classroom->fixedSetting(key)
                                                       : std::nullopt;
}

bool UserSettingsModel::isOn(const std::string& key) const {
    // A set or the machine's defaults may fix a switch (worked lines off for a test week).
    if (const std::optional<bool> fixed = fixedByClassroom(key)) {
        return *fixed;
    }
    Value value = getSetting(key, true);
    return value.is_boolean() ? value.get<bool>() : true;
}
