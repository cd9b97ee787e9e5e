// The sync mark says the sync's state in words, and the first outage in full.
#include "views/SyncMark.h"

#include <gtest/gtest.h>

#include "engine/platform/headless/HeadlessHost.h"
#include "general/Settings.h"

namespace {

using nlohmann::json;

// One pupil with an unchanging document and merges that succeed every time, so the state changes
// in the test come from its own calls, the scripted server answers and the passing steps.
class NoDocuments : public SyncDocuments {
  public:
    std::vector<std::string> pupils() const override { return {"Ann"}; }
    json document(const std::string&) const override { return {{"a", 1}}; }
    bool mergeIn(const std::string&, const json&) override { return true; }
};

TEST(SyncMarkTest, SaysEachStateInWordsAndTheFirstOutageInFull) {
    eng::HeadlessHost host{eng::HeadlessHost::Config{.stage = Settings::stageSize}};
    NoDocuments docs;
    ClassSync sync(host, docs, [](const json&) {});
    SyncMark mark(sync);
    EXPECT_FALSE(mark.visible()) << "no class server: no mark";
    sync.setServer("http://127.0.0.1:8080");
    EXPECT_TRUE(mark.visible());
    EXPECT_EQ(mark.text(), "Class: not joined");
    // A saved token is enough to count as joined, and with nothing waiting to be sent the mark
    // goes straight to synced.
    sync.restore({{"server", "http://127.0.0.1:8080"}, {"token", "device-token-123"}});
    EXPECT_EQ(mark.text(), "Class: synced");
    sync.pupilChanged("Ann");
    EXPECT_EQ(mark.text(), "Class: sending");
    sync.syncNow();
    host.answerHttp(0, {false, 0, "", "timeout"});
    host.step();
    EXPECT_EQ(mark.text(), ClassSync::OFFLINE_MESSAGE);
    EXPECT_FALSE(sync.takeOfflineNotice()) << "the mark took the notice";
    EXPECT_EQ(mark.hitTest({1, 1}), nullptr) << "never takes a tap";
    host.step(120);
    // After 120 steps the retry is not yet due. The next stretch, reckoned at 16 ms a step, adds
    // the full FIRST_RETRY_MS, and the second request must then be out.
    ASSERT_EQ(host.httpRequests().size(), 1u);
    host.step(int(ClassSync::FIRST_RETRY_MS / 16.0));
    ASSERT_EQ(host.httpRequests().size(), 2u);
    host.answerHttp(1, {true, 200, R"({"revision":1})", ""});
    host.step();
    EXPECT_EQ(mark.text(), "Class: synced");
}

}  // namespace
