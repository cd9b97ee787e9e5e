#pragma once

#include <string>
#include <vector>

namespace learning {

// One CSV field: quoted when it holds a comma, a quote, a line break or blanks at its ends
// (quotes doubled inside). A text a spreadsheet would run as a formula (starting with =, +, -
// or @, as a typed player name might) gets a leading apostrophe first, so opening the report
// runs nothing.
std::string csvField(const std::string& text);
// One line of fields, ended by CRLF as RFC 4180 has it.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace learning
