/*
 * Takes one link out of an XML reply: the body is bounded and parsed, both texts are trimmed, and
 * the result is returned only if its address passes the web address check.
 */
#include "model/LinksReply.h"

#include <vector>

#include "engine/platform/WebAddress.h"
#include "engine/platform/XmlReader.h"

namespace {

std::string trimmed(const char* text, size_t size) {
    std::string s(text, size);
    const char* blanks = " \t\r\n";
    size_t a = s.find_first_not_of(blanks);
    // Text of blanks alone ends here, because substr() from npos would throw.
    if (a == std::string::npos) {
        return "";
    }
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Cuts UTF-8 text to at most `max` bytes without splitting a character; drops control
// characters other than the line break.
std::string cleanText(const std::string& text, size_t max) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 && c != '\n') {
            continue;
        }
        out.push_back(char(c));
    }
    if (out.size() > max) {
        size_t cut = max;
        // Bytes of the form 10xxxxxx continue a character: with a two-byte one at bytes 199 and
        // 200 and max 200, cut moves back to 199 and the whole character goes.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        out.resize(cut);
    }
    return out;
}

}  // namespace

std::optional<GameLink> parseLinksReply(std::string_view body) {
    if (body.empty() || body.size() > LINKS_REPLY_MAX_BYTES) {
        return std::nullopt;
    }
    // rapidxml works on zero-terminated, writable text and its nodes point into it, so this copy
    // must live as long as doc is read.
    std::vector<char> buffer(body.begin(), body.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    if (eng::readXml(doc, buffer.data(), true) != eng::XmlRead::Parsed) {
        return std::nullopt;
    }
    rapidxml::xml_node<>* root = doc.first_node();
    rapidxml::xml_node<>* link = root ? root->first_node("linkobject") : nullptr;
    rapidxml::xml_node<>* text = link ? link->first_node("text") : nullptr;
    rapidxml::xml_node<>* url = link ? link->first_node("url") : nullptr;
    if (!text || !url) {
        return std::nullopt;
    }
    GameLink result{cleanText(trimmed(text->value(), text->value_size()), LINK_TEXT_MAX_BYTES),
                    trimmed(url->value(), url->value_size())};
    if (!eng::isOpenableWebAddress(result.url)) {
        return std::nullopt;
    }
    return result;
}
