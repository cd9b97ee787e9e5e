/*
 * Checks the record store that sits on a plain key-value storage, using a map in place of a real
 * one. The store builds each key from a prefix and the record's name, and its calls reach
 * MapStorage, which reads and writes a map the test can inspect directly. Two switches on
 * MapStorage imitate a storage that refuses writes and one owned by another tab. The clock is
 * fixed, so set-aside keys are predictable.
 */
#include "engine/platform/KeyValueRecordStore.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// A storage in memory that can be told to refuse writes (a full or switched-off storage).
class MapStorage : public eng::KeyValueStorage {
  public:
    // Keeps a reference, so the map must outlive this object.
    explicit MapStorage(std::map<std::string, std::string>& values) : _values(values) {}
    std::optional<std::string> get(const std::string& key) override {
        auto it = _values.find(key);
        return it == _values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool set(const std::string& key, const std::string& value) override {
        // The check comes before the map is touched, so a refused write leaves the earlier value.
        // remove does not look at this flag.
        if (refuse) {
            return false;
        }
        _values[key] = value;
        return true;
    }
    bool remove(const std::string& key) override { return _values.erase(key) > 0; }
    bool usedElsewhere() override { return elsewhere; }
    bool refuse = false;
    bool elsewhere = false;

  private:
    std::map<std::string, std::string>& _values;
};

// Ties the map, the storage and the store together for one test. Members are destroyed in reverse
// order, so the store, which owns the storage, goes before the map the storage refers to. The
// storage member is a non-owning pointer for flipping the switches.
struct Store {
    std::map<std::string, std::string> values;
    MapStorage* storage = nullptr;
    std::unique_ptr<eng::KeyValueRecordStore> store;
    Store() {
        auto s = std::make_unique<MapStorage>(values);
        // Taken before the move below, which leaves s empty.
        storage = s.get();
        // 2024-03-05 06:07:08 UTC, as the desktop names set-aside records.
        store = std::make_unique<eng::KeyValueRecordStore>(std::move(s), "shardmine/", [] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(1709618828));
        });
    }
};

TEST(KeyValueRecordStore, KeepsRecordsUnderThePrefix) {
    Store s;
    EXPECT_EQ(s.store->load("game_progress"), std::nullopt);
    EXPECT_TRUE(s.store->save("game_progress", "{\"a\":1}"));
    EXPECT_EQ(s.values.at("shardmine/game_progress"), "{\"a\":1}");
    EXPECT_EQ(s.store->load("game_progress"), "{\"a\":1}");
    EXPECT_TRUE(s.store->save("game_progress", "{}"));
    EXPECT_EQ(s.store->load("game_progress"), "{}");
}

TEST(KeyValueRecordStore, RefusesNamesThatAreNoRecordNames) {
    Store s;
    for (const char* name : {"", "../x", "a/b", "a.b", "zoë"}) {
        EXPECT_FALSE(s.store->save(name, "x")) << name;
        EXPECT_EQ(s.store->load(name), std::nullopt) << name;
        EXPECT_FALSE(s.store->setAside(name)) << name;
    }
    // An untouched map rules out a write under any key, including a set-aside one.
    EXPECT_TRUE(s.values.empty());
}

TEST(KeyValueRecordStore, ARefusedWriteKeepsTheOldRecord) {
    Store s;
    ASSERT_TRUE(s.store->save("high_scores", "old"));
    s.storage->refuse = true;
    EXPECT_FALSE(s.store->save("high_scores", "new"));
    EXPECT_EQ(s.store->load("high_scores"), "old");
}

TEST(KeyValueRecordStore, ReadsButNeverWritesWhileAnotherTabOwnsTheStorage) {
    Store s;
    ASSERT_TRUE(s.store->save("game_progress", "first tab's players"));
    ASSERT_TRUE(s.store->save("userSettings", "not json"));
    EXPECT_FALSE(s.store->usedElsewhere());
    s.storage->elsewhere = true;
    EXPECT_TRUE(s.store->usedElsewhere());
    EXPECT_EQ(s.store->load("game_progress"), "first tab's players");
    EXPECT_FALSE(s.store->save("game_progress", "second tab's players"));
    EXPECT_FALSE(s.store->save("high_scores", "x"));
    EXPECT_FALSE(s.store->setAside("userSettings"));
    const std::map<std::string, std::string> expected{
        {"shardmine/game_progress", "first tab's players"}, {"shardmine/userSettings", "not json"}};
    // Comparing the whole map also catches an added key, such as a high_scores record or a
    // set-aside copy.
    EXPECT_EQ(s.values, expected);
}

TEST(KeyValueRecordStore, SetsAnUnreadableRecordAsideLikeTheDesktop) {
    Store s;
    EXPECT_FALSE(s.store->setAside("userSettings"));  // nothing to set aside
    ASSERT_TRUE(s.store->save("userSettings", "not json 1"));
    ASSERT_TRUE(s.store->setAside("userSettings"));
    EXPECT_EQ(s.store->load("userSettings"), std::nullopt);
    EXPECT_EQ(s.values.at("shardmine/userSettings.corrupt-20240305T060708Z"), "not json 1");
    // A second one in the same second never replaces the first.
    ASSERT_TRUE(s.store->save("userSettings", "not json 2"));
    ASSERT_TRUE(s.store->setAside("userSettings"));
    EXPECT_EQ(s.values.at("shardmine/userSettings.corrupt-20240305T060708Z"), "not json 1");
    EXPECT_EQ(s.values.at("shardmine/userSettings.corrupt-20240305T060708Z-1"), "not json 2");
    // Where the copy cannot be written, the record stays where it is.
    ASSERT_TRUE(s.store->save("userSettings", "not json 3"));
    // With writes refused the copy fails, and the record must not be removed then, or its only
    // text would be lost.
    s.storage->refuse = true;
    EXPECT_FALSE(s.store->setAside("userSettings"));
    EXPECT_EQ(s.store->load("userSettings"), "not json 3");
}

}  // namespace
