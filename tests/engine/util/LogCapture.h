#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/Log.h"

namespace testsupport {

// The log's test sink: keeps every message written while it lives instead of printing it.
class LogCapture {
  public:
    struct Entry {
        eng::log::Level level;
        std::string message;
    };

    LogCapture()
        : _scope([this](eng::log::Level level, std::string_view message) {
              _entries.push_back({level, std::string(message)});
          }) {}

    const std::vector<Entry>& entries() const { return _entries; }
    // Whether a message at this level contains text.
    bool has(eng::log::Level level, std::string_view text) const {
        return std::any_of(_entries.begin(), _entries.end(), [&](const Entry& e) {
            return e.level == level && e.message.find(text) != std::string::npos;
        });
    }

  private:
    std::vector<Entry> _entries;  // before the scope: filled as long as it lives
    eng::log::SinkScope _scope;
};

}  // namespace testsupport
