#include "model/StoredRecord.h"

#include <cmath>
#include <cstdint>
#include <set>

#include "engine/platform/RecordStore.h"
#include "engine/util/JsonNesting.h"
#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "model/SaveStatusModel.h"

namespace storedrecord {

namespace {

// Records that could not be moved aside: left alone until they are opened again, in this run.
std::set<std::string>& blocked() {
    return *currentRun("storedrecord").blockedRecords;
}

// Far deeper than any record the game writes (six levels at most). A deeper one is damaged,
// and copying or writing it would recurse once per level, so it is never taken.
constexpr int MAX_NESTING = 64;

}  // namespace

bool open(const std::string& name, const std::function<bool(const Json&)>& accept) {
    eng::RecordStore& store = *currentRun("storedrecord::open").records;
    blocked().erase(name);
    eng::RecordStore::Loaded loaded = store.read(name);
    if (store.usedElsewhere()) {
        SaveStatusModel::model().report(SaveStatusModel::IN_USE);
    }
    if (loaded.state == eng::RecordStore::State::ABSENT) {
        return false;
    }
    if (loaded.state == eng::RecordStore::State::UNREADABLE) {
        // It may hold every player of the device: never replace it in this sitting. The game
        // plays on in memory; at a later start, once it can be read, it is read as usual
        // (and kept aside then if it turns out to be damaged).
        blocked().insert(name);
        SaveStatusModel::model().report(SaveStatusModel::NOT_SAVED);
        eng::log::error("Stored record \"" + name + "\" exists but cannot be read (" +
                        loaded.reason + "); it is left as it is and not written in this run");
        return false;
    }
    const bool rejected = loaded.state == eng::RecordStore::State::REJECTED;
    const std::string& text = loaded.text;
    const bool tooDeep = !rejected && eng::jsonNestsDeeperThan(text, MAX_NESTING);
    Json parsed =
        rejected || tooDeep ? Json(Json::value_t::discarded) : Json::parse(text, nullptr, false);
    if (!parsed.is_discarded() && accept(parsed)) {
        return true;
    }
    // Keep the unreadable record for a human to look at; the game goes on with an empty one.
    bool keptAside = store.setAside(name);
    if (!keptAside) {
        blocked().insert(name);
        SaveStatusModel::model().report(store.usedElsewhere() ? SaveStatusModel::IN_USE
                                                              : SaveStatusModel::NOT_SAVED);
    }
    eng::log::error("Stored record \"" + name + "\" could not be read" +
                    (rejected                ? " (" + loaded.reason + ")"
                     : tooDeep               ? std::string(" (nested too deeply)")
                     : parsed.is_discarded() ? std::string(" (not valid JSON)")
                                             : std::string(" (unexpected layout)")) +
                    (keptAside ? "; it was kept aside and an empty one is used"
                               : "; it could not be moved aside and is left untouched"));
    return false;
}

std::string toText(const Json& data) {
    return data.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// A record's text as the models read it; discarded when it is no record of theirs.
Json parsedRecord(const std::string& text) {
    return eng::jsonNestsDeeperThan(text, MAX_NESTING) ? Json(Json::value_t::discarded)
                                                       : Json::parse(text, nullptr, false);
}

// Another copy changed the record since this one read or wrote it: its text merged with the
// caller's, or none when it cannot be.
std::optional<Json> mergedWithTheirs(eng::RecordStore& store, const std::string& name,
                                     const Merge& merge) {
    const std::optional<std::string> baseText = store.lastKnown(name);
    const eng::RecordStore::Loaded theirs = store.read(name);
    Json base = baseText ? parsedRecord(*baseText) : Json(Json::value_t::discarded);
    Json found;
    if (theirs.state == eng::RecordStore::State::ABSENT) {
        found = Json::object();  // removed meanwhile: nothing of theirs to keep
    } else if (theirs.state == eng::RecordStore::State::READ) {
        found = parsedRecord(theirs.text);
    } else {
        return std::nullopt;
    }
    if (found.is_discarded()) {
        eng::log::error("Stored record \"" + name +
                        "\" was changed by another copy of the game into one that cannot be "
                        "read; it is left as it is");
        return std::nullopt;
    }
    return merge(base.is_discarded() ? nullptr : &base, found);
}

}  // namespace

bool write(const std::string& name, const Json& data, const Merge& merge) {
    if (blocked().count(name) != 0) {
        return false;
    }
    eng::RecordStore& store = *currentRun("storedrecord::write").records;
    if (merge) {
        store.allowMerge(name);
    }
    if (store.save(name, toText(data))) {
        return true;
    }
    // A few rounds: each copy merges what the other wrote while it merged.
    constexpr int MAX_MERGES = 8;
    for (int round = 0; merge && round < MAX_MERGES && store.changedElsewhere(name); ++round) {
        const std::optional<Json> merged = mergedWithTheirs(store, name, merge);
        if (!merged) {
            break;
        }
        if (store.save(name, toText(*merged))) {
            return true;
        }
    }
    // A full or read-only disk, a folder taken away, or another copy of the game: the change
    // stays in memory, and the pupil is told (once) that it is not being kept.
    SaveStatusModel::model().report(store.usedElsewhere() || store.changedElsewhere(name)
                                        ? SaveStatusModel::IN_USE
                                        : SaveStatusModel::NOT_SAVED);
    return false;
}

std::string validUtf8(const std::string& text) {
    static const std::string REPLACEMENT = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        unsigned char lead = bytes[i];
        size_t length = 0;
        uint32_t min = 0;
        uint32_t code = 0;
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, code = lead & 0x07;
        }
        bool ok = length > 0 && i + length <= size;
        for (size_t k = 1; ok && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                ok = false;
            } else {
                code = (code << 6) | (bytes[i + k] & 0x3F);
            }
        }
        ok = ok && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out += REPLACEMENT;
            ++i;
        }
    }
    return out;
}

std::optional<int64_t> integerOf(const Json& value, int64_t min, int64_t max) {
    int64_t result = 0;
    if (value.is_number_unsigned()) {
        uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(max)) {
            return std::nullopt;
        }
        result = static_cast<int64_t>(v);
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else if (value.is_number_float()) {
        double v = std::trunc(value.get<double>());
        // Checked as a real first: converting an out-of-range real is undefined.
        if (!std::isfinite(v) || v < static_cast<double>(min) || v > static_cast<double>(max)) {
            return std::nullopt;
        }
        result = static_cast<int64_t>(v);
    } else {
        return std::nullopt;
    }
    if (result < min || result > max) {
        return std::nullopt;
    }
    return result;
}

std::optional<int32_t> int32Of(const Json& value) {
    auto v = integerOf(value, INT32_MIN, INT32_MAX);
    return v ? std::optional<int32_t>(static_cast<int32_t>(*v)) : std::nullopt;
}

}  // namespace storedrecord
