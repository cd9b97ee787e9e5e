// The API end to end: the real server over the test's PostgreSQL, driven as a device and as a
// teacher would.
#include <gtest/gtest.h>

#include "classd/support/ClassdFixture.h"

namespace {

using namespace classd_test;
using nlohmann::json;

// One server for the file's tests; each test makes its own teacher and class.
class ApiV1Test : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server_ = new ClassdProcess(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        login_ = unique("teacher");
        ASSERT_TRUE(addTeacher(login_, password_));
        klass_ = addClass(login_, "Class 4B");
        ASSERT_EQ(klass_.code.size(), 11u);
        client_ = server_->client();
    }

    httplib::Result putRecord(const std::string& token, const std::string& pupil,
                              long long revision, const json& document,
                              const std::string& kind = "progress") {
        return client_->Put(("/api/v1/pupils/" + pupil + "/records/" + kind).c_str(), bearer(token),
                            json{{"revision", revision}, {"document", document}}.dump(),
                            "application/json");
    }

    static ClassdProcess* server_;
    std::string login_;
    std::string password_ = "a long teacher password";
    NewClass klass_;
    std::unique_ptr<httplib::Client> client_;
};
ClassdProcess* ApiV1Test::server_ = nullptr;

TEST_F(ApiV1Test, ADeviceJoinsWithTheCodeAsTypedAndGetsAToken) {
    auto info = jsonOf(client_->Get("/api/v1"));
    EXPECT_EQ(info["api"], 1);
    std::string typed = klass_.code;
    for (char& c : typed) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    typed.erase(5, 1);
    auto r = client_->Post("/api/v1/join", json{{"code", typed}, {"device", "Laptop 3"}}.dump(),
                           "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 201) << r->body;
    auto j = jsonOf(r);
    std::string token = j["token"];
    EXPECT_EQ(j["class"]["name"], "Class 4B");
    auto cls = jsonOf(client_->Get("/api/v1/class", bearer(token)));
    EXPECT_EQ(cls["class"]["id"], klass_.id);
    EXPECT_EQ(cls["classList"]["revision"], 0);
    EXPECT_TRUE(cls["classList"]["document"].is_null());
    // Only digests are stored.
    EXPECT_TRUE(sql("SELECT 1 FROM devices WHERE token_digest = $1", {token}).empty());
    EXPECT_TRUE(sql("SELECT 1 FROM class_codes WHERE code_digest LIKE $1",
                    {"%" + klass_.code.substr(0, 5) + "%"})
                    .empty());
}

TEST_F(ApiV1Test, RecordsCarryARevisionAndAStaleWriteGetsTheCurrentDocument) {
    std::string a = join(*client_, klass_.code);
    std::string b = join(*client_, klass_.code);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    json first = {{"stars", {{"m1", 2}}}};
    auto r = putRecord(a, "Ann", 0, first);
    ASSERT_EQ(r->status, 200) << r->body;
    EXPECT_EQ(jsonOf(r)["revision"], 1);
    // The other device did not know of it: stale, and told what is there.
    r = putRecord(b, "Ann", 0, {{"stars", {{"m2", 3}}}});
    ASSERT_EQ(r->status, 409);
    auto stale = jsonOf(r);
    EXPECT_EQ(stale["revision"], 1);
    EXPECT_EQ(stale["document"], first);
    EXPECT_FALSE(stale["message"].get<std::string>().empty());
    json merged = {{"stars", {{"m1", 2}, {"m2", 3}}}};
    r = putRecord(b, "Ann", 1, merged);
    ASSERT_EQ(r->status, 200);
    EXPECT_EQ(jsonOf(r)["revision"], 2);
    // A write against a revision from the future is stale too.
    EXPECT_EQ(putRecord(a, "Ann", 7, first)->status, 409);

    auto got = jsonOf(client_->Get("/api/v1/pupils/Ann/records/progress", bearer(a)));
    EXPECT_EQ(got["revision"], 2);
    EXPECT_EQ(got["document"], merged);
    auto all = jsonOf(client_->Get("/api/v1/pupils/Ann/records", bearer(a)));
    ASSERT_EQ(all["records"].size(), 1u);
    EXPECT_EQ(all["records"][0]["kind"], "progress");
    EXPECT_EQ(client_->Get("/api/v1/pupils/Bea/records/progress", bearer(a))->status, 404);
}

TEST_F(ApiV1Test, ATeacherSignsInAndReadsTheWholeClass) {
    std::string device = join(*client_, klass_.code);
    putRecord(device, "Zoë", 0, {{"facts", {{"6x8", {{"right", 3}}}}}});
    putRecord(device, "Ann", 0, {{"stars", {{"m1", 1}}}});

    auto r =
        client_->Post("/api/v1/session", json{{"login", login_}, {"password", password_}}.dump(),
                      "application/json");
    ASSERT_EQ(r->status, 200) << r->body;
    std::string setCookie = r->get_header_value("Set-Cookie");
    for (const char* part : {"HttpOnly", "Secure", "SameSite=Strict", "Max-Age="}) {
        EXPECT_NE(setCookie.find(part), std::string::npos) << part << " in " << setCookie;
    }
    httplib::Headers cookie = {{"Cookie", setCookie.substr(0, setCookie.find(';'))}};
    auto classes = jsonOf(client_->Get("/api/v1/teacher/classes", cookie));
    ASSERT_EQ(classes["classes"].size(), 1u);
    EXPECT_EQ(classes["classes"][0]["id"], klass_.id);

    auto doc = client_->Put(
        ("/api/v1/teacher/classes/" + std::to_string(klass_.id) + "/class-list").c_str(), cookie,
        json{{"revision", 0}, {"document", {{"names", {"Ann", "Zoë"}}}}}.dump(),
        "application/json");
    ASSERT_EQ(doc->status, 200) << doc->body;
    auto whole = jsonOf(
        client_->Get(("/api/v1/teacher/classes/" + std::to_string(klass_.id)).c_str(), cookie));
    EXPECT_EQ(whole["classList"]["document"]["names"][1], "Zoë");
    ASSERT_EQ(whole["records"].size(), 2u);
    EXPECT_EQ(whole["records"][0]["pupil"], "Ann");
    EXPECT_EQ(whole["records"][1]["document"]["facts"]["6x8"]["right"], 3);
    // The device sees the class list the teacher wrote.
    auto seen = jsonOf(client_->Get("/api/v1/class", bearer(device)));
    EXPECT_EQ(seen["classList"]["revision"], 1);

    // Signing out ends the session on the server, not only in the browser.
    client_->Delete("/api/v1/session", cookie);
    EXPECT_EQ(client_->Get("/api/v1/teacher/classes", cookie)->status, 401);
}

// What a person sees when something is refused: a status and a sentence, one per case.
TEST_F(ApiV1Test, RefusalsSayClearlyWhy) {
    std::string device = join(*client_, klass_.code);
    std::string cookie = signIn(*client_, login_, password_);
    ASSERT_FALSE(cookie.empty());
    httplib::Headers teacher = {{"Cookie", cookie}};
    std::string classPath = "/api/v1/teacher/classes/" + std::to_string(klass_.id);

    auto expectRefusal = [&](const httplib::Result& r, int status, const std::string& error,
                             const std::string& words) {
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, status) << r->body;
        auto j = jsonOf(r);
        EXPECT_EQ(j["error"], error) << r->body;
        EXPECT_NE(j["message"].get<std::string>().find(words), std::string::npos) << r->body;
    };
    expectRefusal(client_->Post("/api/v1/join", R"({"code":"ZZZZZ-ZZZZZ"})", "application/json"),
                  403, "unknown-code", "class code is not right");
    expectRefusal(
        client_->Post("/api/v1/session", json{{"login", login_}, {"password", "wrong one"}}.dump(),
                      "application/json"),
        401, "wrong-sign-in", "not right");

    // A new code replaces the old one: the old one opens nothing, the new one does.
    auto fresh =
        jsonOf(client_->Post((classPath + "/code").c_str(), teacher, "", "application/json"));
    std::string newCode = fresh["code"];
    expectRefusal(
        client_->Post("/api/v1/join", json{{"code", klass_.code}}.dump(), "application/json"), 403,
        "unknown-code", "replaced");
    EXPECT_FALSE(join(*client_, newCode).empty());
    // Revoked: nothing joins; the devices already in stay in until they are removed too.
    ASSERT_EQ(client_->Delete((classPath + "/code").c_str(), teacher)->status, 200);
    EXPECT_TRUE(join(*client_, newCode).empty());
    EXPECT_EQ(client_->Get("/api/v1/class", bearer(device))->status, 200);
    ASSERT_EQ(client_->Delete((classPath + "/devices").c_str(), teacher)->status, 200);
    expectRefusal(client_->Get("/api/v1/class", bearer(device)), 401, "not-joined", "join again");

    // An expired session.
    sql("UPDATE sessions SET expires_at = now() - interval '1 second'"
        " WHERE teacher_id = (SELECT id FROM teachers WHERE login = $1)",
        {login_});
    expectRefusal(client_->Get("/api/v1/teacher/classes", teacher), 401, "signed-out",
                  "session has ended");
    expectRefusal(client_->Get("/api/v1/teacher/classes"), 401, "signed-out", "sign in");
}

}  // namespace
