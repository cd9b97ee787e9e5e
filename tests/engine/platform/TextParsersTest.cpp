/*
 * Checks three parsers of outside text: web addresses to open, start parameters, and scripts of
 * timed input. They are tested independently, each on text written in the test or, once, taken
 * from the readme. Bad input shows in the result: false for an address, nothing for an absent
 * parameter, and an error with its line number for a script.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/platform/InputScript.h"
#include "engine/platform/StartParameters.h"
#include "engine/platform/WebAddress.h"

namespace eng {
namespace {

TEST(WebAddress, AcceptsPlainHttpAndHttpsAddresses) {
    for (const char* url : {"http://example.com", "https://example.com/resources/ipad",
                            "HTTPS://Example.com:8080/a/b?x=1&y=2#top", "http://127.0.0.1/api",
                            "https://example.com/path%20with%20space"}) {
        EXPECT_TRUE(isOpenableWebAddress(url)) << url;
    }
}

TEST(WebAddress, RefusesOtherSchemesAndShellTricks) {
    // The scheme must stand at the very start, so a leading space or an http address inside a file
    // one is refused. Other entries have no host, a host beginning with a hyphen, which a command
    // could take for an option, or characters with a meaning to a shell.
    for (const char* url : {"",
                            "file:///etc/passwd",
                            "javascript:alert(1)",
                            "data:text/html,hi",
                            "ftp://example.com",
                            "example.com",
                            "http:/example.com",
                            "http://",
                            "http:///path",
                            "http://example.com/a b",
                            "http://example.com/;rm -rf ~",
                            "http://example.com/$(reboot)",
                            "http://example.com/`id`",
                            "http://example.com/'quoted'",
                            "http://example.com/\"q\"",
                            "http://x|cat",
                            "http://example.com/<script>",
                            "http://example.com/\nfile:///x",
                            "http://example.com/\\..",
                            "http://-oProxyCommand=x",
                            "http://ex\xc3\xa4mple.com",
                            " http://example.com",
                            "file://http://example.com"}) {
        EXPECT_FALSE(isOpenableWebAddress(url)) << url;
    }
    // The characters are all acceptable, so the length of 3019 alone causes the refusal.
    EXPECT_FALSE(isOpenableWebAddress("http://example.com/" + std::string(3000, 'a')));
}

TEST(StartParameters, ReadsEqualsSpaceAndBareForms) {
    // --save-dir takes the next word as its value, but --headless is followed by another option
    // and so becomes "true". The word stray follows an option that already has its value, so it
    // belongs to nothing. Of the two lang values the last wins.
    StartParameters p({"--istest=", "--save-dir", "/tmp/x y", "--headless", "--frames=400", "stray",
                       "--lang=de", "--lang=fr"});
    EXPECT_EQ(p.get("istest"), "");
    EXPECT_EQ(p.get("save-dir"), "/tmp/x y");
    EXPECT_EQ(p.get("headless"), "true");
    EXPECT_EQ(p.get("frames"), "400");
    EXPECT_EQ(p.get("lang"), "fr");
    EXPECT_EQ(p.get("stray"), std::nullopt);
    EXPECT_EQ(p.get("absent"), std::nullopt);

    const char* argv[] = {"shardmine", "--istest", "0"};
    EXPECT_EQ(StartParameters(3, argv).get("istest"), "0");
}

TEST(InputScript, ParsesTouchesKeysAndTextInFrameOrder) {
    auto script = InputScript::parse(
        "# a pupil types a name\n"
        "\n"
        "10 began 212.5 160\n"
        "12 moved 220 160 px id=3\n"
        "  5 key ctrl+shift+V\n"
        "14 text Zoë  Ng\r\n"
        "14 paste 42\n"
        "15 hover 1 2\n"
        "16 ended 220 160\n");
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.events.size(), 7u);
    // Events are ordered by frame, not by line: the key press is written third but comes first.
    // The two events of frame 14 keep their written order.
    EXPECT_EQ(script.events[0].frame, 5);
    auto key = std::get<ScriptKey>(script.events[0].action);
    EXPECT_EQ(key.key, Key::V);
    EXPECT_EQ(key.mods, (KeyMods{.alt = false, .ctrl = true, .shift = true}));

    auto began = std::get<ScriptTouch>(script.events[1].action);
    EXPECT_EQ(began.phase, ScriptTouch::Phase::Began);
    EXPECT_FLOAT_EQ(began.position.x, 212.5f);
    EXPECT_FALSE(began.windowPixels);
    EXPECT_EQ(began.touchId, 0);

    auto moved = std::get<ScriptTouch>(script.events[2].action);
    EXPECT_TRUE(moved.windowPixels);
    EXPECT_EQ(moved.touchId, 3);

    // The double space belongs to the text and stays, while the carriage return is dropped.
    EXPECT_EQ(std::get<ScriptText>(script.events[3].action).text, "Zoë  Ng");
    EXPECT_TRUE(std::get<ScriptText>(script.events[4].action).paste);
    EXPECT_EQ(std::get<ScriptTouch>(script.events[5].action).phase, ScriptTouch::Phase::Hover);
}

TEST(InputScript, ReportsTheFirstBadLine) {
    struct Case {
        const char* text;
        int line;
    };
    // In turn: a frame that is no number, a missing coordinate, an unknown action, an unknown key,
    // a modifier without a key, a negative id, a negative frame, a coordinate that is not a
    // number, and a word too many.
    for (const Case& c :
         {Case{"x began 1 2", 1}, Case{"1 began 1", 1}, Case{"1 began 1 2\n2 jump 1 2", 2},
          Case{"1 key Hyper", 1}, Case{"1 key alt+", 1}, Case{"1 began 1 2 id=-1", 1},
          Case{"-3 ended 1 2", 1}, Case{"1 began nan 2", 1}, Case{"1 key Enter now", 1}}) {
        auto script = InputScript::parse(c.text);
        EXPECT_FALSE(script.ok()) << c.text;
        EXPECT_EQ(script.errorLine, c.line) << c.text;
        // Nothing of a broken script is played, not even the lines before the bad one.
        EXPECT_TRUE(script.events.empty()) << c.text;
    }
}

TEST(InputScript, TheExampleInTheReadmeParses) {
    std::ifstream in(std::string(SHARDMINE_SOURCE_DIR) + "/README.md");
    ASSERT_TRUE(in);
    std::string line, script;
    bool inExample = false;
    while (std::getline(in, line)) {
        if (line.rfind("    # touches", 0) == 0) {
            inExample = true;
        }
        if (inExample) {
            // The example ends at the first line without the four-space indent, and an empty line
            // counts as one.
            if (line.rfind("    ", 0) != 0) {
                break;
            }
            script += line.substr(4) + "\n";
        }
    }
    auto parsed = InputScript::parse(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error << " at line " << parsed.errorLine;
    // This count must change along with the example in the readme.
    EXPECT_EQ(parsed.events.size(), 8u);
}

}  // namespace
}  // namespace eng
