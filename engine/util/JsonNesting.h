#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// How deeply a JSON text nests its brackets, counted outside strings, before it reaches a
// parser: the parser recurses once per level, so a text of a million "[" would take its stack.
// A text that nests deeper than any document of ours could is damaged or hostile and is never
// parsed.

// True when some bracket lies deeper than `maxDepth` levels; stops reading there.
bool jsonNestsDeeperThan(std::string_view text, size_t maxDepth);

}  // namespace eng
