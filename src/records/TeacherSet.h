#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A teacher's set: what the class practises ("Week 3: the 6 and 8 times tables"), a small
// versioned JSON document (docs/set-format.md) opened from a file or a link. Reading refuses a
// damaged, oversized or hostile set with a message for the teacher and gives nothing then, so a
// refused set changes nothing.
namespace records {

struct TeacherSet {
    static constexpr const char* FORMAT = "shardmine-set";
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_BYTES = 16 * 1024;
    static constexpr size_t MAX_NAME = 80;  // bytes of UTF-8
    static constexpr size_t MAX_OBJECTIVES = 40;
    static constexpr size_t MAX_MISSIONS = 60;
    static constexpr int32_t MAX_MISSION_INDEX = 199;

    enum class TimeLimits { NORMAL, RELAXED, OFF };

    std::string name;
    int32_t topic = 0;
    std::vector<int32_t> objectives;    // never empty, each offered by the topic
    std::optional<int32_t> difficulty;  // 1 to 3; none: the pupil chooses
    std::vector<int32_t> missions;      // mission indices; empty: as the pupil's stars open them
    bool practice = false;              // practice of the facts the pupil missed, not missions
    bool workedLines = true;
    TimeLimits timeLimits = TimeLimits::NORMAL;
    bool pupilMayChangeObjectives = false;
    // Every question read aloud for the whole class (the speaker button and each new question);
    // false leaves it to each pupil's own switches, never turning a pupil's reading off.
    bool readAloud = false;

    bool operator==(const TeacherSet&) const = default;
};

struct SetRead {
    std::optional<TeacherSet> set;
    std::string error;  // why it was refused, in plain words; empty when read
};

// The objective ids each topic offers; none for a topic that does not exist.
using ObjectivesOf = std::function<std::optional<std::set<int32_t>>(int32_t topic)>;

std::string writeSet(const TeacherSet& set);
SetRead readSet(const std::string& text, const ObjectivesOf& objectivesOf);

// The link form: "#set=" and the set's JSON in base64url (RFC 4648, no padding). readSetLink
// takes the fragment with or without its "#".
std::string setLinkFragment(const TeacherSet& set);
SetRead readSetLink(const std::string& fragment, const ObjectivesOf& objectivesOf);

const char* timeLimitsName(TeacherSet::TimeLimits limits);

// Base64url (RFC 4648 section 5) without padding, as links carry documents.
std::string toBase64url(const std::string& bytes);
std::optional<std::string> fromBase64url(const std::string& text);

}  // namespace records
