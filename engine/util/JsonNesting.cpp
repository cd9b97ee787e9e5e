/*
 * Scans once with a depth counter and a string flag, without recursion and without matching
 * bracket kinds.
 */
#include "engine/util/JsonNesting.h"

namespace eng {

bool jsonNestsDeeperThan(std::string_view text, size_t maxDepth) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;  // the escaped character, a quote among them
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and a third open bracket returns true.
            if (++depth > maxDepth) {
                return true;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closers leave depth at 0, since size_t would wrap.
            --depth;
        }
    }
    return false;
}

}  // namespace eng
