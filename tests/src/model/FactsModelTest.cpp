/*
 * Checks how FactsModel counts a player's answers to each question, rates them and keeps them on
 * disk. Answers go in through count() and stay in memory until flush() writes the record; a second
 * load() then plays the part of a restart by reading it back. The remaining tests feed load()
 * damaged text and push a player past the cap. A clock that moves one second per reading makes the
 * stored times predictable.
 */
#include "model/FactsModel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/platform/RecordStoreTestSupport.h"
#include "general/SubGameIds.h"
#include "src/model/ModelTestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Zero defaults let a test that cares only about the text leave the numbers out.
ValueData question(const std::string& text, double v1 = 0, double v2 = 0, double endValue = 0) {
    ValueData q;
    q.display = text;
    q.v1 = v1;
    q.v2 = v2;
    q.endValue = endValue;
    return q;
}

ValueData crystal(const std::string& display) {
    ValueData v;
    v.display = display;
    return v;
}

class FactsModelTest : public ::testing::Test {
  protected:
    // The clock is replaced before load() so that no real time can get into the record. With tick
    // = 65 it gives "2026-12-24T10:01:05Z".
    void SetUp() override {
        // Seconds counted on in fixed width, so later times sort after earlier ones.
        facts.setClock([this] {
            char text[32];
            std::snprintf(text, sizeof text, "2026-12-24T10:%02d:%02dZ", tick / 60, tick % 60);
            ++tick;
            return std::string(text);
        });
        facts.load();
    }
    // The clock function captures the fixture, while the model is not owned by it, so it has to be
    // taken out before the fixture is destroyed.
    void TearDown() override { facts.setClock({}); }

    testsupport::FileStoreFixture files;
    FactsModel& facts = FactsModel::model();
    int tick = 0;
};

TEST_F(FactsModelTest, CountsEachFactWithItsLastWrongValueAndBoxAndKeepsItOverARestart) {
    const ValueData q = question("7 x 8 = ?", 0, 56, 0);
    const ValueData hit = crystal("54");
    // One miss followed by two right answers to the same question. The miss hands over the crystal
    // that was hit, whose text becomes the last wrong value.
    facts.count("Ann", SubGameIds::MULTIPLICATION, 12, q, false, &hit);
    facts.count("Ann", SubGameIds::MULTIPLICATION, 12, q, true, nullptr);
    facts.count("Ann", SubGameIds::MULTIPLICATION, 12, q, true, nullptr);
    facts.count("Ann", SubGameIds::MULTIPLICATION, 12, question("6 x 7 = ?"), true, nullptr);
    // A wrong answer may come without a hit crystal.
    facts.count("Bo", SubGameIds::ADDITION, 1, question("3 + 4 = ?"), false, nullptr);
    // Nothing on disk until the mission ends.
    EXPECT_FALSE(std::filesystem::exists(files.folder() / "learning_facts.json"));
    EXPECT_TRUE(facts.dirty());
    facts.flush();
    EXPECT_FALSE(facts.dirty());

    facts.load();
    const auto ann = facts.factsOf("Ann");
    ASSERT_EQ(ann.size(), 2u);
    EXPECT_EQ(ann[0]->question, "7 x 8 = ?");
    EXPECT_EQ(ann[0]->asked, 3);
    EXPECT_EQ(ann[0]->right, 2);
    // Later right answers do not clear the last wrong value.
    EXPECT_EQ(ann[0]->lastWrong, "54");
    EXPECT_EQ(ann[0]->box, 3);
    // The clock is read once per count, starting at tick 0, so the third answer carries second 02.
    EXPECT_EQ(ann[0]->lastSeen, "2026-12-24T10:00:02Z");
    EXPECT_EQ(ann[0]->numbers[1], 56);
    // Box 3 after two right answers in a row rates as sure, a single right answer as getting
    // there, and a fact that was only missed as missing.
    EXPECT_EQ(learning::surenessOf(*ann[0]), learning::Sureness::Sure);
    EXPECT_EQ(learning::surenessOf(*ann[1]), learning::Sureness::GettingThere);
    ASSERT_EQ(facts.factsOf("Bo", SubGameIds::ADDITION).size(), 1u);
    EXPECT_EQ(facts.factsOf("Bo", SubGameIds::MULTIPLICATION).size(), 0u);
    EXPECT_EQ(learning::surenessOf(*facts.factsOf("Bo")[0]), learning::Sureness::Missing);
    EXPECT_TRUE(facts.factsOf("Nobody").empty());
}

TEST_F(FactsModelTest, ADamagedRecordIsKeptAsideAndBadEntriesAreDropped) {
    // The text breaks off inside the list, so it cannot be parsed at all. The whole file is then
    // set aside under a new name and the model starts empty.
    writeFile(files.folder() / "learning_facts.json", "{\"players\": {\"Ann\": [1, 2");
    facts.load();
    EXPECT_TRUE(facts.players().empty());
    bool keptAside = false;
    // The folder is searched by prefix because the rest of the kept file's name is not fixed here.
    for (const auto& entry : std::filesystem::directory_iterator(files.folder())) {
        keptAside =
            keptAside || entry.path().filename().string().rfind("learning_facts.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);

    // Impossible values (more right than asked, a negative count, no text) are left out.
    writeFile(files.folder() / "learning_facts.json",
              R"({"players": {"Ann": [
                {"topic": 7, "objective": 2, "question": "2 x 3 = ?", "asked": 2, "right": 1},
                {"topic": 7, "objective": 2, "question": "2 x 4 = ?", "asked": 1, "right": 5},
                {"topic": 7, "objective": 2, "question": "2 x 5 = ?", "asked": -1, "right": 0},
                {"topic": 7, "objective": 2, "asked": 1, "right": 0}, "junk"]}})");
    facts.load();
    // Bad entries are dropped one by one without losing their neighbours. The surviving entry has
    // no box, time or last wrong value, so those fields are optional.
    ASSERT_EQ(facts.factsOf("Ann").size(), 1u);
    EXPECT_EQ(facts.factsOf("Ann")[0]->question, "2 x 3 = ?");
}

TEST_F(FactsModelTest, TheRecordIsCappedKeepingWhatWasMissed) {
    // One missed fact first, then more never-missed facts than the cap allows.
    facts.count("Ann", SubGameIds::ADDITION, 1, question("9 + 9 = ?"), false, nullptr);
    // With the miss this makes 21 facts more than the cap. Values i = 0 to 20 are dropped, so the
    // oldest correct fact left is the one for i = 21.
    for (size_t i = 0; i < FactsModel::MAX_FACTS_PER_PLAYER + 20; ++i) {
        facts.count("Ann", SubGameIds::ADDITION, 1, question(std::to_string(i) + " + 1 = ?"), true,
                    nullptr);
    }
    const auto ann = facts.factsOf("Ann");
    EXPECT_EQ(ann.size(), FactsModel::MAX_FACTS_PER_PLAYER);
    EXPECT_EQ(ann.front()->question, "9 + 9 = ?");  // the miss stays
    EXPECT_EQ(ann[1]->question, "21 + 1 = ?");      // the 21 oldest correct ones went
    // A long text is cut.
    facts.count("Ann", 2, 1, question(std::string(1000, 'a')), true, nullptr);
    EXPECT_EQ(facts.factsOf("Ann").back()->question.size(), FactsModel::MAX_TEXT);
    facts.flush();
    // An upper bound on the file for a player whose record is full.
    EXPECT_LT(std::filesystem::file_size(files.folder() / "learning_facts.json"), 200000u);
}

}  // namespace
