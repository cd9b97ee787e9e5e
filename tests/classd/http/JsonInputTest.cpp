/*
 * Feeds raw request bodies and single fields to the input checks and compares what they accept. A
 * refused body must also give a fitting reason in the error string, which is matched by a fragment
 * and not by its full text.
 */
#include "classd/http/JsonInput.h"

#include <gtest/gtest.h>

namespace {

using classd::JsonInput;

TEST(JsonInputTest, RefusesWhatIsNotOneSmallCleanObject) {
    // The limits used below are 2048 bytes and 32 levels. The body with 100000 brackets breaks
    // both and must be reported as too large, so size is judged before depth. The bytes c0 af are
    // an overlong UTF-8 form of a slash, which is invalid UTF-8.
    const std::pair<std::string, const char*> cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {"{\"a\":", "not JSON"},
        {std::string(3000, ' ') + "{}", "larger than"},
        {std::string(40, '[') + std::string(40, ']'), "nested deeper"},
        {"{\"a\":" + std::string(100000, '[') + "}", "larger than"},
        {"{\"a\":\"\\u0000\"}", "NUL"},
        {"{\"a\":\"\xff\"}", "not JSON"},
        {"{\"a\":\"\xc0\xaf\"}", "not JSON"},
    };
    for (const auto& [body, why] : cases) {
        std::string error;
        EXPECT_FALSE(JsonInput::parseObject(body, 2048, 32, error)) << body.substr(0, 40);
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(JsonInputTest, TakesObjectsWithBracketsInsideStrings) {
    std::string error;
    // With a depth limit of 2, the 100 brackets pass only if text inside strings is not counted as
    // nesting. The escaped quote must not end the string early; it is the 101st character of the
    // value.
    auto j =
        JsonInput::parseObject("{\"a\":\"" + std::string(100, '[') + "\\\"\"}", 2048, 2, error);
    ASSERT_TRUE(j) << error;
    EXPECT_EQ((*j)["a"].get<std::string>().size(), 101u);
}

TEST(JsonInputTest, RevisionIsAnIntegerFromZero) {
    // The largest number here is 2^64 - 1, which does not fit a signed 64-bit integer and must be
    // refused, not wrapped to -1.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {R"({"revision":0})", 0},
        {R"({"revision":12})", 12},
        {R"({"revision":-1})", std::nullopt},
        {R"({"revision":1.5})", std::nullopt},
        {R"({"revision":"3"})", std::nullopt},
        {R"({"revision":18446744073709551615})", std::nullopt},
        {R"({})", std::nullopt},
    };
    for (const auto& [body, want] : cases) {
        EXPECT_EQ(JsonInput::revisionField(nlohmann::json::parse(body)), want) << body;
    }
}

TEST(JsonInputTest, PupilNamesAndKinds) {
    EXPECT_TRUE(classd::isPupilName("Zoë"));
    EXPECT_TRUE(classd::isPupilName("Robert'); DROP TABLE records;--"));
    EXPECT_FALSE(classd::isPupilName(""));
    EXPECT_FALSE(classd::isPupilName(" Ann"));
    EXPECT_FALSE(classd::isPupilName("a/b"));
    EXPECT_FALSE(classd::isPupilName("tab\there"));
    EXPECT_FALSE(classd::isPupilName("\xc2\x85"));  // a C1 control
    // One character past the longest accepted run of plain letters would prove little alone; here
    // 65 letters are refused, as are 33 for a record kind below.
    EXPECT_FALSE(classd::isPupilName(std::string(65, 'a')));
    EXPECT_TRUE(classd::isRecordKind("progress"));
    EXPECT_FALSE(classd::isRecordKind("Progress"));
    EXPECT_FALSE(classd::isRecordKind("1st"));
    EXPECT_FALSE(classd::isRecordKind(std::string(33, 'a')));
}

}  // namespace
