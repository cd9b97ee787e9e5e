/*
 * Implements the plain fallback read on top of load, where a failed load counts as absent, and
 * formats a time as a compact UTC stamp.
 */
#include "engine/platform/RecordStore.h"

#include <ctime>

namespace eng {

RecordStore::Loaded RecordStore::read(const std::string& name) {
    std::optional<std::string> text = load(name);
    if (!text) {
        return {};
    }
    return {State::READ, std::move(*text), {}};
}

std::string utcStamp(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

}  // namespace eng
