#pragma once

#include <cmath>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// A generator with its candidate questions laid open, for tests.
template <class Logic>
class GeneratorProbe : public Logic {
  public:
    GeneratorProbe() : _levels(this->getLevels()) {}

    const std::vector<std::unique_ptr<Level>>& levels() const { return _levels; }
    const Level& level(int32_t id) const { return *_levels.at(static_cast<std::size_t>(id - 1)); }
    Levels only(int32_t id) const { return {&level(id)}; }
    Levels some(const std::vector<int32_t>& ids) const {
        Levels list;
        for (int32_t id : ids) {
            list.push_back(&level(id));
        }
        return list;
    }

    // Every question the objective asks about value (a sample where the topic samples).
    std::vector<ValueData> questionsFor(const Level& objective, const ValueData& value) {
        this->_compatibleAnswers.clear();
        this->addCompatibleAnswers(objective, value);
        return {this->_compatibleAnswers.begin(), this->_compatibleAnswers.end()};
    }
    std::vector<ValueData> questionsFor(int32_t id, const ValueData& value) {
        return questionsFor(level(id), value);
    }
    std::vector<std::string> questionTexts(int32_t id, const ValueData& value) {
        std::vector<std::string> texts;
        for (const ValueData& question : questionsFor(id, value)) {
            texts.push_back(question.display);
        }
        return texts;
    }

    // One value of objective id.
    ValueData answer(int32_t id) {
        ValueData value;
        this->generateAnswer(level(id), value);
        return value;
    }

  private:
    std::vector<std::unique_ptr<Level>> _levels;
};

// Numbers in texts: no exponent, no trailing zeros after a decimal point, no "-0".
inline bool hasCleanNumbers(const std::string& text) {
    static const std::regex bad(R"(\d[eE][+-]?\d|\d\.\d*0(?!\d)|\d\.(?!\d)|(^|[^\d])-0(?![.\d]))");
    return !std::regex_search(text, bad);
}

// A value from a ValueData built field by field.
inline ValueData record(double v1, double v2 = 0, double v3 = 0, double v4 = 0,
                        double endValue = 0) {
    ValueData value;
    value.v1 = v1;
    value.v2 = v2;
    value.v3 = v3;
    value.v4 = v4;
    value.endValue = endValue;
    return value;
}

// The uniform fraction that makes randomInt(min, max) draw value.
inline double drawing(int32_t min, int32_t max, int32_t value) {
    const double count = std::floor(double(max - min)) + 1;
    return (value - min + 0.5) / (0.99 * count);
}
