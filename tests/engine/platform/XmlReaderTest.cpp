#include "engine/platform/XmlReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
namespace {

std::string nested(int depth, const std::string& inside = "") {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += "<a>";
    }
    text += inside;
    for (int i = 0; i < depth; ++i) {
        text += "</a>";
    }
    return text;
}

XmlRead read(std::string text, bool checkClosingTags = false) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    return readXml(doc, buffer.data(), checkClosingTags);
}

TEST(XmlReader, CountsTheDeepestNestingOfElementsOnly) {
    struct Case {
        const char* text;
        int depth;
    };
    for (const Case& c : {
             Case{"", 0},
             Case{"<a/>", 1},
             Case{"<a><b/><b/><b/></a>", 2},
             Case{"<TextureAtlas><SubTexture name=\"x\" x=\"0\"/><SubTexture/></TextureAtlas>", 2},
             Case{"<font><chars><char id=\"65\"/></chars></font>", 3},
             // Quoted values may hold '>' and "/>"; the element stays open.
             Case{"<a v=\"/>\" w='>'><b></b></a>", 2},
             // Comments, CDATA, declarations and doctypes open nothing.
             Case{"<?xml version=\"1.0\"?><!-- <b><b> --><a><![CDATA[<b><b>]]></a>", 1},
             Case{"<!DOCTYPE a [ <!ELEMENT a ANY> ]><a/>", 1},
             Case{"<!other <b> ><a/>", 1},
             // Unclosed elements all count.
             Case{"<a><a><a>", 3},
             // A quote opens a value only after an attribute's '='; in a name it is a letter.
             Case{"<a\"><b><b></b></b></a\">", 3},
             Case{"<a' x=\"'\"><b></b></a'>", 2},
             // The parser stops at a NUL byte, and so does the count.
             Case{"<a>\0<b><b><b>", 1},
         }) {
        EXPECT_EQ(xmlDepth(c.text, 1000), c.depth) << c.text;
    }
}

TEST(XmlReader, RefusesDeepNestingBeforeParsingAndReadsTheRest) {
    EXPECT_EQ(read(nested(XML_MAX_DEPTH)), XmlRead::Parsed);
    EXPECT_EQ(read(nested(XML_MAX_DEPTH + 1)), XmlRead::TooDeep);
    // Deep enough to overflow a recursive parser's stack, closed or not.
    EXPECT_EQ(read(nested(40'000)), XmlRead::TooDeep);
    EXPECT_EQ(read(std::string(3 * 200'000, '<').replace(0, 3, "<a>")), XmlRead::NotWellFormed);
    std::string open;
    for (int i = 0; i < 200'000; ++i) {
        open += "<a>";
    }
    EXPECT_EQ(read(open), XmlRead::TooDeep);
    // Hidden behind a comment, a doctype or a value, the nesting is still seen.
    EXPECT_EQ(read("<!-- x --><r>" + nested(1000) + "</r>"), XmlRead::TooDeep);
    EXPECT_EQ(read("<!DOCTYPE r [ ] ><r>" + nested(1000) + "</r>"), XmlRead::TooDeep);
    EXPECT_EQ(read("<r v=\"/>\">" + nested(1000) + "</r>"), XmlRead::TooDeep);
    // A quote in a tag's name hides nothing.
    EXPECT_EQ(read("<a\">" + nested(40'000)), XmlRead::TooDeep);
}

// The elements rapidxml has open at its deepest while reading text, failing or not: the
// deepest tree of the text itself or of a document made of a prefix of it (cut just after a '<'
// and one more character, where an element's name starts) closed by as many "</>" as it takes.
int parserDepth(std::string text) {
    text = text.substr(0, text.find('\0'));
    auto treeDepth = [](auto& self, const rapidxml::xml_node<>* node) -> int {
        int deepest = 0;
        for (auto* child = node->first_node(); child; child = child->next_sibling()) {
            if (child->type() == rapidxml::node_element) {
                deepest = std::max(deepest, 1 + self(self, child));
            }
        }
        return deepest;
    };
    // < 0: too few closers, > 0: too many, 0: parsed (depth in *depth).
    auto tryClosed = [&](size_t cut, int closers, int* depth) {
        std::string candidate = text.substr(0, cut);
        for (int i = 0; i < closers; ++i) {
            candidate += "</>";
        }
        std::vector<char> buffer(candidate.begin(), candidate.end());
        buffer.push_back('\0');
        rapidxml::xml_document<> doc;
        try {
            doc.parse<0>(buffer.data());
        } catch (const rapidxml::parse_error& error) {
            return std::string_view(error.what()) == "unexpected end of data" ? -1 : 1;
        }
        *depth = treeDepth(treeDepth, &doc);
        return 0;
    };
    // The whole text as it is; closers after it could join its last tag.
    int deepest = 0;
    tryClosed(text.size(), 0, &deepest);
    std::vector<size_t> cuts;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<') {
            cuts.push_back(i + 2);
        }
    }
    for (size_t cut : cuts) {
        int low = 0, high = int(cut) + 1;
        while (low <= high) {
            int middle = (low + high) / 2, depth = 0;
            int result = tryClosed(cut, middle, &depth);
            if (result == 0) {
                deepest = std::max(deepest, depth);
                break;
            }
            (result < 0 ? low : high) = result < 0 ? middle + 1 : middle - 1;
        }
    }
    return deepest;
}

TEST(XmlReader, TheCountIsNeverBelowTheParsersNesting) {
    // Pieces that change how a parser reads what follows: quotes, NULs, markup that hides tags.
    const std::vector<std::string> pieces{
        "<a>",       "<b>", "</a>",        "</>",  "<a/>",       "<a",
        "<a\"",      "<a'", " x=\"",       " y='", "\"",         "'",
        "=",         ">",   "/>",          "/",    "<",          std::string(1, '\0'),
        " ",         "t",   "&#",          ";",    "<!--",       "-->",
        "<![CDATA[", "]]>", "<?",          "?>",   "<!DOCTYPE ", "[",
        "]",         "<!",  "\xEF\xBB\xBF"};
    std::mt19937 random(34);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        int count = 1 + int(random() % 24);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % pieces.size()];
        }
        ASSERT_GE(xmlDepth(text, 1000), parserDepth(text)) << testing::PrintToString(text);
    }
}

TEST(XmlReader, MalformedTextIsReportedWithoutThrowing) {
    for (const char* text : {"<a>", "<a></b", "<a b=c/>", "text", "<a><!-- open", "<"}) {
        EXPECT_EQ(read(text), XmlRead::NotWellFormed) << text;
    }
    EXPECT_EQ(read("<a></b>"), XmlRead::Parsed);  // names of closing tags are not compared
    EXPECT_EQ(read("<a></b>", true), XmlRead::NotWellFormed);
    EXPECT_STREQ(describe(XmlRead::TooDeep), "XML nested too deeply");
    EXPECT_STREQ(describe(XmlRead::Parsed), "");
}

TEST(XmlReader, AParsedDocumentHoldsItsElements) {
    std::string text = "<r><SubTexture name=\"rock\"/></r>";
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rapidxml::xml_document<> doc;
    ASSERT_EQ(readXml(doc, buffer.data()), XmlRead::Parsed);
    ASSERT_NE(doc.first_node("r"), nullptr);
    EXPECT_STREQ(doc.first_node("r")->first_node()->first_attribute("name")->value(), "rock");
    // A document read again after a failure holds nothing of the earlier one.
    std::string bad = "<r>";
    std::vector<char> badBuffer(bad.begin(), bad.end());
    badBuffer.push_back('\0');
    EXPECT_EQ(readXml(doc, badBuffer.data()), XmlRead::NotWellFormed);
    EXPECT_EQ(doc.first_node(), nullptr);
}

}  // namespace
}  // namespace eng
