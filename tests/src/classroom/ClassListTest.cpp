#include "classroom/ClassList.h"

#include <gtest/gtest.h>

#include <set>

#include "classroom/TeacherPin.h"
#include "records/TeacherSet.h"

using namespace classroom;

namespace {

TEST(ClassList, ReadsBackWhatItWroteFromAFileAndALink) {
    ClassList list;
    list.names = {"Ann", "Bo", "Zoë", "Li Wei"};
    list.locked = true;
    list.pin = TeacherPin::hashWithSalt("1234", "0123456789abcdef", 10000);
    list.server = "https://classes.school.example";
    list.code = "ABCDE-23456";
    const ClassListRead read = readClassList(writeClassList(list));
    ASSERT_TRUE(read.list) << read.error;
    EXPECT_EQ(*read.list, list);
    const ClassListRead linked =
        readClassListLink("#class=" + records::toBase64url(writeClassList(list)));
    ASSERT_TRUE(linked.list) << linked.error;
    EXPECT_EQ(*linked.list, list);
}

TEST(ClassList, TakesTypedOrPastedNames) {
    const ClassListRead read = namesFromText("  Ann\nBo, Cy;\r\n\n Zoe\u0308 \n");
    ASSERT_TRUE(read.list) << read.error;
    // Trimmed, in one normal form.
    EXPECT_EQ(read.list->names, (std::vector<std::string>{"Ann", "Bo", "Cy", "Zoë"}));
}

TEST(ClassList, RefusesWhatCannotBeAClass) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "holds no names"},
        {"Ann\nann\nAnn", "twice"},
        {"Ann\nLi Wei\nLi_Wei", "twice"},
        {"<b>Ann</b>", "< or >"},
        {std::string(41, 'x'), "longer than 40"},
        {"Ann\x07", "control characters"},
        {std::string(20000, 'x'), "too many"},
    };
    for (const auto& [text, message] : cases) {
        const ClassListRead read = namesFromText(text);
        EXPECT_FALSE(read.list) << text;
        EXPECT_NE(read.error.find(message), std::string::npos) << read.error;
    }
    std::string many;
    for (int i = 0; i < 61; ++i) {
        many += "P" + std::to_string(i) + "\n";
    }
    EXPECT_NE(namesFromText(many).error.find("more than 60"), std::string::npos);
    EXPECT_FALSE(readClassList(R"({"format":"shardmine-class","version":1,"names":["A"],
                                   "pin":"1234"})")
                     .list);
    EXPECT_FALSE(readClassList(R"({"format":"shardmine-set","version":1})").list);
    // A class server named in a list: an origin, and a code only beside one.
    for (const char* extra :
         {R"("server":"https://school.example/x")", R"("server":"ftp://a.b")", R"("server":7)",
          R"("code":"ABCDE-23456")", R"("server":"https://a.b","code":"AB'; DROP")"}) {
        const std::string text =
            std::string(R"({"format":"shardmine-class","version":1,"names":["A"],)") + extra + "}";
        EXPECT_FALSE(readClassList(text).list) << text;
    }
    const ClassListRead named = readClassList(
        R"({"format":"shardmine-class","version":1,"names":["A"],"server":"HTTPS://School.Example/"})");
    ASSERT_TRUE(named.list) << named.error;
    EXPECT_EQ(named.list->server, "https://school.example");
    EXPECT_FALSE(readClassListLink("#class=***").list);
}

TEST(ClassList, TheFirstSixtyFourNamesLookDifferent) {
    std::set<std::pair<size_t, size_t>> looks;
    for (size_t i = 0; i < ClassList::COLOURS * ClassList::PICTURES; ++i) {
        looks.insert({ClassList::colourOf(i), ClassList::pictureOf(i)});
    }
    EXPECT_EQ(looks.size(), ClassList::COLOURS * ClassList::PICTURES);
}

}  // namespace
