#pragma once

#include <string_view>

// Builds without exceptions (the web build may) have rapidxml report errors to a handler
// instead; XmlReader.cpp gives it one. Include rapidxml through this header only.
#if !defined(__cpp_exceptions) && !defined(RAPIDXML_NO_EXCEPTIONS)
#define RAPIDXML_NO_EXCEPTIONS
#endif
#include <rapidxml/rapidxml.hpp>

namespace eng {

// rapidxml parses nested elements by recursion, so a deep enough document would overflow the
// stack; nothing of ours nests deeper than a few levels.
constexpr int XML_MAX_DEPTH = 256;

enum class XmlRead { Parsed, NotWellFormed, TooDeep };

// Parses text (NUL-terminated; the document points into it, and parsing changes it) into doc.
// Element nesting deeper than XML_MAX_DEPTH is refused before parsing. Throws nothing, with or
// without exceptions in the build.
XmlRead readXml(rapidxml::xml_document<>& doc, char* text, bool checkClosingTags = false);

// Why a text was not read, for messages ("" when it was).
const char* describe(XmlRead result);

// The deepest nesting of elements in text, counted without recursion by the parser's own steps;
// counting stops once it passes limit. Like the parser it reads up to the first NUL byte. Never
// less than the nesting rapidxml would reach before it stops.
int xmlDepth(std::string_view text, int limit = XML_MAX_DEPTH);

}  // namespace eng
