#include "engine/platform/XmlReader.h"

#include <gtest/gtest.h>

#include <string>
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
