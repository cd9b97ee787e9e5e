#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace classd {

// Checks done on every request body before anything of it reaches the database.
struct JsonInput {
    // Parses body as one JSON object: at most maxBytes, nested at most maxDepth, valid UTF-8, no
    // NUL characters in any string (PostgreSQL's jsonb cannot hold them). error says why not.
    static std::optional<nlohmann::json> parseObject(const std::string& body, size_t maxBytes,
                                                     int maxDepth, std::string& error);

    // A string field of at most maxBytes, or nothing.
    static std::optional<std::string> stringField(const nlohmann::json& object, const char* name,
                                                  size_t maxBytes);
    // A revision: an integer from 0 up.
    static std::optional<std::int64_t> revisionField(const nlohmann::json& object);
};

// Valid UTF-8 without control characters.
bool isCleanText(std::string_view text);
// A pupil's name as the class list gives it: 1 to 64 bytes of clean text, no slash, no spaces
// at either end.
bool isPupilName(std::string_view name);
// A kind of record: lower-case letters, digits and dashes, 1 to 32, starting with a letter.
bool isRecordKind(std::string_view kind);

}  // namespace classd
