// The class server screen through the real screens: a link's server waits, shown in full,
// until the teacher (past the PIN) joins it; a typed address and code join; what goes wrong is
// said on the screen. Pictures at "ld" and "hd" in <build>/screens/.
#include "views/ui/ClassServerScreen.h"

#include <gtest/gtest.h>

#include "classroom/ClassList.h"
#include "classroom/TeacherPin.h"
#include "model/ClassJoinModel.h"
#include "model/ClassroomModel.h"
#include "model/HandedOver.h"
#include "model/ScreensModel.h"
#include "records/JsonFields.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/ClassroomScreen.h"
#include "views/ui/EntryScreen.h"
#include "views/ui/PinScreen.h"

using menutest::MenuWorld;

namespace {

// Builds the fragment part of a class link. The base64url alphabet has no "+" or "/", so the list
// can stand in a link as it is.
std::string classLink(const classroom::ClassList& list) {
    return "#class=" + records::toBase64url(classroom::writeClassList(list));
}

// Wraps the menu world with the steps these tests share. A constructor cannot use ASSERT_TRUE, so
// the result of start() is kept in ok and each test checks it first.
struct World {
    explicit World(eng::WindowSize window = {480, 320}) : world({window}) { ok = world.start(); }
    // The steps after the tap let its effects show before the next check. They run on a miss as
    // well; the result tells whether the tap hit.
    bool tap(const eng::DisplayObject& o) {
        const bool hit = world.tap(o);
        world.step(2);
        return hit;
    }
    template <class V>
    V& view(const char* id) {
        return world.view<V>(id);
    }
    ClassServerScreen& screen() { return view<ClassServerScreen>(ScreensModel::CLASS_SERVER); }
    // Entry, Classroom, Class server, and the PIN when the device has one.
    bool open(const std::string& pin) {
        // The second tap is tried only if the first one hit, since the Classroom screen is reached
        // through it.
        if (!tap(view<EntryScreen>(ScreensModel::ENTRY_SCREEN).classroomButton()) ||
            !tap(view<ClassroomScreen>(ScreensModel::CLASSROOM).classServerButton())) {
            return false;
        }
        // An empty pin means none is expected, so the class server screen must then appear
        // directly.
        if (!pin.empty()) {
            if (world.screen() != ScreensModel::PIN) {
                return false;
            }
            auto& keys = view<PinScreen>(ScreensModel::PIN);
            for (char digit : pin) {
                // Results of the key taps are not checked here; a missed key shows in the final
                // screen check, as the PIN would not be accepted.
                tap(keys.key(std::string(1, digit)));
            }
            tap(keys.key("OK"));
        }
        return world.screen() == ScreensModel::CLASS_SERVER;
    }
    // Counts answered requests too, so the number only grows: the second try in a test makes it 2.
    size_t requests() const { return world.host->httpRequests().size(); }
    MenuWorld world;
    bool ok = false;
};

TEST(ClassServerScreenTest, ALinksServerWaitsForTheTeachersPinThenJoins) {
    World w;
    ASSERT_TRUE(w.ok);
    classroom::ClassList list;
    list.names = {"Ann", "Bo"};
    // The hash travels in the link with the names, so the PIN guards this device once the link is
    // opened.
    list.pin = *classroom::TeacherPin::hash("2468", 10000);
    list.server = "https://classes.other.example";
    list.code = "ABCDE-23456";
    const handedover::Outcome outcome = handedover::openFragment(classLink(list));
    ASSERT_TRUE(outcome.ok) << outcome.message;
    // Gives a request time to go out, so that the zero below means something.
    w.world.step(10);
    EXPECT_EQ(w.requests(), 0u) << "nothing sent to a server a link named";

    ASSERT_TRUE(w.open("2468")) << w.world.lastTapError;
    ClassServerScreen& s = w.screen();
    EXPECT_EQ(s.server().text(), "https://classes.other.example");
    EXPECT_EQ(s.code().text(), "ABCDE-23456");
    EXPECT_EQ(s.status().text(),
              "A link named this class server. Join only if it is your school's.");
    ASSERT_TRUE(w.world.capture("class_server_ld_1_offered"));
    // Still nothing after the right PIN: opening the screen sends no request, only the Join button
    // does.
    EXPECT_EQ(w.requests(), 0u);

    ASSERT_TRUE(w.tap(s.joinButton()));
    ASSERT_EQ(w.requests(), 1u);
    EXPECT_EQ(w.world.host->httpRequests()[0].url, "https://classes.other.example/api/v1/join");
    // The host holds the request until answerHttp, so the waiting message can be checked in
    // between.
    EXPECT_EQ(s.status().text(), ClassJoinModel::JOINING_MESSAGE);
    // The first argument is the request's index in httpRequests(), counted from 0.
    w.world.host->answerHttp(
        0, {true, 201, R"({"token":"device-token-0123456789","class":{"id":1,"name":"Class 4B"}})",
            ""});
    w.world.step(2);
    EXPECT_EQ(s.status().text(), "This device is in the class: Class 4B");
    EXPECT_EQ(s.problem().text(), "");
    // Joining uses up the link's offer.
    EXPECT_FALSE(ClassJoinModel::model().offered());
}

// Three tries fail in three places: the address check on the device, the server's answer and the
// connection.
TEST(ClassServerScreenTest, ATypedServerAndCodeJoinAndWhatGoesWrongIsSaid) {
    World w;
    ASSERT_TRUE(w.ok);
    ASSERT_TRUE(w.open("")) << w.world.lastTapError;
    ClassServerScreen& s = w.screen();
    EXPECT_EQ(s.status().text(), "This device is not in a class on a class server.");
    s.server().setText("school.example");
    s.code().setText("ABCDE-23456");
    ASSERT_TRUE(w.tap(s.joinButton()));
    EXPECT_EQ(s.problem().text(), ClassJoinModel::BAD_ADDRESS_MESSAGE);
    EXPECT_EQ(w.requests(), 0u);

    s.server().setText("http://192.168.1.20:8080");
    // Well formed but wrong in its last character, so it is the server that refuses it.
    s.code().setText("ABCDE-2345X");
    ASSERT_TRUE(w.tap(s.joinButton()));
    ASSERT_EQ(w.requests(), 1u);
    // A refusal with a JSON body: the screen shows the body's "message", not its "error" word.
    w.world.host->answerHttp(
        0,
        {true, 403, R"({"error":"unknown-code","message":"This class code is not right."})", ""});
    w.world.step(2);
    EXPECT_EQ(s.problem().text(), "This class code is not right.");
    ASSERT_TRUE(w.world.capture("class_server_ld_2_wrong_code"));

    s.code().setText("ABCDE-23456");
    ASSERT_TRUE(w.tap(s.joinButton()));
    ASSERT_EQ(w.requests(), 2u);
    // No HTTP status at all, as when the connection fails. The screen then uses its own words, so
    // only a part of them is looked for.
    w.world.host->answerHttp(1, {false, 0, "", "connection refused"});
    w.world.step(2);
    EXPECT_NE(s.problem().text().find("cannot be reached"), std::string::npos)
        << s.problem().text();
}

// Checks only that the screen opens and the picture is taken; nothing is joined.
TEST(ClassServerScreenTest, PicturesAtHd) {
    World w({1334, 750});
    ASSERT_TRUE(w.ok);
    ASSERT_TRUE(w.open("")) << w.world.lastTapError;
    w.screen().server().setText("https://classes.school.example");
    w.screen().code().setText("ABCDE-23456");
    // setText runs no steps by itself, unlike tap, so the world is stepped before the picture.
    w.world.step(2);
    ASSERT_TRUE(w.world.capture("class_server_hd"));
}

}  // namespace
