/*
 * Checks and extracts the members of JSON that came from outside, answering with false or an empty
 * optional instead of throwing on bad content. parse() comes first and bounds size and nesting
 * before the real parser sees the text; the member readers then work on its result. Text members
 * end in plainText() and integer members in wholeNumber(), so the limits are applied in one place
 * each. Callers stop at the first false and take the message from error().
 */
#include "records/JsonFields.h"

#include <algorithm>
#include <cmath>

#include "engine/util/JsonNesting.h"
#include "records/ProgressFile.h"

namespace records {

namespace {

// Far deeper than any document of ours (five levels); a deeper one would make the parser recurse
// once per level.
constexpr int MAX_NESTING = 32;

}  // namespace

// 3 and 3.0 both give 3, while 3.5, "3", true and null give nothing.
std::optional<int64_t> wholeNumber(const nlohmann::json& value, int64_t min, int64_t max) {
    int64_t result = 0;
    // is_number_integer() is true for unsigned values too, so this case has to come first;
    // otherwise a value above INT64_MAX would be read as a negative number.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(INT64_MAX)) {
            return std::nullopt;
        }
        result = static_cast<int64_t>(v);
    } else if (value.is_number_integer()) {
        result = value.get<int64_t>();
    } else if (value.is_number_float()) {
        // Within 9.0e15, just under 2^53, a double holds whole numbers exactly, so the cast below
        // changes nothing.
        const double v = value.get<double>();
        // Checked as a real first: converting an out-of-range real is undefined.
        if (!std::isfinite(v) || std::trunc(v) != v || v < -9.0e15 || v > 9.0e15) {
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

// 1200.0 is written as 1200 and 12.5 stays 12.5. The size limit keeps the cast in range; infinity
// and NaN fail the test and stay reals.
nlohmann::json wholeOrReal(double value) {
    if (std::floor(value) == value && std::fabs(value) < 9.0e15) {
        return nlohmann::json(static_cast<int64_t>(value));
    }
    return nlohmann::json(value);
}

bool hasControlCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
        // U+0080..U+009F are C2 80..C2 9F in UTF-8.
        if (c == 0xC2 && i + 1 < text.size()) {
            // Bytes 80 to 9F are ordinary continuation bytes after other lead bytes (É is C3 89),
            // so they count only directly after C2.
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) {
                return true;
            }
        }
    }
    return false;
}

std::optional<FieldReader::Json> FieldReader::parse(const std::string& text, size_t maxBytes) {
    if (text.size() > maxBytes) {
        failWith(_document + " is too large to be one (" + std::to_string(text.size() / 1024) +
                 " KB; at most " + std::to_string(maxBytes / 1024) + " KB).");
        return std::nullopt;
    }
    if (eng::jsonNestsDeeperThan(text, MAX_NESTING)) {
        fail("it is nested far too deeply");
        return std::nullopt;
    }
    // The parser checks UTF-8 as well: a file with broken characters is refused here.
    Json data = Json::parse(text, nullptr, false);
    // With exceptions turned off, a failed parse comes back as a discarded value.
    if (data.is_discarded()) {
        fail("it is not valid JSON");
        return std::nullopt;
    }
    return data;
}

bool FieldReader::fail(const std::string& reason) {
    return failWith(_document + " is damaged (" + reason + ").");
}

bool FieldReader::failWith(const std::string& message) {
    // An inner check may already have given the precise reason before its caller fails with a more
    // general one, so the first message must not be overwritten.
    if (_error.empty()) {
        _error = message;
    }
    return false;
}

bool FieldReader::object(const Json& data, const char* what) {
    return data.is_object() || fail(std::string(what) + " is not a JSON object");
}

bool FieldReader::list(const Json& data, const char* what, size_t maxCount) {
    if (!data.is_array()) {
        return fail(std::string(what) + " are not a list");
    }
    if (data.size() > maxCount) {
        return fail(std::string(what) + ": more than " + std::to_string(maxCount));
    }
    return true;
}

bool FieldReader::plainText(const std::string& text, size_t maxBytes, bool required,
                            const char* what) {
    if (required && text.empty()) {
        return fail(std::string(what) + " is empty");
    }
    // The limit counts UTF-8 bytes, so é uses two.
    if (text.size() > maxBytes) {
        return fail(std::string(what) + " is longer than " + std::to_string(maxBytes) +
                    " characters");
    }
    if (hasControlCharacter(text)) {
        return fail(std::string(what) + " holds control characters");
    }
    return true;
}

bool FieldReader::text(const Json& data, const char* key, std::string& out, size_t maxBytes,
                       bool required) {
    // operator[] on a const value needs the key to exist, hence contains() first. Null counts as
    // absent, and out is cleared so that a reused variable does not keep an older text.
    if (!data.contains(key) || data[key].is_null()) {
        out.clear();
        return !required || fail(std::string("\"") + key + "\" is missing");
    }
    if (!data[key].is_string()) {
        return fail(std::string("\"") + key + "\" is not a text");
    }
    out = data[key].get<std::string>();
    return plainText(out, maxBytes, required, (std::string("\"") + key + "\"").c_str());
}

bool FieldReader::name(const Json& data, const char* key, std::string& out) {
    return text(data, key, out, ProgressFile::MAX_NAME, false);
}

bool FieldReader::stamp(const Json& data, const char* key, std::string& out) {
    // 20 bytes is the exact length of a stamp. An absent one arrives as "", which isStamp()
    // accepts as no date.
    if (!text(data, key, out, 20, false)) {
        return false;
    }
    return isStamp(out) || fail(std::string("\"") + key + "\" is not a date");
}

bool FieldReader::integer(const Json& data, const char* key, int64_t& out, int64_t min,
                          int64_t max) {
    if (!data.contains(key)) {
        return fail(std::string("\"") + key + "\" is missing");
    }
    // Unlike in text(), a null here is refused as not a number. out is written only on success.
    const std::optional<int64_t> value = wholeNumber(data[key], min, max);
    if (!value) {
        return fail(std::string("\"") + key + "\" is not a whole number from " +
                    std::to_string(min) + " to " + std::to_string(max));
    }
    out = *value;
    return true;
}

bool FieldReader::integer(const Json& data, const char* key, int32_t& out, int64_t min, int64_t max,
                          std::optional<int32_t> fallback) {
    // The fallback covers only an absent key; a member that is there but wrong is still refused.
    if (!data.contains(key) && fallback) {
        out = *fallback;
        return true;
    }
    int64_t value = 0;
    // The limits are narrowed to what 32 bits hold, so a max of 2^40 becomes 2147483647 and the
    // later cast cannot overflow. As value is an int64_t, this calls the other overload and not
    // itself.
    if (!integer(data, key, value, std::max<int64_t>(min, INT32_MIN),
                 std::min<int64_t>(max, INT32_MAX))) {
        return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool FieldReader::integers(const Json& data, const char* key, std::vector<int32_t>& out,
                           int64_t min, int64_t max, size_t maxCount) {
    out.clear();
    if (!data.contains(key) || data[key].is_null()) {
        return true;
    }
    const std::string what = std::string("\"") + key + "\"";
    if (!list(data[key], what.c_str(), maxCount)) {
        return false;
    }
    for (const Json& entry : data[key]) {
        const std::optional<int64_t> value = wholeNumber(entry, std::max<int64_t>(min, INT32_MIN),
                                                         std::min<int64_t>(max, INT32_MAX));
        // Null is refused here as well; lists with gaps go through optionalIntegers().
        if (!value) {
            return fail(what + " holds something that is not a possible number");
        }
        out.push_back(static_cast<int32_t>(*value));
    }
    return true;
}

bool FieldReader::optionalIntegers(const Json& data, const char* key,
                                   std::vector<std::optional<int64_t>>& out, int64_t min,
                                   int64_t max, size_t maxCount) {
    out.clear();
    if (!data.contains(key) || data[key].is_null()) {
        return true;
    }
    const std::string what = std::string("\"") + key + "\"";
    if (!list(data[key], what.c_str(), maxCount)) {
        return false;
    }
    for (const Json& entry : data[key]) {
        if (entry.is_null()) {
            // A null keeps its place: [5, null, 7] gives 5, nothing, 7, so an index means the same
            // position as in the document.
            out.emplace_back();
            continue;
        }
        const std::optional<int64_t> value = wholeNumber(entry, min, max);
        if (!value) {
            return fail(what + " holds something that is not a possible number");
        }
        out.push_back(value);
    }
    return true;
}

// Checks the shape only, not the calendar. The fixed width means that comparing two such texts
// also orders them by time.
bool isStamp(const std::string& text) {
    if (text.empty()) {
        return true;
    }
    // YYYY-MM-DDTHH:MM:SSZ
    static const char* const PATTERN = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != 20) {
        return false;
    }
    for (size_t i = 0; i < 20; ++i) {
        const char p = PATTERN[i];
        // A d in the pattern stands for one digit, and each other character for itself.
        if (p == 'd' ? (text[i] < '0' || text[i] > '9') : text[i] != p) {
            return false;
        }
    }
    return true;
}

}  // namespace records
