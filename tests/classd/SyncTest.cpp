// The game's sync against the real server: devices that play while the server is down, a
// server killed while they send, and what each ends up with.
#include <gtest/gtest.h>

#include "classd/support/ClassdFixture.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/sdl/CurlHttpClient.h"
#include "general/Settings.h"
#include "model/ClassSync.h"

namespace {

using namespace classd_test;
using nlohmann::json;

// Documents whose entries are written once each, so that their union is a merge that loses
// nothing: the server's side of the sync is what is tested here.
class UnionDocuments : public SyncDocuments {
  public:
    std::vector<std::string> pupils() const override {
        std::vector<std::string> out;
        for (const auto& [pupil, doc] : docs) {
            out.push_back(pupil);
        }
        return out;
    }
    json document(const std::string& pupil) const override {
        auto it = docs.find(pupil);
        return it == docs.end() ? json::object() : it->second;
    }
    bool mergeIn(const std::string& pupil, const json& server) override {
        docs[pupil].update(server);
        return true;
    }
    std::map<std::string, json> docs;
};

// A device: the headless host with the desktop's HTTP, its documents and its sync.
struct Device {
    explicit Device(int port) {
        host.setHttpClient(std::make_unique<eng::CurlHttpClient>());
        sync.setServer("http://127.0.0.1:" + std::to_string(port));
    }
    // Plays a little: an entry written on this device only.
    void play(const std::string& pupil, const std::string& what) {
        docs.docs[pupil][what] = true;
        sync.pupilChanged(pupil);
    }
    // Steps the virtual clock until done() holds (replies come from real requests).
    bool runUntil(const std::function<bool()>& done, int rounds = 2000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            host.step(30);
            host.waitForWork(20);
            host.step();
        }
        return done();
    }
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = Settings::stageSize}};
    UnionDocuments docs;
    json persisted;
    ClassSync sync{host, docs, [this](const json& s) { persisted = s; }};
};

json serverDocument(long long classId, const std::string& pupil) {
    auto rows = sql(
        "SELECT body::text FROM records WHERE class_id = $1 AND pupil = $2 AND kind = 'progress'",
        {std::to_string(classId), pupil});
    return rows.empty() ? json() : json::parse(rows[0][0]);
}

TEST(SyncTest, DevicesPlayWhileTheServerIsDownAndEverythingMeetsAfterwards) {
    ClassdProcess server;
    std::string login = unique("teacher");
    ASSERT_TRUE(addTeacher(login, "a long teacher password"));
    NewClass klass = addClass(login, "Sync");
    Device a(server.port()), b(server.port());
    for (Device* d : {&a, &b}) {
        std::string problem = "unset";
        d->sync.join(klass.code, [&](const std::string& p) { problem = p; });
        ASSERT_TRUE(d->runUntil([&] { return problem != "unset"; }));
        ASSERT_EQ(problem, "");
    }
    a.play("Ann", "a-before");
    a.sync.syncNow();
    ASSERT_TRUE(a.runUntil([&] { return a.sync.state() == ClassSync::State::SYNCED; }));

    server.kill9();
    // Both play on; each says once that it is offline, and keeps everything.
    a.play("Ann", "a-offline-1");
    a.play("Bea", "a-offline-2");
    b.play("Ann", "b-offline-1");
    b.play("Cem", "b-offline-2");
    for (Device* d : {&a, &b}) {
        d->sync.syncNow();
        ASSERT_TRUE(d->runUntil([&] { return d->sync.state() == ClassSync::State::OFFLINE; }));
        EXPECT_TRUE(d->sync.takeOfflineNotice());
    }
    a.play("Ann", "a-offline-3");
    a.sync.syncNow();
    a.runUntil([] { return false; }, 30);
    EXPECT_FALSE(a.sync.takeOfflineNotice()) << "told once, not at every try";
    EXPECT_EQ(a.sync.queued(), 2u);

    ASSERT_TRUE(server.start());
    // They find the server again by themselves (the retry timer), then a new start of each
    // fetches what the other wrote.
    for (Device* d : {&a, &b}) {
        ASSERT_TRUE(d->runUntil([&] { return d->sync.state() == ClassSync::State::SYNCED; }))
            << d->sync.message();
    }
    for (Device* d : {&a, &b}) {
        d->docs.docs.try_emplace("Ann");
        d->sync.syncAll();
        ASSERT_TRUE(d->runUntil([&] { return d->sync.state() == ClassSync::State::SYNCED; }));
    }
    json ann = {
        {"a-before", true}, {"a-offline-1", true}, {"a-offline-3", true}, {"b-offline-1", true}};
    EXPECT_EQ(serverDocument(klass.id, "Ann"), ann);
    EXPECT_EQ(serverDocument(klass.id, "Bea"), json({{"a-offline-2", true}}));
    EXPECT_EQ(serverDocument(klass.id, "Cem"), json({{"b-offline-2", true}}));
    EXPECT_EQ(b.docs.docs["Ann"], ann) << "b has what a did";
    EXPECT_EQ(a.docs.docs["Ann"], ann);
}

TEST(SyncTest, AServerKilledInTheMiddleOfASyncLosesNothing) {
    ClassdProcess server;
    std::string login = unique("teacher");
    ASSERT_TRUE(addTeacher(login, "a long teacher password"));
    NewClass klass = addClass(login, "Kill");
    Device d(server.port());
    std::string problem = "unset";
    d.sync.join(klass.code, [&](const std::string& p) { problem = p; });
    ASSERT_TRUE(d.runUntil([&] { return problem != "unset"; }));
    constexpr int kPupils = 30;
    for (int i = 0; i < kPupils; ++i) {
        d.play("Pupil " + std::to_string(i), "entry");
    }
    d.sync.syncNow();
    // Part of the class is sent, then the server dies under the rest.
    ASSERT_TRUE(d.runUntil([&] { return d.sync.queued() < kPupils - 5; }, 5000));
    server.kill9();
    ASSERT_TRUE(d.runUntil([&] { return d.sync.state() == ClassSync::State::OFFLINE; }));
    EXPECT_GT(d.sync.queued(), 0u);
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(d.runUntil([&] { return d.sync.state() == ClassSync::State::SYNCED; }));
    for (int i = 0; i < kPupils; ++i) {
        EXPECT_EQ(serverDocument(klass.id, "Pupil " + std::to_string(i)), json({{"entry", true}}))
            << i;
    }
}

TEST(SyncTest, ARevokedDeviceIsToldClearly) {
    ClassdProcess server;
    std::string login = unique("teacher");
    ASSERT_TRUE(addTeacher(login, "a long teacher password"));
    NewClass klass = addClass(login, "Revoked");
    Device d(server.port());
    std::string problem = "unset";
    d.sync.join("WRONG-CODE0", [&](const std::string& p) { problem = p; });
    ASSERT_TRUE(d.runUntil([&] { return problem != "unset"; }));
    EXPECT_NE(problem.find("class code is not right"), std::string::npos) << problem;
    problem = "unset";
    d.sync.join(klass.code, [&](const std::string& p) { problem = p; });
    ASSERT_TRUE(d.runUntil([&] { return problem != "unset"; }));
    ASSERT_EQ(problem, "");
    sql("UPDATE devices SET revoked_at = now() WHERE class_id = $1", {std::to_string(klass.id)});
    d.play("Ann", "x");
    d.sync.syncNow();
    ASSERT_TRUE(d.runUntil([&] { return d.sync.state() == ClassSync::State::NOT_JOINED; }));
    EXPECT_NE(d.sync.message().find("join again"), std::string::npos) << d.sync.message();
    EXPECT_EQ(d.sync.queued(), 1u);
}

}  // namespace
