/*
 * Follows the window's size, fullscreen flag and display from memory to the record and back.
 * remember() changes the state and marks it unsaved, save() writes it only if it is unsaved, and
 * load() replaces it with the stored record or the defaults. An in-memory store takes the place of
 * files, which lets the tests count writes, refuse them and see which records were set aside.
 */
#include "model/WindowStateModel.h"

#include <gtest/gtest.h>

#include "engine/platform/MemoryRecordStore.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "src/model/ModelTestSupport.h"

namespace {

class WindowStateModelTest : public ::testing::Test {
  protected:
    // The empty store must be in use before load(), or the shared model would read whatever store
    // the test before left in place.
    void SetUp() override {
        testsupport::useRecords(store);
        window.load();
    }

    eng::MemoryRecordStore store;
    WindowStateModel& window = WindowStateModel::model();
};

}  // namespace

TEST_F(WindowStateModelTest, WithoutARecordTheDefaultWindowIsUsed) {
    EXPECT_FALSE(window.stored());
    EXPECT_EQ(window.state(), (eng::WindowState{WindowStateModel::DEFAULT_SIZE, false, 0}));
    EXPECT_FALSE(window.unsaved());
}

TEST_F(WindowStateModelTest, ARememberedStateIsWrittenOnSaveAndReadBackOnTheNextRun) {
    testsupport::KeyRecorder recorder;
    {
        testsupport::Listening listening(window, recorder);
        EXPECT_TRUE(window.remember({{1200, 700}, true, 1}));
        EXPECT_FALSE(window.remember({{1200, 700}, true, 1}));  // no change, no news
    }
    EXPECT_EQ(recorder.keys, (std::vector<std::string>{"window"}));
    EXPECT_TRUE(window.unsaved());
    EXPECT_FALSE(store.load(WindowStateModel::RECORD));  // nothing written before save()
    ASSERT_TRUE(window.save());
    EXPECT_FALSE(window.unsaved());
    // The count is taken after the first write, so an equal count later shows that the second
    // save() succeeded without touching the store.
    int saves = store.saveCount();
    EXPECT_TRUE(window.save());  // nothing new: no write
    EXPECT_EQ(store.saveCount(), saves);

    window.load();
    EXPECT_TRUE(window.stored());
    EXPECT_EQ(window.state(), (eng::WindowState{{1200, 700}, true, 1}));
}

TEST_F(WindowStateModelTest, SizesAreKeptBetweenTheSmallestWindowAndTheLargestSide) {
    const eng::WindowSize min = WindowStateModel::MIN_SIZE;
    const int max = WindowStateModel::MAX_SIDE;
    struct Case {
        eng::WindowSize given, kept;
    };
    // Each side is limited on its own: {-5, 900} gets the smallest width but keeps its height of
    // 900, and a size exactly at the minimum passes unchanged.
    const Case cases[] = {
        {{1, 1}, min},
        {{-5, 900}, {min.width, 900}},
        {{900, 100}, {900, min.height}},
        {{100000, 100000}, {max, max}},
        {min, min},
        {{1024, 768}, {1024, 768}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowStateModel::clampSize(c.given), c.kept) << c.given.width;
    }
    // remember() applies the same limits as clampSize and also raises a negative display, here -4,
    // to 0.
    window.remember({{2, 3}, false, -4});
    EXPECT_EQ(window.state(), (eng::WindowState{min, false, 0}));
}

TEST_F(WindowStateModelTest, AStoredRecordIsReadWithinLimitsAndABrokenOneIsKeptAside) {
    struct Case {
        std::string text;
        bool accepted;
        eng::WindowState state;
    };
    const eng::WindowSize def = WindowStateModel::DEFAULT_SIZE;
    // Numbers out of range are pulled into range and the record still counts as stored; a missing
    // display reads as 0. A side or flag of the wrong type, a non-object or broken JSON rejects
    // the whole record, so even a valid height of 700 beside a bad width gives way to the default
    // size.
    const Case cases[] = {
        {R"({"width":1000,"height":700,"fullscreen":false,"display":0})",
         true,
         {{1000, 700}, false, 0}},
        {R"({"width":10,"height":99999999,"fullscreen":true})",
         true,
         {{WindowStateModel::MIN_SIZE.width, WindowStateModel::MAX_SIDE}, true, 0}},
        {R"({"width":"big","height":700,"fullscreen":false})", false, {def, false, 0}},
        {R"({"width":1000,"height":700,"fullscreen":"yes"})", false, {def, false, 0}},
        {R"([1000,700])", false, {def, false, 0}},
        {"{not json", false, {def, false, 0}},
    };
    for (const Case& c : cases) {
        store.save(WindowStateModel::RECORD, c.text);
        // The store is shared by all cases and its set-aside list grows, so each case compares
        // with the count just before its own load().
        size_t aside = store.setAsideRecords().size();
        window.load();
        EXPECT_EQ(window.stored(), c.accepted) << c.text;
        EXPECT_EQ(window.state(), c.state) << c.text;
        EXPECT_EQ(store.setAsideRecords().size(), aside + (c.accepted ? 0 : 1)) << c.text;
    }
}

TEST_F(WindowStateModelTest, ARefusedWriteIsTriedAgainAtTheNextSave) {
    window.remember({{1000, 800}, false, 0});
    store.setRefuseWrites(true);
    EXPECT_FALSE(window.save());
    // A failed save leaves the state marked unsaved; without that the second save() would find
    // nothing new and skip the write.
    EXPECT_TRUE(window.unsaved());
    store.setRefuseWrites(false);
    EXPECT_TRUE(window.save());
    window.load();
    EXPECT_EQ(window.state().windowed, (eng::WindowSize{1000, 800}));
}
