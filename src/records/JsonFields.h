#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Reading the fields of a document that came from outside (a progress file, a teacher's set):
// every field checked for its type and range, every text for its length and for control
// characters. The first refusal is kept as a message that names the document ("This progress
// file is damaged (...)."), and every reader returns false from then on.
namespace records {

class FieldReader {
  public:
    using Json = nlohmann::json;

    // document: how the messages name it, "This progress file".
    explicit FieldReader(std::string document) : _document(std::move(document)) {}

    // The parsed document; none (and the message) when it is larger than maxBytes, nested far
    // deeper than any of ours, or not JSON.
    std::optional<Json> parse(const std::string& text, size_t maxBytes);

    bool object(const Json& data, const char* what);
    bool list(const Json& data, const char* what, size_t maxCount);
    // A text member: absent reads as "" unless required (then it must be there and not empty).
    bool text(const Json& data, const char* key, std::string& out, size_t maxBytes, bool required);
    // A name: at most 100 bytes, no control characters.
    bool name(const Json& data, const char* key, std::string& out);
    // A date member ("2027-01-04T18:40:05Z"); absent reads as "".
    bool stamp(const Json& data, const char* key, std::string& out);
    // A whole number member in [min, max]; absent is refused, or reads as the fallback.
    bool integer(const Json& data, const char* key, int32_t& out, int64_t min, int64_t max,
                 std::optional<int32_t> fallback = std::nullopt);
    bool integer(const Json& data, const char* key, int64_t& out, int64_t min, int64_t max);
    // A list of whole numbers in [min, max]; absent reads as empty.
    bool integers(const Json& data, const char* key, std::vector<int32_t>& out, int64_t min,
                  int64_t max, size_t maxCount);
    // The same with nulls for positions without a value.
    bool optionalIntegers(const Json& data, const char* key,
                          std::vector<std::optional<int64_t>>& out, int64_t min, int64_t max,
                          size_t maxCount);
    // A text that came as a member name.
    bool plainText(const std::string& text, size_t maxBytes, bool required, const char* what);

    // Refuses the document: keeps the first message; always false.
    bool fail(const std::string& reason);
    // Refuses with a whole sentence of its own.
    bool failWith(const std::string& message);
    const std::string& error() const { return _error; }

  private:
    std::string _document;
    std::string _error;
};

// A whole number of a document as an integer in [min, max]; none when it is anything else.
std::optional<int64_t> wholeNumber(const nlohmann::json& value, int64_t min, int64_t max);
// A score as written: whole numbers without a fraction.
nlohmann::json wholeOrReal(double value);
// Whether the text holds a control character (below U+0020, U+007F, or U+0080 to U+009F).
bool hasControlCharacter(const std::string& text);

}  // namespace records
