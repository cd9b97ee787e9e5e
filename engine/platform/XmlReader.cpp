#include "engine/platform/XmlReader.h"

#include <algorithm>
#include <cstring>

#if defined(RAPIDXML_NO_EXCEPTIONS)
#include <csetjmp>
#endif

namespace eng {

namespace {

// rapidxml's character classes.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c) {
    return c != '\0' && !isSpace(c) && c != '/' && c != '>' && c != '?';
}

bool isAttributeNameChar(char c) {
    return isNameChar(c) && c != '!' && c != '"' && c != '\'' && c != '<' && c != '=';
}

#if defined(RAPIDXML_NO_EXCEPTIONS)
// Where a parse in progress on this thread goes back to when rapidxml finds an error. Its
// parsing frames own nothing that needs destroying (the nodes live in the document's pool).
thread_local std::jmp_buf* parseFailed = nullptr;
#endif

// Walks a text the way rapidxml's parser does, keeping only a count of the elements open. Where
// the parser would stop with an error the walk goes on from the next '<' with the count it has:
// the parser reaches no deeper than it was there, so counting more afterwards only errs on the
// safe side.
class DepthWalk {
  public:
    explicit DepthWalk(std::string_view text)
        // The parser reads a NUL-terminated copy: nothing after a NUL byte is seen.
        : _text(text.substr(0, text.find('\0'))) {}

    int deepest(int limit) {
        if (_text.starts_with("\xEF\xBB\xBF")) {
            _at = 3;  // a UTF-8 byte order mark, skipped like the parser does
        }
        while (_deepest <= limit && toNextTag()) {
            ++_at;  // '<'
            if (!markup()) {
                _at = std::min(_at + 1, _text.size());  // the parser stops here
            }
        }
        return _deepest;
    }

  private:
    char at(size_t i) const { return i < _text.size() ? _text[i] : '\0'; }
    char here() const { return at(_at); }

    void skipSpace() {
        while (isSpace(here())) {
            ++_at;
        }
    }

    void skipName() {
        while (isNameChar(here())) {
            ++_at;
        }
    }

    bool skipPast(std::string_view end) {
        size_t found = _text.find(end, _at);
        _at = found == std::string_view::npos ? _text.size() : found + end.size();
        return found != std::string_view::npos;
    }

    // Element contents, or between the document's top nodes: on to the next '<'.
    bool toNextTag() {
        _at = std::min(_text.find('<', _at), _text.size());
        return _at < _text.size();
    }

    // Just after a '<'. False where the parser would report an error.
    bool markup() {
        std::string_view rest = _text.substr(_at);
        if (rest.starts_with('/')) {
            ++_at;
            skipName();
            skipSpace();
            if (here() != '>') {
                return false;
            }
            ++_at;
            _depth = std::max(_depth - 1, 0);
            return true;
        }
        if (rest.starts_with('?')) {
            ++_at;
            return skipPast("?>");
        }
        if (rest.starts_with("!--")) {
            _at += 3;
            return skipPast("-->");
        }
        if (rest.starts_with("![CDATA[")) {
            _at += 8;
            return skipPast("]]>");
        }
        if (rest.starts_with("!DOCTYPE") && isSpace(at(_at + 8))) {
            _at += 9;
            return doctype();
        }
        if (rest.starts_with('!')) {
            ++_at;
            return skipPast(">");
        }
        return element();
    }

    // Up to the '>' outside brackets.
    bool doctype() {
        int brackets = 0;
        for (; here() != '\0'; ++_at) {
            char c = here();
            if (c == '[') {
                ++brackets;
            } else if (c == ']' && brackets > 0) {
                --brackets;
            } else if (c == '>' && brackets == 0) {
                ++_at;
                return true;
            }
        }
        return false;
    }

    // A start tag: its name, then name="value" pairs, then '>' or "/>". A quote is a value's
    // only where an attribute's '=' puts it; in a name it is an ordinary character.
    bool element() {
        size_t name = _at;
        skipName();
        if (_at == name) {
            return false;
        }
        // Counted from here: the parser is one level deeper while it reads the tag.
        _deepest = std::max(_deepest, _depth + 1);
        skipSpace();
        while (isAttributeNameChar(here())) {
            while (isAttributeNameChar(here())) {
                ++_at;
            }
            skipSpace();
            if (here() != '=') {
                return opened(false);
            }
            ++_at;
            skipSpace();
            char quote = here();
            if (quote != '"' && quote != '\'') {
                return opened(false);
            }
            ++_at;
            _at = std::min(_text.find(quote, _at), _text.size());
            if (here() != quote) {
                return opened(false);
            }
            ++_at;
            skipSpace();
        }
        if (here() == '>') {
            ++_at;
            return opened(true);
        }
        if (here() == '/' && at(_at + 1) == '>') {
            _at += 2;  // <empty/>
            return true;
        }
        return opened(false);
    }

    // A start tag the walk goes on from stays open: more counted, never less.
    bool opened(bool wellFormed) {
        ++_depth;
        return wellFormed;
    }

    std::string_view _text;
    size_t _at = 0;
    int _depth = 0;
    int _deepest = 0;
};

}  // namespace

int xmlDepth(std::string_view text, int limit) {
    return DepthWalk(text).deepest(limit);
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
