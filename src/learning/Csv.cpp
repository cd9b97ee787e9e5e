#include "learning/Csv.h"

#include <algorithm>

namespace learning {

namespace {

bool startsAFormula(const std::string& text) {
    return !text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                             text[0] == '\t' || text[0] == '\r');
}

// Digits with date, time, fraction or decimal marks between them: what a spreadsheet's import
// turns into a number of its own kind ("3/5" into the 3rd of May, "11:15" into a time, "2.5"
// into the 2nd of May in some countries). A whole number stays a number.
bool looksLikeADateOrTime(const std::string& text) {
    bool digit = false, mark = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '/' || c == ':' || c == '.' || c == ',' || c == '-' || c == '%' ||
                   c == ' ') {
            mark = true;
        } else {
            return false;
        }
    }
    return digit && mark;
}

}  // namespace

std::string csvField(const std::string& text, CsvKind kind) {
    std::string out = "\"";
    if (kind == CsvKind::Text && (startsAFormula(text) || looksLikeADateOrTime(text))) {
        out += '\'';
    }
    for (char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::vector<std::pair<std::string, CsvKind>> texts;
    for (const std::string& field : fields) {
        texts.emplace_back(field, CsvKind::Text);
    }
    return csvLine(texts);
}

std::string csvLine(const std::vector<std::pair<std::string, CsvKind>>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += csvField(fields[i].first, fields[i].second);
    }
    return line + "\r\n";
}

}  // namespace learning
