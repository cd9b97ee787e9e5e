/*
 * Keeps the settings as two JSON records: the values, and the time at which each play help was
 * last changed. Those times travel with the play helps through playHelps() and adoptPlayHelps(),
 * so that settings from elsewhere can be merged with the ones here. load() replaces both records
 * in memory and has to run before stored values can be seen. isOptedIn() and isOn() ask the
 * classroom first, then the stored value, then a default.
 */
#include "model/UserSettingsModel.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "model/ClassroomModel.h"
#include "model/FactsModel.h"
#include "records/ProgressFile.h"

UserSettingsModel& UserSettingsModel::model() {
    return *currentRun("UserSettingsModel::model()").userSettings;
}

void UserSettingsModel::load() {
    // Stays an empty object when the record is absent or refused, so the settings then start from
    // their defaults.
    Value data = Value::object();
    storedrecord::open(RECORD, [&](const Value& read) {
        if (read.is_object()) {
            data = read;
        }
        return read.is_object();
    });
    _data = std::move(data);
    Value changed = Value::object();
    storedrecord::open(CHANGED_RECORD, [&](const Value& read) {
        if (read.is_object()) {
            changed = read;
        }
        return read.is_object();
    });
    _changed = std::move(changed);
}

bool UserSettingsModel::isPlayHelp(const std::string& key) {
    for (const char* help :
         {READ_ALOUD, READ_EACH_QUESTION, CALM_MODE, LESS_MOTION, SWITCH_MODE, SCAN_SECONDS}) {
        if (key == help) {
            return true;
        }
    }
    return false;
}

// Expects a key that isPlayHelp() accepts; for other keys a boolean would pass. A switch mode may
// have up to 8 bytes, and scan seconds run from 0.2 to 20 inclusive.
bool UserSettingsModel::possiblePlayHelp(const std::string& key, const Value& value) {
    if (key == SWITCH_MODE) {
        return value.is_string() && value.get<std::string>().size() <= 8;
    }
    if (key == SCAN_SECONDS) {
        return value.is_number() && value.get<double>() >= 0.2 && value.get<double>() <= 20;
    }
    return value.is_boolean();
}

records::Settings UserSettingsModel::playHelps() const {
    records::Settings out;
    for (auto it = _data.begin(); it != _data.end(); ++it) {
        if (!isPlayHelp(it.key()) || !possiblePlayHelp(it.key(), it.value())) {
            continue;
        }
        std::string at;
        // A missing or malformed time leaves the stamp empty, and the value is still handed out.
        if (auto c = _changed.find(it.key());
            c != _changed.end() && c->is_string() && records::isStamp(c->get<std::string>())) {
            at = c->get<std::string>();
        }
        // The value travels as JSON text, so true becomes "true"; adoptPlayHelps() parses it back.
        out[it.key()] = records::Setting{it.value().dump(), at};
    }
    return out;
}

// Takes the merged settings as decided: times are not compared here, and a play help absent from
// merged keeps its value. Unknown keys and impossible values are skipped one by one, without
// giving up the rest.
bool UserSettingsModel::adoptPlayHelps(const records::Settings& merged) {
    const records::Settings here = playHelps();
    bool changedAny = false;
    for (const auto& [key, setting] : merged) {
        if (!isPlayHelp(key)) {
            continue;
        }
        const Value value = Value::parse(setting.value, nullptr, false);
        if (value.is_discarded() || !possiblePlayHelp(key, value)) {
            continue;
        }
        auto mine = here.find(key);
        // An equal setting is passed over, so adopting the same set twice writes and announces
        // nothing the second time.
        if (mine != here.end() && mine->second == setting) {
            continue;
        }
        _data[key] = value;
        _changed[key] = setting.at;
        changedAny = true;
    }
    if (changedAny) {
        storedrecord::write(RECORD, _data);
        storedrecord::write(CHANGED_RECORD, _changed);
        changed("settings");
    }
    return changedAny;
}

void UserSettingsModel::storeChanged(const std::string& key, const std::string& at) {
    _changed[key] = at;
    storedrecord::write(CHANGED_RECORD, _changed);
}

void UserSettingsModel::setSetting(const std::string& key, const Value& value) {
    // Compared before the value is overwritten. Choosing the same value again keeps the old time,
    // so it does not pass for a newer change; a first choice counts even if it equals the default.
    const bool changes = !_data.contains(key) || _data[key] != value;
    _data[key] = value;
    storedrecord::write(RECORD, _data);
    if (changes && isPlayHelp(key)) {
        storeChanged(key, FactsModel::utcNow());
    }
    changed("settings");
}

UserSettingsModel::Value UserSettingsModel::getSetting(const std::string& key,
                                                       const Value& defaultValue) const {
    auto it = _data.find(key);
    // A stored null counts as not set.
    if (it != _data.end() && !it->is_null()) {
        return *it;
    }
    // Sound effects and music are on until set otherwise, whatever default the caller passes.
    if (key == SFX_ACTIVE || key == MUSIC_ACTIVE) {
        return true;
    }
    return defaultValue;
}

bool UserSettingsModel::lessMotion() const {
    // The null default separates "not chosen" from a stored false: a player's false wins over the
    // host's preference for reduced motion.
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
    // A stored value that is not a boolean counts as off here, but as on in isOn().
    return value.is_boolean() && value.get<bool>();
}

std::optional<bool> UserSettingsModel::fixedByClassroom(const std::string& key) {
    const RunMembers* run = currentRunIfAny();
    // Without a run or a classroom nothing is fixed, and the callers go on to the stored setting.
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
