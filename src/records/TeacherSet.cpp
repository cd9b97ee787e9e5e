/*
 * Turns a set into JSON text or a link fragment and back. setLinkFragment wraps the text from
 * writeSet in base64url; readSetLink undoes the wrapping and hands the JSON to readSet, so a
 * linked set passes the same checks as any other text. Reading stops at the first check that fails
 * and reports its message, and the set is handed over only once the last check has passed.
 */
#include "records/TeacherSet.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>

#include "records/JsonFields.h"

namespace records {

namespace {

using Json = nlohmann::json;

constexpr const char* BASE64URL =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

// Bytes enter buffer from the right and leave six bits at a time from the top. "M" (01001101)
// gives 010011, "T", and leaves 01, which is filled with zeros to 010000, "Q". Old bits shifted
// out of the unsigned buffer do no harm, as the mask picks just the six wanted.
std::string toBase64url(const std::string& bytes) {
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(BASE64URL[(buffer >> bits) & 0x3F]);
        }
    }
    if (bits > 0) {
        out.push_back(BASE64URL[(buffer << (6 - bits)) & 0x3F]);
    }
    return out;
}

std::optional<std::string> fromBase64url(const std::string& text) {
    std::array<int, 256> value{};
    // -1 marks a byte outside the alphabet. Zero can't, because it is the value of "A".
    value.fill(-1);
    for (int i = 0; i < 64; ++i) {
        value[static_cast<unsigned char>(BASE64URL[i])] = i;
    }
    std::string out;
    uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') {
            break;  // padding, which some encoders add
        }
        // The cast keeps the index within 0 to 255 where char is signed.
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(v);
        bits += 6;
        // "TQ" brings in 12 bits: the top eight give back "M" and the last four, the encoder's
        // fill, are dropped.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

namespace {

// Text a page or a screen might take for markup or a link: a set's name is shown to a class.
bool looksLikeMarkup(const std::string& text) {
    std::string lower(text);
    // Lowering a copy lets "JavaScript:" match too; the lambda takes unsigned char because tolower
    // is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text.find_first_of("<>") != std::string::npos ||
           lower.find("javascript:") != std::string::npos;
}

bool readOptions(FieldReader& r, const Json& data, TeacherSet& set) {
    if (!data.contains("options")) {
        return true;
    }
    const Json& options = data["options"];
    if (!r.object(options, "\"options\"")) {
        return false;
    }
    // An absent key leaves out as it was, so the defaults in TeacherSet stand for options the set
    // doesn't mention.
    auto flag = [&](const char* key, bool& out) {
        if (!options.contains(key)) {
            return true;
        }
        if (!options[key].is_boolean()) {
            return r.fail(std::string("\"") + key + "\" is not true or false");
        }
        out = options[key].get<bool>();
        return true;
    };
    if (!flag("workedLines", set.workedLines) ||
        !flag("pupilMayChangeObjectives", set.pupilMayChangeObjectives) ||
        !flag("readAloud", set.readAloud)) {
        return false;
    }
    if (options.contains("timeLimits")) {
        const Json& limits = options["timeLimits"];
        // A value that is not a string equals none of these names, so it ends in the refusal below
        // without a type check.
        if (limits == "normal") {
            set.timeLimits = TeacherSet::TimeLimits::NORMAL;
        } else if (limits == "relaxed") {
            set.timeLimits = TeacherSet::TimeLimits::RELAXED;
        } else if (limits == "off") {
            set.timeLimits = TeacherSet::TimeLimits::OFF;
        } else {
            return r.fail("\"timeLimits\" is not \"normal\", \"relaxed\" or \"off\"");
        }
    }
    return true;
}

}  // namespace

// These names must match the ones readOptions accepts, or a written set could not be read back.
const char* timeLimitsName(TeacherSet::TimeLimits limits) {
    switch (limits) {
        case TeacherSet::TimeLimits::RELAXED:
            return "relaxed";
        case TeacherSet::TimeLimits::OFF:
            return "off";
        case TeacherSet::TimeLimits::NORMAL:
            break;
    }
    return "normal";
}

std::string writeSet(const TeacherSet& set) {
    Json out = {{"format", TeacherSet::FORMAT},
                {"version", TeacherSet::VERSION},
                {"name", set.name},
                {"topic", set.topic},
                {"objectives", set.objectives}};
    if (set.difficulty) {
        out["difficulty"] = *set.difficulty;
    }
    // Practice wins over missions here because readSet refuses a set that has both.
    if (set.practice) {
        out["practice"] = true;
    } else if (!set.missions.empty()) {
        out["missions"] = set.missions;
    }
    out["options"] = {{"workedLines", set.workedLines},
                      {"timeLimits", timeLimitsName(set.timeLimits)},
                      {"pupilMayChangeObjectives", set.pupilMayChangeObjectives}};
    if (set.readAloud) {
        out["options"]["readAloud"] = true;  // written only when on: older sets stay the same
    }
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would
    // throw.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

SetRead readSet(const std::string& text, const ObjectivesOf& objectivesOf) {
    SetRead result;
    FieldReader r("This set");
    std::optional<Json> parsed = r.parse(text, TeacherSet::MAX_BYTES);
    if (!parsed) {
        result.error = r.error();
        return result;
    }
    const Json& data = *parsed;
    // The order matters: contains must come before the lookup, since [] on a const object needs
    // the key to exist.
    if (!data.is_object() || !data.contains("format") || data["format"] != TeacherSet::FORMAT) {
        result.error = "This is not a Shard Mine set.";
        return result;
    }
    TeacherSet set;
    int32_t version = 0;
    if (!r.integer(data, "version", version, 1, INT32_MAX)) {
        result.error = r.error();
        return result;
    }
    // Tested before the other fields, so a newer set gets this message and not a complaint about a
    // field whose form has changed.
    if (version > TeacherSet::VERSION) {
        result.error = "This set was made for a newer Shard Mine; update the game to open it.";
        return result;
    }
    // From here ok carries the outcome: once it is false the later checks are skipped, which keeps
    // the first message.
    bool ok = r.text(data, "name", set.name, TeacherSet::MAX_NAME, true);
    if (ok && looksLikeMarkup(set.name)) {
        ok = r.failWith("This set's name holds < or > or a script address; give it a plain name.");
    }
    ok = ok && r.integer(data, "topic", set.topic, 1, 1000);
    std::optional<std::set<int32_t>> offered;
    if (ok) {
        // Filled only while ok holds, so the later use of offered must stay under the same
        // condition.
        offered = objectivesOf(set.topic);
        if (!offered) {
            ok = r.failWith("This set names a topic the game does not have (topic " +
                            std::to_string(set.topic) + ").");
        }
    }
    ok = ok &&
         r.integers(data, "objectives", set.objectives, 0, INT32_MAX, TeacherSet::MAX_OBJECTIVES);
    if (ok && set.objectives.empty()) {
        ok = r.failWith("This set chooses no objectives.");
    }
    if (ok) {
        // A sorted copy brings equal ids together (7, 3, 7 becomes 3, 7, 7) while the set keeps
        // the teacher's order.
        std::vector<int32_t> sorted = set.objectives;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            ok = r.fail("an objective is chosen twice");
        }
        for (int32_t id : set.objectives) {
            // Testing ok first keeps a duplicate's message, or the first unknown id's, from being
            // replaced.
            if (ok && offered->count(id) == 0) {
                ok = r.failWith("This set chooses an objective its topic does not have (" +
                                std::to_string(id) + ").");
            }
        }
    }
    if (ok && data.contains("difficulty")) {
        int32_t difficulty = 0;
        ok = r.integer(data, "difficulty", difficulty, 1, 3);
        // Assigned even after a failed read, which doesn't matter because the set is then dropped.
        set.difficulty = difficulty;
    }
    if (ok && data.contains("practice")) {
        if (!data["practice"].is_boolean()) {
            ok = r.fail("\"practice\" is not true or false");
        } else {
            set.practice = data["practice"].get<bool>();
        }
    }
    ok = ok && r.integers(data, "missions", set.missions, 0, TeacherSet::MAX_MISSION_INDEX,
                          TeacherSet::MAX_MISSIONS);
    if (ok && set.practice && !set.missions.empty()) {
        ok = r.failWith("This set asks for missions and for practice; choose one.");
    }
    ok = ok && readOptions(r, data, set);
    if (!ok) {
        result.error = r.error();
        return result;
    }
    result.set = std::move(set);
    return result;
}

std::string setLinkFragment(const TeacherSet& set) {
    return "#set=" + toBase64url(writeSet(set));
}

SetRead readSetLink(const std::string& fragment, const ObjectivesOf& objectivesOf) {
    std::string text = fragment;
    if (!text.empty() && text[0] == '#') {
        text.erase(0, 1);
    }
    // rfind with position 0 looks for the prefix at the very start and nowhere else.
    if (text.rfind("set=", 0) != 0) {
        return {std::nullopt, "This link holds no set."};
    }
    text.erase(0, 4);
    // The encoded form of the largest set, and a little more.
    if (text.size() > TeacherSet::MAX_BYTES * 4 / 3 + 4) {
        // The limit is 16384 * 4 / 3 + 4 = 21849 characters, and 16384 bytes encode to 21846.
        // Testing it here avoids decoding a huge link; readSet still applies MAX_BYTES to the
        // decoded text.
        return {std::nullopt, "This set is too large to be one."};
    }
    std::optional<std::string> json = fromBase64url(text);
    if (!json) {
        return {std::nullopt, "This link's set is damaged (it was cut or changed)."};
    }
    return readSet(*json, objectivesOf);
}

}  // namespace records
