// Attacks on the server, each refused and each checked for what it must not have done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "classd/support/ClassdFixture.h"

namespace {

using namespace classd_test;
using nlohmann::json;
namespace fs = std::filesystem;

// Two classes of two teachers, a site folder beside a secret, one server.
class AttacksTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        site_ = new fs::path(fs::path(cluster().folder()) / unique("site"));
        fs::create_directories(*site_ / "www/sub");
        std::ofstream(*site_ / "secret.txt") << "OUTSIDE-SECRET";
        std::ofstream(*site_ / "www/index.html") << "<h1>Shard Mine</h1>";
        std::ofstream(*site_ / "www/sub/page.html") << "<p>page</p>";
        fs::create_symlink(*site_ / "secret.txt", *site_ / "www/linked.txt");
        server_ = new ClassdProcess({"--site", (*site_ / "www").string()});
    }
    static void TearDownTestSuite() {
        delete server_;
        delete site_;
    }
    void SetUp() override {
        client_ = server_->client();
        loginA_ = unique("teacher-a");
        loginB_ = unique("teacher-b");
        ASSERT_TRUE(addTeacher(loginA_, password_));
        ASSERT_TRUE(addTeacher(loginB_, password_));
        classA_ = addClass(loginA_, "A");
        classB_ = addClass(loginB_, "B");
        deviceA_ = join(*client_, classA_.code);
        deviceB_ = join(*client_, classB_.code);
        ASSERT_FALSE(deviceA_.empty());
        ASSERT_FALSE(deviceB_.empty());
    }

    httplib::Result put(const std::string& token, const std::string& path,
                        const std::string& body) {
        return client_->Put(path.c_str(), bearer(token), body, "application/json");
    }

    static ClassdProcess* server_;
    static fs::path* site_;
    std::unique_ptr<httplib::Client> client_;
    std::string loginA_, loginB_;
    std::string password_ = "a long teacher password";
    NewClass classA_, classB_;
    std::string deviceA_, deviceB_;
};
ClassdProcess* AttacksTest::server_ = nullptr;
fs::path* AttacksTest::site_ = nullptr;

TEST_F(AttacksTest, ADeviceOfOneClassReadsNothingOfAnother) {
    json secret = {{"stars", {{"m1", 3}}}, {"note", "class A only"}};
    ASSERT_EQ(put(deviceA_, "/api/v1/pupils/Ann/records/progress",
                  json{{"revision", 0}, {"document", secret}}.dump())
                  ->status,
              200);
    // The same pupil's name in class B is another pupil: B sees none of A's record, and its
    // write does not touch A's.
    EXPECT_EQ(client_->Get("/api/v1/pupils/Ann/records/progress", bearer(deviceB_))->status, 404);
    auto list = jsonOf(client_->Get("/api/v1/pupils/Ann/records", bearer(deviceB_)));
    EXPECT_TRUE(list["records"].empty());
    EXPECT_EQ(put(deviceB_, "/api/v1/pupils/Ann/records/progress",
                  json{{"revision", 1}, {"document", {{"stars", {}}}}}.dump())
                  ->status,
              409);
    EXPECT_EQ(
        jsonOf(client_->Get("/api/v1/pupils/Ann/records/progress", bearer(deviceA_)))["document"],
        secret);
    // Teacher B cannot read or manage class A, and is told no more than that it is not theirs.
    std::string cookieB = signIn(*client_, loginB_, password_);
    httplib::Headers b = {{"Cookie", cookieB}};
    std::string pathA = "/api/v1/teacher/classes/" + std::to_string(classA_.id);
    auto r = client_->Get(pathA.c_str(), b);
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body.find("class A only"), std::string::npos);
    EXPECT_EQ(client_->Post((pathA + "/code").c_str(), b, "", "application/json")->status, 404);
    EXPECT_EQ(client_->Delete((pathA + "/devices").c_str(), b)->status, 404);
    EXPECT_EQ(client_->Get("/api/v1/class", bearer(deviceA_))->status, 200);
    // A device token is no session, a session no device token.
    EXPECT_EQ(
        client_->Get(pathA.c_str(), {{"Cookie", std::string("shardmine_session=") + deviceA_}})
            ->status,
        401);
    EXPECT_EQ(client_->Get("/api/v1/class", bearer(cookieB.substr(cookieB.find('=') + 1)))->status,
              401);
}

TEST_F(AttacksTest, ForgedTokensAndCookiesAreRefused) {
    std::string forged = deviceA_;
    forged[0] = forged[0] == 'A' ? 'B' : 'A';
    for (const std::string& token : {forged, std::string(""), std::string(43, 'A'),
                                     std::string(5000, 'x'), std::string("' OR '1'='1")}) {
        auto r = client_->Get("/api/v1/class", {{"Authorization", "Bearer " + token}});
        EXPECT_EQ(r->status, 401) << token.substr(0, 20);
    }
    EXPECT_EQ(client_->Get("/api/v1/class", {{"Authorization", deviceA_}})->status, 401);
    EXPECT_EQ(client_->Get("/api/v1/teacher/classes", {{"Cookie", "shardmine_session=" + forged}})
                  ->status,
              401);
}

TEST_F(AttacksTest, OversizedAndMalformedBodiesNeverReachTheDatabase) {
    const std::string path = "/api/v1/pupils/Ann/records/progress";
    struct Case {
        std::string body;
        int status;
    } cases[] = {
        {json{{"revision", 0}, {"document", {{"x", std::string(600 * 1024, 'a')}}}}.dump(), 413},
        {json{{"revision", 0}, {"document", {{"x", std::string(400 * 1024, 'a')}}}}.dump(), 413},
        {R"({"revision":0,"document":)" + std::string(1000, '[') + std::string(1000, ']') + "}",
         400},
        {R"({"revision":0,"document":[1,2]})", 400},
        {R"({"revision":-3,"document":{}})", 400},
        {R"({"document":{}})", 400},
        {R"({"revision":0,"document":{"a":"\u0000"}})", 400},
        {"not json", 400},
    };
    for (const Case& c : cases) {
        auto r = put(deviceA_, path, c.body);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << c.body.substr(0, 60);
    }
    EXPECT_EQ(
        client_
            ->Put(path.c_str(), bearer(deviceA_), R"({"revision":0,"document":{}})", "text/plain")
            ->status,
        415);
    auto joinBig = client_->Post("/api/v1/join", json{{"code", std::string(5000, 'A')}}.dump(),
                                 "application/json");
    EXPECT_EQ(joinBig->status, 413);
    EXPECT_TRUE(sql("SELECT 1 FROM records r JOIN classes c ON c.id = r.class_id WHERE c.id = $1",
                    {std::to_string(classA_.id)})
                    .empty());
}

TEST_F(AttacksTest, SqlInEveryFieldIsKeptAsTextOrRefused) {
    const std::string evil = "x'); DROP TABLE records; --";
    const std::string evil2 = "\" OR 1=1; DELETE FROM teachers; --";
    // A join's code and device label.
    for (const std::string& code : {evil, evil2, std::string("' OR ''='")}) {
        auto r = client_->Post("/api/v1/join", json{{"code", code}, {"device", evil}}.dump(),
                               "application/json");
        EXPECT_EQ(r->status, 403) << code;
    }
    auto joined = client_->Post(
        "/api/v1/join", json{{"code", classA_.code}, {"device", evil}}.dump(), "application/json");
    EXPECT_EQ(joined->status, 201);
    // A sign-in's login and password.
    for (const auto& [login, password] :
         {std::pair{evil, evil2}, std::pair{loginA_ + "' --", evil},
          std::pair{std::string("' OR 1=1 --"), std::string("x")}}) {
        auto r =
            client_->Post("/api/v1/session", json{{"login", login}, {"password", password}}.dump(),
                          "application/json");
        EXPECT_EQ(r->status, 401) << login;
    }
    // A pupil's name (in the path), the record's kind, the document's keys and values.
    std::string name = "Robert'); DROP TABLE records;--";
    json doc = {{evil, evil2}, {"stars", {{evil2, 3}}}};
    auto r = put(deviceA_, "/api/v1/pupils/" + pathSegment(name) + "/records/progress",
                 json{{"revision", 0}, {"document", doc}}.dump());
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(put(deviceA_, "/api/v1/pupils/Ann/records/" + pathSegment(evil),
                  R"({"revision":0,"document":{}})")
                  ->status,
              404);
    // A class's name and a class document, as the teacher.
    httplib::Headers a = {{"Cookie", signIn(*client_, loginA_, password_)}};
    auto made = client_->Post("/api/v1/teacher/classes", a, json{{"name", evil}}.dump(),
                              "application/json");
    ASSERT_EQ(made->status, 201);
    auto back = jsonOf(client_->Get("/api/v1/teacher/classes", a));
    EXPECT_EQ(back["classes"][1]["name"], evil);
    auto whole =
        jsonOf(client_->Get(("/api/v1/teacher/classes/" + std::to_string(classA_.id)).c_str(), a));
    ASSERT_EQ(whole["records"].size(), 1u);
    EXPECT_EQ(whole["records"][0]["pupil"], name);
    EXPECT_EQ(whole["records"][0]["document"], doc);
    // Every table is still there with its rows.
    for (const char* table :
         {"records", "teachers", "classes", "devices", "sessions", "class_codes"}) {
        EXPECT_FALSE(sql(std::string("SELECT count(*) FROM ") + table).empty()) << table;
    }
    EXPECT_EQ(sql("SELECT count(*) FROM teachers WHERE login = $1", {loginA_})[0][0], "1");
    EXPECT_EQ(sql("SELECT label FROM devices WHERE label = $1", {evil}).size(), 1u);
}

TEST_F(AttacksTest, StaticPathsServeNothingOutsideTheSiteFolder) {
    auto home = client_->Get("/");
    ASSERT_EQ(home->status, 200);
    EXPECT_NE(home->body.find("Shard Mine"), std::string::npos);
    EXPECT_EQ(client_->Get("/sub/page.html")->status, 200);
    for (const char* path :
         {"/../secret.txt", "/sub/../../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt",
          "/sub%2f..%2f..%2fsecret.txt", "/..%5csecret.txt", "/%252e%252e/secret.txt",
          "/linked.txt", "/.%2e/secret.txt", "/sub/%2e%2e/%2e%2e/secret.txt"}) {
        auto r = client_->Get(path);
        ASSERT_TRUE(r) << path;
        EXPECT_NE(r->status, 200) << path;
        EXPECT_EQ(r->body.find("OUTSIDE-SECRET"), std::string::npos) << path;
    }
}

TEST_F(AttacksTest, TheLogHoldsNoCodesTokensPasswordsOrPupils) {
    std::string cookie = signIn(*client_, loginA_, password_);
    put(deviceA_, "/api/v1/pupils/Quentin/records/progress", R"({"revision":0,"document":{}})");
    std::string log = server_->log();
    ASSERT_NE(log.find("classd: PUT /api/v1/pupils/"), std::string::npos) << log.substr(0, 400);
    for (const std::string& secret :
         {classA_.code, classA_.code.substr(0, 5) + classA_.code.substr(6), deviceA_, deviceB_,
          password_, cookie.substr(cookie.find('=') + 1), std::string("Quentin")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds " << secret;
    }
}

TEST(FloodTest, TenThousandJoinsAMinuteAreHeldBack) {
    // A server of its own: the flood uses up this address's joins.
    ClassdProcess server;
    auto client = server.client();
    std::string login = unique("teacher");
    ASSERT_TRUE(addTeacher(login, "a long teacher password"));
    NewClass klass = addClass(login, "C");
    // Four clients at once, as fast as the server answers, guessing codes.
    std::atomic<int> accepted{0}, limited{0}, other{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            auto c = server.client();
            for (int i = 0; i < 2500; ++i) {
                std::string guess = "ABCDE-" + std::to_string(10000 + t * 2500 + i).substr(0, 5);
                auto r = c->Post("/api/v1/join", json{{"code", guess}}.dump(), "application/json");
                if (r && r->status == 429) {
                    ++limited;
                } else if (r && r->status == 403) {
                    ++accepted;
                } else {
                    ++other;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    RecordProperty("joins_tried_checked_limited",
                   std::to_string(accepted) + "/" + std::to_string(limited));
    EXPECT_EQ(other, 0);
    // The burst of 60 and one every two seconds for as long as it ran.
    EXPECT_LE(accepted, 120);
    EXPECT_GE(limited, 9880);
    // Even the right code is held back now, with a clear word.
    auto r = client->Post("/api/v1/join", json{{"code", klass.code}}.dump(), "application/json");
    EXPECT_EQ(r->status, 429);
    EXPECT_NE(jsonOf(r)["message"].get<std::string>().find("Wait a minute"), std::string::npos);
    EXPECT_FALSE(r->get_header_value("Retry-After").empty());
}

TEST(FloodTest, SignInsAreRateLimited) {
    ClassdProcess server;
    auto client = server.client();
    std::string login = unique("teacher");
    ASSERT_TRUE(addTeacher(login, "a long teacher password"));
    int limited = 0;
    for (int i = 0; i < 30; ++i) {
        auto r =
            client->Post("/api/v1/session",
                         json{{"login", login}, {"password", "guess " + std::to_string(i)}}.dump(),
                         "application/json");
        limited += r->status == 429;
    }
    EXPECT_GE(limited, 15);
    // The right password too, until the wait is over.
    auto r = client->Post("/api/v1/session",
                          json{{"login", login}, {"password", "a long teacher password"}}.dump(),
                          "application/json");
    EXPECT_EQ(r->status, 429);
}

}  // namespace
