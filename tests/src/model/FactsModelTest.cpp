#include "model/FactsModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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
    writeFile(files.folder() / "learning_facts.json", "{\"players\": {\"Ann\": [1, 2");
    facts.load();
    EXPECT_TRUE(facts.players().empty());
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(files.folder())) {
        keptAside =
            keptAside || entry.path().filename().string().rfind("learning_facts.corrupt-", 0) == 0;
    }
    EXPECT_TRUE(keptAside);

    // Impossible values (more right than asked, a negative count, no text; the question's
    // numbers missing, short, not numbers or beyond any question) are left out.
    writeFile(files.folder() / "learning_facts.json",
              R"({"players": {"Ann": [
                {"topic": 7, "objective": 2, "question": "2 x 3 = ?", "asked": 2, "right": 1,
                 "numbers": [2, 3, 0, 0, 0, 0, 0, 6]},
                {"topic": 7, "objective": 2, "question": "2 x 4 = ?", "asked": 1, "right": 5,
                 "numbers": [2, 4, 0, 0, 0, 0, 0, 8]},
                {"topic": 7, "objective": 2, "question": "2 x 5 = ?", "asked": -1, "right": 0,
                 "numbers": [2, 5, 0, 0, 0, 0, 0, 10]},
                {"topic": 7, "objective": 2, "asked": 1, "right": 0,
                 "numbers": [2, 6, 0, 0, 0, 0, 0, 12]},
                {"topic": 10, "objective": 1, "question": "1/4 = ?%", "asked": 1, "right": 0},
                {"topic": 10, "objective": 1, "question": "1/5 = ?%", "asked": 1, "right": 0,
                 "numbers": [1, 5]},
                {"topic": 10, "objective": 1, "question": "1/6 = ?%", "asked": 1, "right": 0,
                 "numbers": [1, "6", 0, 0, 0, 0, 0, 0]},
                {"topic": 12, "objective": 1, "question": "9²", "asked": 1, "right": 0,
                 "numbers": [9.22e18, 0, 0, 0, 0, 0, 0, 8.5e37]}, "junk"]}})");
    facts.load();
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

// A record over both caps at once (read from disk, as an older or hand-made one may be): the
// facts kept are exactly those that dropping the first-going fact one at a time would keep.
TEST_F(FactsModelTest, TrimmingARecordOverTheCapsKeepsWhatDroppingOneByOneWould) {
    struct Entry {
        std::string player, question, lastSeen;
        bool missed;
    };
    std::vector<Entry> entries;
    // Many players, some over their own cap, with ties in the time last seen.
    for (int p = 0; p < 30; ++p) {
        const int count = p % 7 == 0 ? 450 : 300;
        for (int i = 0; i < count; ++i) {
            char seen[32];
            std::snprintf(seen, sizeof seen, "2026-12-%02dT10:00:%02dZ", 1 + (i * 7 + p) % 20,
                          (i * 13) % 3);
            entries.push_back({"p" + std::to_string(p), std::to_string(i) + " + 1 = ?", seen,
                               (i * 31 + p) % 5 == 0});
        }
    }
    std::string text = R"({"players": {)";
    std::map<std::string, std::vector<const Entry*>> byPlayer;
    std::vector<std::string> order;
    for (const Entry& e : entries) {
        if (byPlayer[e.player].empty()) {
            order.push_back(e.player);
        }
        byPlayer[e.player].push_back(&e);
    }
    // The reference: the record's order (JSON objects are read sorted by key), then one at a
    // time the first of the never missed, longest unseen, in list order.
    std::sort(order.begin(), order.end());
    std::vector<std::vector<const Entry*>> lists;
    for (size_t k = 0; k < order.size(); ++k) {
        text += (k ? "," : "") + std::string("\"") + order[k] + "\": [";
        const auto& list = byPlayer[order[k]];
        for (size_t i = 0; i < list.size(); ++i) {
            text += (i ? "," : "") + std::string(R"({"topic": 1, "objective": 1, "question": ")") +
                    list[i]->question + R"(", "asked": 2, "right": )" +
                    (list[i]->missed ? "1" : "2") + R"(, "lastSeen": ")" + list[i]->lastSeen +
                    R"(", "numbers": [1, 1, 0, 0, 0, 0, 0, 2]})";
        }
        text += "]";
        lists.push_back(list);
    }
    text += "}}";
    auto first = [](const Entry* a, const Entry* b) {
        return a->missed != b->missed ? !a->missed : a->lastSeen < b->lastSeen;
    };
    for (auto& list : lists) {
        while (list.size() > FactsModel::MAX_FACTS_PER_PLAYER) {
            list.erase(std::min_element(list.begin(), list.end(), first));
        }
    }
    size_t total = 0;
    for (const auto& list : lists) {
        total += list.size();
    }
    std::map<std::string, int64_t> droppedForRoom;
    for (; total > FactsModel::MAX_FACTS; --total) {
        std::vector<const Entry*>* from = nullptr;
        std::vector<const Entry*>::iterator at;
        for (auto& list : lists) {
            auto candidate = std::min_element(list.begin(), list.end(), first);
            if (candidate != list.end() && (from == nullptr || first(*candidate, *at))) {
                from = &list;
                at = candidate;
            }
        }
        ++droppedForRoom[(*at)->player];
        from->erase(at);
    }

    writeFile(files.folder() / "learning_facts.json", text);
    facts.load();
    ASSERT_EQ(facts.players().size(), lists.size());
    for (size_t k = 0; k < lists.size(); ++k) {
        const auto& kept = facts.players()[k].second;
        ASSERT_EQ(kept.size(), lists[k].size()) << order[k];
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].question, lists[k][i]->question) << order[k];
        }
    }
    // What the cap over all players dropped is counted by player, and kept over a write.
    EXPECT_EQ(facts.droppedForRoom(), droppedForRoom);
    facts.count("p1", 1, 1, question("new + 1 = ?"), true, nullptr);
    facts.flush();
    facts.load();
    for (const auto& [player, count] : droppedForRoom) {
        EXPECT_GE(facts.droppedForRoom().at(player), count) << player;
    }
}

}  // namespace

// One fact per question, whichever objective asked it: the review lists it once, the report
// has one row, and a record written with a copy per objective is read back as one.
TEST_F(FactsModelTest, AQuestionIsOneFactWhicheverObjectiveAsksIt) {
    const ValueData q = question("? + 50 = 100", 50, 50, 100);
    const ValueData hit = crystal("40");
    facts.count("Ann", SubGameIds::ADDITION, 7, q, false, &hit);
    facts.count("Ann", SubGameIds::ADDITION, 9, q, true, nullptr);
    const auto listed = facts.factsOf("Ann", SubGameIds::ADDITION);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]->asked, 2);
    EXPECT_EQ(listed[0]->right, 1);
    EXPECT_EQ(listed[0]->objective, 9);  // the one that asked it last
    EXPECT_EQ(listed[0]->lastWrong, "40");

    const std::string numbers = R"("numbers":[50,50,0,0,0,0,0,100])";
    writeFile(files.folder() / "learning_facts.json",
              R"({"players":{"bo":[)"
              R"({"topic":2,"objective":7,"question":"? + 50 = 100","asked":3,"right":1,)"
              R"("lastWrong":"30","lastSeen":"2026-12-24T10:00:00Z","box":1,)" +
                  numbers +
                  R"(},{"topic":2,"objective":9,"question":"? + 50 = 100","asked":2,"right":2,)"
                  R"("lastWrong":"","lastSeen":"2026-12-24T11:00:00Z","box":3,)" +
                  numbers +
                  R"(},{"topic":3,"objective":9,"question":"? + 50 = 100","asked":1,"right":1,)"
                  R"("lastWrong":"","lastSeen":"2026-12-24T11:00:00Z","box":2,)" +
                  numbers + "}]}}");
    facts.load();
    const auto bo = facts.factsOf("bo");
    ASSERT_EQ(bo.size(), 2u);  // the subtraction one is another topic's question
    EXPECT_EQ(bo[0]->asked, 5);
    EXPECT_EQ(bo[0]->right, 3);
    EXPECT_EQ(bo[0]->objective, 9);
    EXPECT_EQ(bo[0]->box, 3);
    EXPECT_EQ(bo[0]->lastWrong, "30");  // a miss stays on record
}
