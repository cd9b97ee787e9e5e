#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/RecordStore.h"

namespace eng {

// Records kept in memory only: the default store before the host installs one, and the store
// of tests. It can be told to refuse writes, to exercise the callers' handling of a full disk.
class MemoryRecordStore : public RecordStore {
  public:
    std::optional<std::string> load(const std::string& name) override;
    bool save(const std::string& name, const std::string& text) override;
    bool setAside(const std::string& name) override;

    void setRefuseWrites(bool refuse) { _refuseWrites = refuse; }
    // Records moved aside, oldest first, as (original name, text).
    const std::vector<std::pair<std::string, std::string>>& setAsideRecords() const {
        return _aside;
    }
    int32_t saveCount() const { return _saveCount; }

  private:
    std::map<std::string, std::string> _records;
    std::vector<std::pair<std::string, std::string>> _aside;
    bool _refuseWrites = false;
    int32_t _saveCount = 0;
};

}  // namespace eng
