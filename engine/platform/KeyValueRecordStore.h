#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/RecordStore.h"

namespace eng {

// Where a KeyValueRecordStore keeps its texts: a browser's localStorage in the page, a map in
// tests. Each set replaces one value whole, so a record is never half written.
class KeyValueStorage {
  public:
    virtual ~KeyValueStorage() = default;
    virtual std::optional<std::string> get(const std::string& key) = 0;
    // False when refused (storage full or switched off); the old value stays.
    virtual bool set(const std::string& key, const std::string& value) = 0;
    virtual bool remove(const std::string& key) = 0;
    // True when another program (another tab of the page) owns these values for its sitting:
    // they may be read but never written.
    virtual bool usedElsewhere() { return false; }
};

// Records in a key-value storage under "<prefix><name>", with the same names and the same
// setting-aside of an unreadable record as FileRecordStore: it moves to
// "<prefix><name>.corrupt-<UTC time>[-n]", never over an earlier one. While the storage is
// used elsewhere every save and setting-aside is refused, so the owner's records stay whole.
class KeyValueRecordStore : public RecordStore {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    KeyValueRecordStore(std::unique_ptr<KeyValueStorage> storage, std::string prefix,
                        Clock clock = {});

    std::optional<std::string> load(const std::string& name) override;
    bool save(const std::string& name, const std::string& text) override;
    bool setAside(const std::string& name) override;
    bool usedElsewhere() override { return _storage->usedElsewhere(); }

    std::string keyOf(const std::string& name) const { return _prefix + name; }
    KeyValueStorage& storage() { return *_storage; }

  private:
    std::unique_ptr<KeyValueStorage> _storage;
    std::string _prefix;
    Clock _clock;
};

}  // namespace eng
