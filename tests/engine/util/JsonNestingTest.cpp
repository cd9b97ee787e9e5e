// The bracket count that keeps hostile JSON from the parser: brackets inside strings (escaped
// quotes among them) do not count, closers never let a later run of openers pass.
#include <gtest/gtest.h>

#include <string>

#include "engine/util/JsonNesting.h"

namespace {

struct Case {
    std::string text;
    size_t maxDepth;
    bool deeper;
};

TEST(JsonNesting, CountsOnlyBracketsOutsideStrings) {
    const std::string deep(100000, '[');
    const Case cases[] = {
        {"", 0, false},
        {"{}", 0, true},
        {"{}", 1, false},
        {R"({"a":[[1]]})", 3, false},
        {R"({"a":[[1]]})", 2, true},
        {R"({"a":"[[[[[[[["})", 1, false},
        {R"({"a":"\"[[[["})", 1, false},              // an escaped quote does not end the string
        {R"({"a":"\\"}[[[[)", 3, true},               // an escaped backslash does
        {"]]]]]]]]" + std::string(5, '['), 4, true},  // stray closers count nothing back
        {deep, 64, true},
        {"\"" + deep, 1, false},  // an unterminated string: the parser refuses it at once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eng::jsonNestsDeeperThan(c.text, c.maxDepth), c.deeper)
            << c.text.substr(0, 40) << " at most " << c.maxDepth;
    }
}

}  // namespace
