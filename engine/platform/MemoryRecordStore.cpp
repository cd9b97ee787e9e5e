/*
 * Holds live records in a map and set-aside ones in a separate list, which keeps repeated names as
 * separate entries.
 */
#include "engine/platform/MemoryRecordStore.h"

namespace eng {

std::optional<std::string> MemoryRecordStore::load(const std::string& name) {
    auto it = _records.find(name);
    if (it == _records.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool MemoryRecordStore::save(const std::string& name, const std::string& text) {
    // Checked before anything changes, so a refused save leaves the old text and the count alone.
    if (_refuseWrites) {
        return false;
    }
    _records[name] = text;
    ++_saveCount;
    return true;
}

bool MemoryRecordStore::setAside(const std::string& name) {
    auto it = _records.find(name);
    if (it == _records.end()) {
        return false;
    }
    // Copied before the erase, which invalidates the iterator.
    _aside.emplace_back(name, it->second);
    _records.erase(it);
    return true;
}

}  // namespace eng
