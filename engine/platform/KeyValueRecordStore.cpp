/*
 * Keeps each record as one value in a key-value storage, under the prefix plus its name. Names are
 * checked by FileRecordStore's rule before the storage is touched, and both writing methods also
 * stop while the storage is used elsewhere; load does not, so reading still works then.
 */
#include "engine/platform/KeyValueRecordStore.h"

#include <ctime>

#include "engine/platform/FileRecordStore.h"

namespace eng {

KeyValueRecordStore::KeyValueRecordStore(std::unique_ptr<KeyValueStorage> storage,
                                         std::string prefix, Clock clock)
    : _storage(std::move(storage)), _prefix(std::move(prefix)), _clock(std::move(clock)) {
    // An empty clock means the system time; tests can pass a fixed one to get predictable stamps.
    if (!_clock) {
        _clock = [] { return std::chrono::system_clock::now(); };
    }
}

std::optional<std::string> KeyValueRecordStore::load(const std::string& name) {
    if (!FileRecordStore::isValidName(name)) {
        return std::nullopt;
    }
    return _storage->get(keyOf(name));
}

bool KeyValueRecordStore::save(const std::string& name, const std::string& text) {
    return FileRecordStore::isValidName(name) && !usedElsewhere() &&
           _storage->set(keyOf(name), text);
}

bool KeyValueRecordStore::setAside(const std::string& name) {
    if (!FileRecordStore::isValidName(name) || usedElsewhere()) {
        return false;
    }
    std::optional<std::string> text = _storage->get(keyOf(name));
    if (!text) {
        return false;
    }
    const std::string base = keyOf(name) + ".corrupt-" + utcStamp(_clock());
    // Tries the bare stamp first, then "-1", "-2" and so on. When every suffix is taken it returns
    // false and the record stays under its own key.
    for (int n = 0; n < MAX_ASIDE_SUFFIX; ++n) {
        std::string key = base + (n == 0 ? "" : "-" + std::to_string(n));
        if (_storage->get(key)) {
            continue;  // an earlier copy is never replaced
        }
        // The copy first: if the removal fails the record is kept twice, never lost.
        if (!_storage->set(key, *text)) {
            return false;
        }
        _storage->remove(keyOf(name));
        return true;
    }
    return false;
}

}  // namespace eng
