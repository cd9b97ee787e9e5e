#include "engine/platform/XmlReader.h"

#include <algorithm>
#include <cstring>

#if defined(RAPIDXML_NO_EXCEPTIONS)
#include <csetjmp>
#endif

namespace eng {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position just past the first `end` at or after `at`, or the text's size.
size_t skipPast(std::string_view text, size_t at, std::string_view end) {
    size_t found = text.find(end, at);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

#if defined(RAPIDXML_NO_EXCEPTIONS)
// Where a parse in progress on this thread goes back to when rapidxml finds an error. Its
// parsing frames own nothing that needs destroying (the nodes live in the document's pool).
thread_local std::jmp_buf* parseFailed = nullptr;
#endif

}  // namespace

int xmlDepth(std::string_view text, int limit) {
    // The same steps as rapidxml's parser: up to the point where rapidxml would stop with an
    // error, both see the same elements open, so this count is never below its recursion.
    int depth = 0, deepest = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && deepest <= limit) {
        i = text.find('<', i);
        if (i == std::string_view::npos) {
            break;
        }
        std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (rest.starts_with("<!DOCTYPE") && rest.size() > 9 && isSpace(rest[9])) {
            // Up to the '>' outside brackets.
            int brackets = 0;
            for (i += 9; i < n; ++i) {
                if (text[i] == '[') {
                    ++brackets;
                } else if (text[i] == ']' && brackets > 0) {
                    --brackets;
                } else if (text[i] == '>' && brackets == 0) {
                    break;
                }
            }
            ++i;
        } else if (rest.starts_with("<!")) {
            i = skipPast(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(text, i + 2, ">");
        } else {
            // A start tag: quoted values may hold '>' and "/>".
            deepest = std::max(deepest, ++depth);
            char quote = 0, last = 0;
            for (++i; i < n; ++i) {
                char c = text[i];
                if (quote) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
                last = c;
            }
            if (last == '/' && i < n) {
                --depth;  // <empty/>
            }
            ++i;
        }
    }
    return deepest;
}

XmlRead readXml(rapidxml::xml_document<>& doc, char* text, bool checkClosingTags) {
    doc.clear();
    if (xmlDepth(std::string_view(text, std::strlen(text))) > XML_MAX_DEPTH) {
        return XmlRead::TooDeep;
    }
#if defined(RAPIDXML_NO_EXCEPTIONS)
    std::jmp_buf here;
    std::jmp_buf* outer = parseFailed;
    parseFailed = &here;
    if (setjmp(here) != 0) {
        parseFailed = outer;
        doc.clear();
        return XmlRead::NotWellFormed;
    }
    if (checkClosingTags) {
        doc.parse<rapidxml::parse_validate_closing_tags>(text);
    } else {
        doc.parse<0>(text);
    }
    parseFailed = outer;
    return XmlRead::Parsed;
#else
    try {
        if (checkClosingTags) {
            doc.parse<rapidxml::parse_validate_closing_tags>(text);
        } else {
            doc.parse<0>(text);
        }
    } catch (const rapidxml::parse_error&) {
        doc.clear();
        return XmlRead::NotWellFormed;
    }
    return XmlRead::Parsed;
#endif
}

const char* describe(XmlRead result) {
    switch (result) {
        case XmlRead::Parsed:
            return "";
        case XmlRead::NotWellFormed:
            return "not well-formed XML";
        case XmlRead::TooDeep:
            return "XML nested too deeply";
    }
    return "";
}

}  // namespace eng

#if defined(RAPIDXML_NO_EXCEPTIONS)
// rapidxml's error report when it is built without exceptions: back to readXml.
void rapidxml::parse_error_handler(const char*, void*) {
    std::longjmp(*eng::parseFailed, 1);
}
#endif
