/*
 * Reads an objective's JSON properties leniently: a missing key or an unsuitable type gives a
 * fallback, 0 or false instead of an error. The lookups go through find, whose pointer refers into
 * the stored JSON and so lasts only as long as this object.
 */
#include "subgameslogic/LevelData.h"

#include <utility>

LevelData::LevelData(nlohmann::json json) : _json(std::move(json)) {
    // Anything but an object is replaced by an empty one, so every later lookup simply finds
    // nothing.
    if (!_json.is_object()) {
        _json = nlohmann::json::object();
    }
}

const nlohmann::json* LevelData::find(const std::string& key) const {
    auto it = _json.find(key);
    return it == _json.end() ? nullptr : &*it;
}

bool LevelData::has(const std::string& key) const {
    const nlohmann::json* value = find(key);
    // A key set to null counts as absent, as it does in size.
    return value != nullptr && !value->is_null();
}

double LevelData::number(const std::string& key, double fallback) const {
    return entry(key, 0, fallback);
}

double LevelData::entry(const std::string& key, std::size_t index, double fallback) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        return fallback;
    }
    if (value->is_array()) {
        // Inside a list only numbers count; a boolean there gives the fallback, while a single
        // boolean reads as 1 or 0.
        if (index >= value->size() || !(*value)[index].is_number()) {
            return fallback;
        }
        return (*value)[index].get<double>();
    }
    if (index == 0 && value->is_number()) {
        return value->get<double>();
    }
    if (index == 0 && value->is_boolean()) {
        return value->get<bool>() ? 1.0 : 0.0;
    }
    return fallback;
}

std::size_t LevelData::size(const std::string& key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr || value->is_null()) {
        return 0;
    }
    return value->is_array() ? value->size() : 1;
}

bool LevelData::flag(const std::string& key) const {
    const nlohmann::json* value = find(key);
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    // A list is never a true flag, even when its first entry is non-zero and number would return
    // it.
    return value->is_number() && value->get<double>() != 0.0;
}
