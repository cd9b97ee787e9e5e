/*
 * Drives the real top bar inside a MenuWorld: a test sets a status on the global models or taps a
 * button, then reads back what is visible, which dialogs were asked for and which screen is up. A
 * world has to start successfully before its bar can be reached. The link for the promotion is
 * checked in three stages: the address built from Settings, the parsing of a reply, and the two
 * together against a local HTTP server. Settings and the models are reached through static calls,
 * so each step works on the state the step before it left.
 */
#include "controller/UiButtonsController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/controls/KeyboardNavigator.h"

#include "engine/platform/sdl/CurlHttpClient.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/LinksReply.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "model/Urls.h"
#include "tests/engine/support/LocalHttpServer.h"
#include "tests/src/controller/MenuWorld.h"
#include "views/ui/MobileAds.h"
#include "views/ui/UiButtons.h"

using menutest::MenuWorld;

namespace {

TEST(TopBarTest, EachStatusShowsItsButtons) {
    MenuWorld world;
    ASSERT_TRUE(world.start());
    UiButtons& bar = *world.topBar().buttons();
    // The flags are the visibility expected of each part once the status is set; the status itself
    // is printed when a check fails, to tell the rows apart.
    struct Row {
        int32_t status;
        bool exit, menu, help, settings, title, logo, promotion;
    };
    const std::vector<Row> table{
        {AppModel::PLAYER_MENU, false, false, false, true, true, true, true},
        {AppModel::SUB_GAME_MENU, true, false, false, true, true, true, true},
        {AppModel::MISSION_MENU, true, false, false, true, true, true, false},
        {AppModel::GAME, false, true, true, true, false, false, false},
        {AppModel::INACTIVE, true, false, false, true, true, true, false},
    };
    // Opened on the entry screen: the first row holds already.
    EXPECT_EQ(world.status(), AppModel::PLAYER_MENU);
    // All rows run in one world, so each also checks the change from the row before: INACTIVE
    // after GAME shows that the exit button, title and logo come back after being hidden.
    for (const Row& r : table) {
        AppModel::model().setAppStatus(r.status);
        EXPECT_EQ(bar.exitButton().visible(), r.exit) << r.status;
        EXPECT_EQ(bar.menuButton().visible(), r.menu) << r.status;
        EXPECT_EQ(bar.helpButton().visible(), r.help) << r.status;
        EXPECT_EQ(bar.settingsButton().visible(), r.settings) << r.status;
        EXPECT_EQ(bar.title().visible(), r.title) << r.status;
        EXPECT_EQ(bar.logo().visible(), r.logo) << r.status;
        EXPECT_EQ(bar.promotion().visible(), r.promotion) << r.status;
        // Without the web option there is no subtitle object at all, not merely a hidden one, so
        // code that uses it has to check for null.
        EXPECT_EQ(bar.subtitle(), nullptr);
    }
    // The loading banner hides the whole bar; any other mission status shows it.
    for (int32_t s : {GameModel::PREPARE, GameModel::START, GameModel::PREPARE, GameModel::LOST}) {
        // PREPARE comes twice, so hiding is checked on a fresh bar and again after START has shown
        // it.
        GameModel::model().setStatus(s);
        EXPECT_EQ(world.topBar().visible(), s != GameModel::PREPARE) << s;
    }
}

TEST(TopBarTest, ButtonsOpenTheDialogsAndLeaveToTheMenus) {
    MenuWorld world;
    ASSERT_TRUE(world.start());
    UiButtons& bar = *world.topBar().buttons();
    ASSERT_TRUE(world.tap(bar.settingsButton())) << world.lastTapError;
    EXPECT_EQ(world.dialogs.calls, std::vector<std::string>{"settings"});
    // The logo has no action: it takes no touch (so shows no pressed state) and no focus.
    EXPECT_FALSE(bar.logo().touchable());
    EXPECT_FALSE(world.tap(bar.logo()));
    {
        // The navigator lives only in this block and is gone before the touches continue.
        eng::KeyboardNavigator navigator(*world.host);
        const auto focusable = navigator.focusables();
        EXPECT_EQ(std::count(focusable.begin(), focusable.end(), &bar.logo()), 0);
        // The settings button must be found once; otherwise an empty list would also satisfy the
        // check on the logo.
        EXPECT_EQ(std::count(focusable.begin(), focusable.end(), &bar.settingsButton()), 1);
    }
    EXPECT_TRUE(bar.logo().visible());
    PlayerModel& p = PlayerModel::model();
    ASSERT_TRUE(p.newUserData("Ann"));
    // addSubGame gives the index that setSubgame takes. Levels and difficulty are stored in the
    // current game, so it has to be chosen first. With both stored, selectSubGame(0) leads
    // straight to the missions.
    p.setSubgame(p.addSubGame(3));
    p.setLevels({1});
    p.setDifficulty(3);
    world.screens().selectSubGame(0);
    world.screens().selectMission(0);
    // Selecting the mission put the game into PREPARE, which hides the bar; until the status moves
    // on, a tap on the help button could not reach it.
    GameModel::model().setStatus(GameModel::START);  // the banner has gone
    ASSERT_TRUE(world.tap(bar.helpButton())) << world.lastTapError;
    EXPECT_EQ(world.dialogs.calls, (std::vector<std::string>{"settings", "help"}));
    ASSERT_TRUE(world.tap(bar.menuButton())) << world.lastTapError;
    EXPECT_EQ(world.status(), AppModel::MISSION_MENU);
    // The exit button is hidden during GAME, so the menu button has to be used first.
    ASSERT_TRUE(world.tap(bar.exitButton())) << world.lastTapError;
    EXPECT_EQ(world.screen(), ScreensModel::ENTRY_SCREEN);
    EXPECT_EQ(world.status(), AppModel::PLAYER_MENU);
    // Without a host for the promotion nothing was asked, and the empty button stays hidden.
    EXPECT_TRUE(world.host->httpRequests().empty());
    EXPECT_FALSE(bar.promotion().button().visible());
    EXPECT_TRUE(world.host->openedUrls().empty());
}

TEST(TopBarTest, AWebBuildShowsItsTopicUnderTheTitle) {
    MenuWorld world({{425, 320}, true});
    ASSERT_TRUE(world.start());
    UiButtons& bar = *world.topBar().buttons();
    ASSERT_NE(bar.subtitle(), nullptr);
    EXPECT_EQ(bar.subtitle()->text(), "Simplify Fractions");
    EXPECT_TRUE(bar.subtitle()->visible());
    // The subtitle is placed relative to the title, so moving the title must move it too.
    EXPECT_FLOAT_EQ(bar.subtitle()->x(), bar.title().x() + 50);
    AppModel::model().setAppStatus(AppModel::GAME);
    EXPECT_FALSE(bar.subtitle()->visible());
}

TEST(UrlsTest, TheLinksEndpointIsOnTheMakersHostOnly) {
    Settings::setMakerHost("");
    EXPECT_EQ(Urls::model().getAdsUrl(), "");
    Settings::setMakerHost("games.example.org");
    // With the first flag false the address carries android=1; with it true the query is left out.
    Settings::setPlatform(false, false);
    EXPECT_EQ(Urls::model().getAdsUrl(), "http://games.example.org/api/gamelinks?android=1");
    Settings::setPlatform(true, false);
    EXPECT_EQ(Urls::model().getAdsUrl(), "http://games.example.org/api/gamelinks");
    // A host that brings its own path and query gives the same empty address as no host.
    Settings::setMakerHost("evil.example/x?y");
    EXPECT_EQ(Urls::model().getAdsUrl(), "");
}

TEST(LinksReplyTest, OnlyAWellFormedReplyWithAWebAddressIsTaken) {
    // The text and url are compared only for a reply that is taken; the refused ones leave them
    // empty.
    struct Case {
        std::string body;
        bool taken;
        std::string text, url;
    };
    // The spaces around the text and the escaped ampersand are deliberate: the expected text is
    // trimmed and holds a plain "&".
    const std::string good =
        "<?xml version=\"1.0\"?><links><linkobject><text> More maths games &amp; puzzles "
        "</text><url>https://games.example.org/more</url></linkobject></links>";
    // The two accepted replies have different root elements, so the root's name does not matter.
    // The refused ones are empty, not XML, left open or wrongly nested, lack the linkobject or the
    // url, use another scheme than http or https, or have shell characters in the address. In the
    // last one the text alone fills LINKS_REPLY_MAX_BYTES, so the tags push the body over the
    // limit.
    const std::vector<Case> cases{
        {good, true, "More maths games & puzzles", "https://games.example.org/more"},
        {"<r><linkobject><text>Hi</text><url>http://a.example/</url></linkobject></r>", true, "Hi",
         "http://a.example/"},
        {"", false, "", ""},
        {"not xml at all", false, "", ""},
        {"<r><linkobject><text>Hi</text><url>http://a.example/</url></linkobject>", false, "", ""},
        {"<r><linkobject><text>Hi</url></linkobject></r>", false, "", ""},
        {"<r><text>Hi</text><url>http://a.example/</url></r>", false, "", ""},
        {"<r><linkobject><text>Hi</text></linkobject></r>", false, "", ""},
        {"<r><linkobject><text>Hi</text><url>file:///etc/passwd</url></linkobject></r>", false, "",
         ""},
        {"<r><linkobject><text>Hi</text><url>javascript:alert(1)</url></linkobject></r>", false, "",
         ""},
        {"<r><linkobject><text>Hi</text><url>http://a.example/$(reboot)</url></linkobject></r>",
         false, "", ""},
        {"<r><linkobject><text>" + std::string(LINKS_REPLY_MAX_BYTES, 'x') +
             "</text><url>http://a.example/</url></linkobject></r>",
         false, "", ""},
    };
    for (const Case& c : cases) {
        std::optional<GameLink> link = parseLinksReply(c.body);
        // The message shows at most 80 bytes of the body, which keeps the oversized case readable.
        ASSERT_EQ(link.has_value(), c.taken) << c.body.substr(0, 80);
        if (link) {
            EXPECT_EQ(link->text, c.text);
            EXPECT_EQ(link->url, c.url);
        }
    }
    // A long text is cut at a character boundary.
    std::string longText;
    // 150 characters of two bytes each make 300 bytes, more than the text may keep.
    for (int i = 0; i < 150; ++i) {
        longText += "\xC3\xA9";  // é
    }
    auto cut = parseLinksReply("<r><linkobject><text>" + longText +
                               "</text><url>https://a.example/</url></linkobject></r>");
    ASSERT_TRUE(cut);
    // The result fills the limit exactly, which fits whole two-byte characters only while
    // LINK_TEXT_MAX_BYTES is even; an odd limit would need a different expectation here.
    EXPECT_EQ(cut->text.size(), LINK_TEXT_MAX_BYTES);
    EXPECT_EQ(cut->text.substr(0, 2), "\xC3\xA9");
}

// The promotion against a real server on this machine: a good reply, a malformed one and an
// error, and the link opened only when tapped.
TEST(PromotionTest, TheLinkFromTheMakersServerIsShownAndOpenedWhenTapped) {
    struct Case {
        std::string path;
        int status;
        std::string body;
        std::string label;
        std::string link;
    };
    // The third body is well formed, so only its status of 500 can rule it out. An empty link
    // marks the cases in which nothing usable arrives.
    const std::vector<Case> cases{
        {"/api/gamelinks?android=1", 200,
         "<links><linkobject><text>Try Fraction Frenzy</text><url>https://games.example.org/"
         "ff</url></linkobject></links>",
         "Try Fraction Frenzy", "https://games.example.org/ff"},
        {"/api/gamelinks?android=1", 200, "<links><linkobject><text>Broken", "", ""},
        {"/api/gamelinks?android=1", 500,
         "<links><linkobject><text>x</text><url>https://a.example/</url>"
         "</linkobject></links>",
         "", ""},
        {"/elsewhere", 200, "", "", ""},  // the endpoint answers 404
    };
    for (const Case& c : cases) {
        // The server comes first because the world's host name needs its port, and it is destroyed
        // after the world that talks to it.
        eng::testing::LocalHttpServer server({{c.path, {c.status, c.body}}});
        MenuWorld world({{425, 320}, false, false, "127.0.0.1:" + std::to_string(server.port())});
        // The request is already recorded when start returns, so the real client has to be in
        // place before it.
        world.host->setHttpClient(std::make_unique<eng::CurlHttpClient>());
        ASSERT_TRUE(world.start());
        ASSERT_EQ(world.host->httpRequests().size(), 1u);
        EXPECT_EQ(world.host->httpRequests()[0].url,
                  "http://127.0.0.1:" + std::to_string(server.port()) + "/api/gamelinks?android=1");
        MobileAds& ads = world.topBar().buttons()->promotion();
        // A real reply takes real time: each round waits for work and steps one frame to let the
        // program take it in. After 100 rounds the loop gives up and the check below fails.
        for (int i = 0; i < 100 && !ads.replied(); ++i) {
            world.host->waitForWork(300);
            world.step();
        }
        // A failed request counts as replied too, so this holds for the 404 and the 500 as well.
        ASSERT_TRUE(ads.replied());
        EXPECT_EQ(ads.button().label(), c.label) << c.body;
        EXPECT_EQ(ads.link(), c.link);
        // Without a usable reply the promotion stays hidden rather than a blank, dead bar.
        EXPECT_EQ(ads.button().visible(), !c.link.empty()) << c.body;
        if (!c.link.empty()) {
            ASSERT_TRUE(world.tap(ads.button())) << world.lastTapError;
            // Exact equality shows that the tap opened the link once and that nothing was opened
            // before it.
            EXPECT_EQ(world.host->openedUrls(), std::vector<std::string>{c.link});
        }
    }
}

}  // namespace
