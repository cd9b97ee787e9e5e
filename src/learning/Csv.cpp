/*
 * Builds one CSV line from plain texts, each passing through the formula guard and then the
 * quoting rule.
 */
#include "learning/Csv.h"

namespace learning {

std::string csvField(const std::string& text) {
    std::string value = text;
    if (!value.empty() && (value[0] == '=' || value[0] == '+' || value[0] == '-' ||
                           value[0] == '@' || value[0] == '\t' || value[0] == '\r')) {
        // Done before the quote test, so one field can get both: =1,2 becomes "'=1,2" with its
        // quotes. A leading tab or carriage return is guarded as well.
        value.insert(value.begin(), '\'');
    }
    const bool quote = value.find_first_of(",\"\r\n") != std::string::npos ||
                       (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!quote) {
        return value;
    }
    std::string out = "\"";
    for (char c : value) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += csvField(fields[i]);
    }
    return line + "\r\n";
}

}  // namespace learning
