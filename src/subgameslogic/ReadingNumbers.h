#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "subgameslogic/BaseSublevelLogic.h"

// Reading numbers: a crystal shows a number in numerals with comma groups, the question shows it
// in words. Value and question: v1 the number. A mission's numbers share a small pool of digits,
// so the crystals look alike and must really be read.
class ReadingNumbers : public BaseSublevelLogic {
  public:
    static constexpr std::array<int32_t, 9> DIGITS = {1, 2, 3, 4, 5, 6, 7, 8, 9};

    std::vector<std::unique_ptr<Level>> getLevels() override;
    ValueSet& getPossibleAnswers(const Levels& levels, ValueSet& set, int32_t count = -1) override;
    bool testAnswer(const ValueData& question, const ValueData& value) const override;
    void generateAnswer(const Level& level, ValueData& value) override;
    void addCompatibleAnswers(const Level& level, const ValueData& chosen) override;
    std::string getCorrectAnswerText(const ValueData& question) const override;

    const std::vector<int32_t>& digitPool() const { return _digitPool; }

  private:
    std::vector<int32_t> _digitPool;
};
