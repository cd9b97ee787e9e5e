/*
 * Takes the in-memory record store through saving, loading, refusing writes and setting aside in
 * one sequence.
 */
#include "engine/platform/MemoryRecordStore.h"

#include <gtest/gtest.h>

TEST(MemoryRecordStore, SavesLoadsRefusesAndSetsAside) {
    eng::MemoryRecordStore store;
    EXPECT_EQ(store.load("a"), std::nullopt);
    ASSERT_TRUE(store.save("a", "one"));
    EXPECT_EQ(store.load("a"), "one");

    store.setRefuseWrites(true);
    EXPECT_FALSE(store.save("a", "two"));
    EXPECT_EQ(store.load("a"), "one");

    // Writes are still refused here, yet moving a record aside succeeds.
    ASSERT_TRUE(store.setAside("a"));
    EXPECT_EQ(store.load("a"), std::nullopt);
    ASSERT_EQ(store.setAsideRecords().size(), 1u);
    EXPECT_EQ(store.setAsideRecords()[0].second, "one");
    EXPECT_FALSE(store.setAside("a"));
}
