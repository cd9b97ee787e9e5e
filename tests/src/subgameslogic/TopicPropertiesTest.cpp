#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Random.h"
#include "src/subgameslogic/TopicProbe.h"
#include "util/NumberText.h"

namespace {

// Numbers in texts: no exponent, no trailing fraction zeros, no stray point, no negative numbers
// (so no "-0"). Hand-written rather than regular expressions: it runs on every question.
bool cleanNumbers(const std::string& text) {
    // Raw characters: this runs over millions of characters in the unoptimised test build.
    const char* const begin = text.c_str();
    const char* const end = begin + text.size();
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (const char* p = begin; p < end;) {
        if (!isDigit(*p) && *p != '.') {
            ++p;
            continue;
        }
        const char* start = p;
        const char* dot = nullptr;
        int dots = 0;
        while (p < end && (isDigit(*p) || *p == '.')) {
            if (*p == '.') {
                dot = p;
                ++dots;
            }
            ++p;
        }
        if (start > begin && start[-1] == '-') {
            return false;
        }
        if (p + 1 < end && (*p == 'e' || *p == 'E') &&
            (isDigit(p[1]) || p[1] == '-' || p[1] == '+')) {
            return false;
        }
        if (dots > 1 || (dot != nullptr && (dot == start || dot + 1 == p || p[-1] == '0'))) {
            return false;
        }
    }
    return true;
}

TEST(TopicProperties, TheNumberCheckerRejectsWhatItShould) {
    for (const char* bad : {"1e5", "2.50", "-0", "3 - -2", "4.", ".5", "1.2.3", "? + 1E+2"}) {
        EXPECT_FALSE(cleanNumbers(bad)) << bad;
    }
    for (const char* good : {"double 7 = ?", "0.05", "100 - 10 = ?", "4\u00B2", "Half of 9.8"}) {
        EXPECT_TRUE(cleanNumbers(good)) << good;
    }
}

// For every objective of the four topics, seeded: each value of its sets is asked by that same
// objective; every question any objective of the topic asks about the value is answered by it;
// every text is non-empty and its numbers are written cleanly.
TEST(TopicProperties, EveryValueIsAskedByItsObjectiveAndAnswersEveryQuestionAboutIt) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    for (TopicUnderTest& topic : topics) {
        for (const auto& own : topic.levels) {
            for (uint64_t seed : {1u, 2u, 3u}) {
                eng::seedUniform(seed * 7919 + static_cast<uint64_t>(own->id()));
                ValueSet set;
                topic.logic->getPossibleAnswers({own.get()}, set, 30);
                ASSERT_EQ(set.size(), 30u);
                for (const auto& value : set) {
                    const std::string context = std::string(topic.name) + " objective " +
                                                std::to_string(own->id()) + " value " +
                                                value->display;
                    ASSERT_FALSE(value->display.empty()) << context;
                    EXPECT_NE(value->display, "0") << context;
                    EXPECT_TRUE(cleanNumbers(value->display)) << context;

                    EXPECT_FALSE(topic.questionsFor(*own, *value).empty()) << context;
                    for (const auto& other : topic.levels) {
                        // The other objectives once per objective: they are the costly part.
                        if (other != own && seed != 1) {
                            continue;
                        }
                        const CompatibleAnswers& questions = topic.questionsFor(*other, *value);
                        for (std::size_t i = 0; i < questions.size(); ++i) {
                            const ValueData& q = questions[i];
                            ASSERT_TRUE(topic.logic->testAnswer(q, *value))
                                << context << " asked by " << other->id() << ": " << q.display;
                            // Texts of the own objective in full, of the others a sample.
                            if (other != own && i % 53 != 0) {
                                continue;
                            }
                            const std::string answer = topic.logic->getCorrectAnswerText(q);
                            ASSERT_TRUE(!q.display.empty() && cleanNumbers(q.display) &&
                                        !answer.empty() && cleanNumbers(answer))
                                << context << " asked by " << other->id() << ": " << q.display
                                << " / " << answer;
                        }
                    }
                }
            }
        }
    }
}

// What the game does: the question built for reachable values is answered by one of them, and
// the values of a set stay distinct under the topic's own answer test.
TEST(TopicProperties, QuestionsFromSeveralObjectivesAreAnsweredByAReachableValue) {
    std::vector<TopicUnderTest> topics = allFourTopics();
    eng::seedUniform(99);
    for (TopicUnderTest& topic : topics) {
        Levels all;
        for (const auto& level : topic.levels) {
            all.push_back(level.get());
        }
        ValueSet set;
        for (int round = 0; round < 20; ++round) {
            topic.logic->getPossibleAnswers(all, set, 12);
            ValueList values;
            for (const auto& value : set) {
                if (!topic.logic->isInValueVector(values, *value)) {
                    values.push_back(value.get());
                }
            }
            ValueData question;
            topic.logic->getQuestion(all, values, question);
            ASSERT_FALSE(question.display.empty()) << topic.name;
            EXPECT_TRUE(topic.logic->isInValueVector(values, question))
                << topic.name << ": " << question.display;
        }
    }
}

}  // namespace
