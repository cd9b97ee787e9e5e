/*
 * Finds this device's stored id or makes a new one. idIfAny only reads and gives "" for a missing
 * or malformed id; id then draws a fresh one and writes it, so later calls return the same.
 */
#include "model/DeviceIdentity.h"

#include <random>

#include "model/StoredRecord.h"

namespace deviceidentity {

namespace {

// The length is 2 for the prefix plus 16 digits. Capital hex digits are refused.
bool wellFormed(const std::string& id) {
    return id.size() == 18 && id.rfind("d-", 0) == 0 &&
           id.find_first_not_of("0123456789abcdef", 2) == std::string::npos;
}

}  // namespace

std::string idIfAny() {
    std::string found;
    storedrecord::open(RECORD, [&](const storedrecord::Json& data) {
        if (!data.is_object() || !data.contains("id") || !data["id"].is_string() ||
            !wellFormed(data["id"].get<std::string>())) {
            return false;
        }
        found = data["id"].get<std::string>();
        return true;
    });
    return found;
}

std::string id() {
    std::string found = idIfAny();
    if (!found.empty()) {
        return found;
    }
    // The system's random source, never the game's seeded streams.
    std::random_device device;
    // Both ends are included, matching the sixteen digits indexed below.
    std::uniform_int_distribution<int> digit(0, 15);
    found = "d-";
    for (int i = 0; i < 16; ++i) {
        found += "0123456789abcdef"[digit(device)];
    }
    storedrecord::write(RECORD, storedrecord::Json{{"id", found}});
    return found;
}

}  // namespace deviceidentity
