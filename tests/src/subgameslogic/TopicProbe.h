#pragma once

#include <memory>
#include <vector>

#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/SubtractionLogic.h"

// Opens a generator's candidate list to the tests: every question an objective asks about a value.
template <class Logic>
class Probe : public Logic {
  public:
    const CompatibleAnswers& questionsFor(const Level& level, const ValueData& value) {
        this->_compatibleAnswers.clear();
        this->addCompatibleAnswers(level, value);
        return this->_compatibleAnswers;
    }
};

// A generator with its objectives, usable on its own.
struct TopicUnderTest {
    const char* name;
    std::unique_ptr<BaseSublevelLogic> logic;
    std::vector<std::unique_ptr<Level>> levels;
    // Every question the objective asks about the value (through the probe).
    std::function<const CompatibleAnswers&(const Level&, const ValueData&)> questionsFor;

    const Level& level(int32_t id) const { return *levels.at(static_cast<std::size_t>(id - 1)); }
};

template <class Logic>
TopicUnderTest makeTopicUnderTest(const char* name) {
    auto probe = std::make_unique<Probe<Logic>>();
    Probe<Logic>* raw = probe.get();
    TopicUnderTest topic{name, std::move(probe), {}, {}};
    topic.levels = topic.logic->getLevels();
    topic.questionsFor = [raw](const Level& level, const ValueData& value) -> const auto& {
        return raw->questionsFor(level, value);
    };
    return topic;
}

inline std::vector<TopicUnderTest> allFourTopics() {
    std::vector<TopicUnderTest> topics;
    topics.push_back(makeTopicUnderTest<AdditionLogic>("Addition"));
    topics.push_back(makeTopicUnderTest<SubtractionLogic>("Subtraction"));
    topics.push_back(makeTopicUnderTest<Multiplication>("Multiplication"));
    topics.push_back(makeTopicUnderTest<Division>("Division"));
    return topics;
}
