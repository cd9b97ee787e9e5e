#pragma once

#include <string>
#include <vector>

namespace learning {

// How a spreadsheet should take a field.
enum class CsvKind {
    // Kept as written. A text a spreadsheet would run as a formula (starting with =, +, -, @, a
    // tab or a carriage return, as a typed player name might) or read as a date, a time, a
    // fraction or a decimal (made of digits, blanks and / : . , - % only, say "3/5" or
    // "11:15", but not a whole number) gets a leading apostrophe, so it arrives as text.
    Text,
    // A number or a time of ours, to be read as one.
    Value,
};

// One CSV field, always in quotes (quotes doubled inside). Every field quoted keeps a line whole
// in a spreadsheet that splits at ';' or at tabs instead of commas: the line then starts with a
// quote, and a quote in it is followed by a comma, a quote or the line's end, never by such a
// separator, so the whole line is one quoted cell and nothing in a name becomes a cell of its
// own.
std::string csvField(const std::string& text, CsvKind kind = CsvKind::Text);
// One line of fields, ended by CRLF as RFC 4180 has it.
std::string csvLine(const std::vector<std::string>& fields);
std::string csvLine(const std::vector<std::pair<std::string, CsvKind>>& fields);

// Written first in a file: the UTF-8 byte order mark, by which spreadsheets know the encoding.
inline constexpr const char* CSV_BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace learning
