/*
 * Runs the question framework with a scripted generator, so that the values drawn, the number of
 * redraws and the objective that asks are all predictable. makeTopic() puts a ScriptedLogic inside
 * a SubGame and also hands out a plain pointer to it, through which a test sets the script and
 * reads the counters. A topic first fills a ValueSet with distinct values where it can, then
 * getQuestion() picks a value and one of the questions its active objectives offer about it. The
 * remaining tests cover the records these steps rely on: ValueData, Level, LevelData and
 * SubGameGroup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/util/ScriptedUniform.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/SubGame.h"
#include "subgameslogic/SubGameGroup.h"
#include "subgameslogic/ValueData.h"

namespace {

// Values come from a script of numbers (repeated); a question asks for the value itself and
// records in v1 the objective that asked it.
class ScriptedLogic : public BaseSublevelLogic {
  public:
    // Must not be empty, since its size is the divisor when the next number is picked.
    std::vector<double> script{1};
    // Zero leaves the set size to the caller; a positive count is multiplied by the number of
    // active objectives.
    int32_t perLevel = 0;
    // Runs on across sets, so a second set continues the script where the first one stopped.
    int calls = 0;
    // Gets an entry for each draw, including those rejected as duplicates.
    std::vector<int32_t> levelsUsed;

    std::vector<std::unique_ptr<Level>> getLevels() override {
        std::vector<std::unique_ptr<Level>> levels;
        levels.push_back(std::make_unique<Level>(1, "First", "one", LevelData()));
        // The three objectives cover the forms a year can take: absent, a single number and a
        // list.
        levels.push_back(
            std::make_unique<Level>(2, "Second", "two", LevelData(nlohmann::json{{"year", 2}})));
        levels.push_back(std::make_unique<Level>(3, "Third", "three",
                                                 LevelData(nlohmann::json{{"year", {3, 4}}})));
        return levels;
    }
    void generateAnswer(const Level& level, ValueData& value) override {
        // The record may be a reused one, so old fields are cleared first; a leftover would count
        // when values are compared.
        value.reset();
        value.endValue = script[static_cast<std::size_t>(calls++) % script.size()];
        value.display = std::to_string(int(value.endValue));
        levelsUsed.push_back(level.id());
    }
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override {
        if (level.id() == 3) {
            return;  // objective 3 asks nothing
        }
        // The question carries the chosen value's endValue, which is what makes that value its
        // right answer: for 8 the text is "? = 8".
        ValueData& q = _compatibleAnswers.add();
        q.endValue = chosen.endValue;
        q.levelId = level.id();  // not compared by equal
        q.display = "? = " + chosen.display;
    }
    int32_t getPerLevelCount(int32_t) const override { return perLevel; }
};

std::unique_ptr<SubGame> makeTopic(ScriptedLogic** logic) {
    // The typed pointer has to be taken before ownership moves into the SubGame. It is valid only
    // as long as the returned topic lives.
    auto owned = std::make_unique<ScriptedLogic>();
    *logic = owned.get();
    return std::make_unique<SubGame>("Scripted", 42, std::move(owned), true, 1, 0);
}

TEST(ValueData, ResetSetDataAndEqualIgnoreTextAndLevel) {
    ValueData a;
    a.display = "12";
    a.v1 = 1;
    a.v7 = 7;
    a.levelId = 9;
    a.endValue = 12;
    ValueData b;
    // Copying takes the text and the objective along, although comparing ignores both.
    b.setData(a);
    EXPECT_EQ(b.display, "12");
    EXPECT_EQ(b.levelId, 9);
    EXPECT_TRUE(b.equal(a));
    b.display = "other";
    b.levelId = 1;
    EXPECT_TRUE(b.equal(a));
    // Unlike the text, a numeric field counts: 0 against 7 makes the records differ.
    b.v7 = 0;
    EXPECT_FALSE(b.equal(a));
    b.reset();
    EXPECT_TRUE(b.display.empty());
    EXPECT_TRUE(b.equal(ValueData{}));
}

TEST(Level, TitleCarriesIdAndYears) {
    struct Case {
        nlohmann::json data;
        const char* title;
    };
    // The id comes first, and years, if there are any, follow in brackets joined by "&".
    const Case cases[] = {
        {nlohmann::json::object(), "1. Multiples of up to 12"},
        {{{"year", 2}}, "1. Multiples of up to 12 (Y2)"},
        {{{"year", {3, 4}}}, "1. Multiples of up to 12 (Y3 & Y4)"},
        {{{"year", {4, 5, 6}}}, "1. Multiples of up to 12 (Y4 & Y5 & Y6)"},
    };
    for (const Case& c : cases) {
        const Level level(1, "Multiples of up to 12", "x12", LevelData(c.data));
        EXPECT_EQ(level.title(), c.title);
        EXPECT_EQ(level.shortTitle(), "x12");
        EXPECT_EQ(level.tab(), 1);
    }
    const Level none(1, "t", "s", LevelData());
    const Level single(2, "t", "s", LevelData({{"year", 2}}));
    const Level list(3, "t", "s", LevelData({{"year", {3, 4}}}));
    // Without year data an objective belongs to no year, rather than to all of them.
    EXPECT_FALSE(none.hasYear(1));
    EXPECT_TRUE(single.hasYear(2));
    EXPECT_FALSE(single.hasYear(3));
    EXPECT_TRUE(list.hasYear(4));
    EXPECT_FALSE(list.hasYear(5));
}

TEST(LevelData, ReadsNumbersListsAndFlags) {
    const LevelData data({{"min", {21, 3}}, {"max", 9}, {"fact", 0.1}, {"shuffle", true}});
    EXPECT_EQ(data.number("fact"), 0.1);
    // Asking a list for a plain number gives its first entry, 21 of {21, 3}.
    EXPECT_EQ(data.number("min"), 21);
    EXPECT_EQ(data.entry("min", 1), 3);
    // An index past the end gives the caller's fallback instead of failing.
    EXPECT_EQ(data.entry("min", 2, -1), -1);
    // A single number behaves as a list of one: entry 0 is 9, and entry 1 falls back to 5.
    EXPECT_EQ(data.entry("max", 0), 9);
    EXPECT_EQ(data.entry("max", 1, 5), 5);
    EXPECT_EQ(data.number("step", 1), 1);
    EXPECT_EQ(data.size("min"), 2u);
    EXPECT_EQ(data.size("max"), 1u);
    EXPECT_EQ(data.size("step"), 0u);
    EXPECT_TRUE(data.flag("shuffle"));
    EXPECT_FALSE(data.flag("res"));
    EXPECT_TRUE(data.has("fact"));
    EXPECT_FALSE(data.has("res"));
}

TEST(PossibleAnswers, SetSizeFollowsPerLevelCountThenCallerThenThirty) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    // With 31 different values, any 30 draws in a row are distinct even when the script wraps
    // round, so no redraw disturbs the counts.
    logic->script = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                     17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    eng::seedUniform(5);

    // Two objectives at 3 values each give 6, overriding the 7 asked for. The draws go through
    // objective 1 before 3, whatever order they were chosen in.
    topic->setActiveLevelIds({3, 1});
    logic->perLevel = 3;
    ValueSet set;
    topic->getPossibleAnswers(set, 7);
    ASSERT_EQ(set.size(), 6u);
    EXPECT_EQ(logic->levelsUsed, (std::vector<int32_t>{1, 1, 1, 3, 3, 3}));
    EXPECT_EQ(logic->possibleCount(), 6);

    // With no count per objective the caller's 7 applies, and without that the default of 30.
    logic->perLevel = 0;
    topic->getPossibleAnswers(set, 7);
    EXPECT_EQ(set.size(), 7u);
    topic->getPossibleAnswers(set);
    EXPECT_EQ(set.size(), 30u);
    EXPECT_EQ(logic->possibleCount(), 30);
}

TEST(PossibleAnswers, RefillsTheCallersRecordsInPlace) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    logic->script = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    topic->setActiveLevelIds({1});
    ValueSet set;
    topic->getPossibleAnswers(set, 9);
    // The set holds its records by pointer, so these addresses can be compared after it shrinks
    // from 9 to 4. The dropped ones are never followed.
    std::vector<const ValueData*> before;
    for (const auto& slot : set) {
        before.push_back(slot.get());
    }
    topic->getPossibleAnswers(set, 4);
    ASSERT_EQ(set.size(), 4u);
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_EQ(set[i].get(), before[i]);
    }
}

TEST(PossibleAnswers, ZeroValuesNeverEnterASetAndDuplicatesAreRedrawn) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    // A zero equals the reset slots, so it is always drawn again, even for the last slot.
    logic->script = {0, 4, 0, 4, 0, 0, 5, 0, 6};
    topic->setActiveLevelIds({1});
    ValueSet set;
    // The first slot takes 2 draws (0, 4), the second 5 (0, 4 again, 0, 0, 5) and the third 2 (0,
    // 6), which makes the 9 calls checked below.
    topic->getPossibleAnswers(set, 3);
    ASSERT_EQ(set.size(), 3u);
    EXPECT_EQ(set[0]->endValue, 4);
    EXPECT_EQ(set[1]->endValue, 5);
    EXPECT_EQ(set[2]->endValue, 6);
    EXPECT_EQ(logic->calls, 9);
}

TEST(PossibleAnswers, KeepsTheLastCandidateAfterAHundredDuplicates) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    logic->script = {7};
    topic->setActiveLevelIds({1});
    ValueSet set;
    topic->getPossibleAnswers(set, 3);
    for (const auto& slot : set) {
        EXPECT_EQ(slot->endValue, 7);
    }
    // The first slot accepts 7 at once. The other two find only duplicates and give up after 100
    // draws each; without that limit a generator with too few values would loop forever.
    EXPECT_EQ(logic->calls, 1 + 100 + 100);
}

TEST(Question, IsAskedAboutOneOfTheValuesAndReusesTheRecord) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    // Objective 3 is active but offers nothing, so the second draw chooses between two questions.
    topic->setActiveLevelIds({1, 2, 3});
    ValueData a, b;
    a.endValue = 5;
    a.display = "5";
    b.endValue = 8;
    b.display = "8";
    const ValueList values{&a, &b};
    ValueData question;
    {
        // First draw picks the value (index 1), the second the question (objective 1 or 2).
        ScriptedUniform source({0.9, 0.9});
        ValueData& result = topic->getQuestion(values, question);
        // The caller's own record is filled and returned, not a new one.
        EXPECT_EQ(&result, &question);
        EXPECT_EQ(question.endValue, 8);
        EXPECT_EQ(question.levelId, 2);
        EXPECT_EQ(question.display, "? = 8");
    }
    EXPECT_TRUE(topic->testAnswer(question, b));
    EXPECT_FALSE(topic->testAnswer(question, a));
    EXPECT_TRUE(topic->isInValueVector(values, question));
}

TEST(Question, WithoutValueOrCompatibleQuestionTheRecordIsReset) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    ValueData question;
    // Old text is planted so that an untouched record would show.
    question.display = "old";
    topic->setActiveLevelIds({3});  // asks nothing
    ValueData a;
    a.endValue = 5;
    // Here a value exists but no active objective asks about it; further down an objective is
    // ready but there is no value.
    topic->getQuestion({&a}, question);
    EXPECT_TRUE(question.display.empty());
    question.display = "old";
    topic->setActiveLevelIds({1});
    topic->getQuestion({}, question);
    EXPECT_TRUE(question.display.empty());
}

TEST(IsInValueVector, PutsTheValueInTheQuestionsPlace) {
    // An asymmetric test shows the order of the arguments.
    struct Asymmetric : BaseSublevelLogic {
        bool testAnswer(const ValueData& q, const ValueData& v) const override {
            return q.v1 == 1 && v.v1 == 2;
        }
    } logic;
    ValueData one, two;
    one.v1 = 1;
    two.v1 = 2;
    // True only if the second argument is passed as the question and the list entry as the value;
    // swapping the two, as in the next check, must fail.
    EXPECT_TRUE(logic.isInValueVector({&two}, one));
    EXPECT_FALSE(logic.isInValueVector({&one}, two));
    EXPECT_EQ(logic.getCorrectAnswerText(one), "");
}

TEST(SubGame, CachesLevelsAndReadsTheChosenOnesInItsOwnOrder) {
    ScriptedLogic* logic = nullptr;
    auto topic = makeTopic(&logic);
    const Level* first = topic->levels()[0].get();
    // The objectives are built once, so pointers to them stay good across calls.
    EXPECT_EQ(topic->levels()[0].get(), first);
    EXPECT_EQ(topic->getLevelById(3), topic->levels()[2].get());
    EXPECT_EQ(topic->getLevelById(4), nullptr);
    EXPECT_EQ(topic->getData(), 42);
    EXPECT_TRUE(topic->multiselectLevels());

    EXPECT_TRUE(topic->getActiveLevels().empty());  // nothing chosen yet
    // 99 matches no objective and is dropped. The lambda refers to this vector, which must outlive
    // its use as the source.
    const std::vector<int32_t> chosen{3, 99, 1};
    topic->setLevelIdsSource([&chosen] { return &chosen; });
    const Levels active = topic->getActiveLevels();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->id(), 1);
    EXPECT_EQ(active[1]->id(), 3);
    // A source may return null, which counts as nothing chosen.
    topic->setLevelIdsSource([]() -> const std::vector<int32_t>* { return nullptr; });
    EXPECT_TRUE(topic->getActiveLevels().empty());

    EXPECT_EQ(topic->getLevelsShortString(std::nullopt), "");
    // The short titles follow the topic's order, not the order of the ids passed in.
    EXPECT_EQ(topic->getLevelsShortString(std::vector<int32_t>{3, 1}), "one, three");
    EXPECT_EQ(topic->getLevelsShortString(std::vector<int32_t>{}), "");
}

TEST(SubGameGroup, FindsItsTopicsById) {
    ScriptedLogic* logic = nullptr;
    auto a = makeTopic(&logic);
    // This topic has no generator; finding it by id does not need one.
    SubGame b("Other", 7, nullptr);
    SubGameGroup group("Group");
    // The group keeps plain pointers and owns nothing, so the topics are declared first and
    // outlive it.
    group.addSubGame(a.get());
    group.addSubGame(&b);
    // A null topic is ignored, which leaves the size at 2.
    group.addSubGame(nullptr);
    EXPECT_EQ(group.subGames().size(), 2u);
    EXPECT_EQ(group.getSubGameById(7), &b);
    EXPECT_EQ(group.getSubGameById(42), a.get());
    EXPECT_EQ(group.getSubGameById(1), nullptr);
    EXPECT_EQ(group.getData(), &group);
    EXPECT_EQ(group.name(), "Group");
}

}  // namespace
