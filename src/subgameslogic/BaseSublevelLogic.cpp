/*
 * Fills a mission's set with possible answers and later picks a question for the values in reach,
 * leaving the arithmetic to the virtual generateAnswer, addCompatibleAnswers and testAnswer.
 * getQuestion first tries a weighted draw when a bias is set, and otherwise calls generateQuestion
 * for one random value. Both ways work through the shared _compatibleAnswers list, which is
 * cleared and refilled for each value, so its contents last only until the next question is
 * generated.
 */
#include "subgameslogic/BaseSublevelLogic.h"

#include <algorithm>

#include "util/RandomHelpers.h"

std::vector<std::unique_ptr<Level>> BaseSublevelLogic::getLevels() {
    return {};
}

ValueSet& BaseSublevelLogic::getPossibleAnswers(const Levels& levels, ValueSet& set,
                                                int32_t count) {
    if (levels.empty()) {
        // Play needs at least one objective; without one there is nothing to draw from.
        set.clear();
        _possibleCount = 0;
        return set;
    }
    const int32_t levelCount = static_cast<int32_t>(levels.size());
    const int32_t per = getPerLevelCount(levelCount);
    int32_t size = DEFAULT_SET_SIZE;
    // A per-objective count wins over the mission's count: 5 for each of 3 objectives makes 15
    // slots, whatever count says.
    if (per > 0) {
        size = per * levelCount;
    } else if (count > 0) {
        size = count;
    }
    _possibleCount = size;

    // Shrinking destroys the records at the end, so pointers to those must no longer be in use.
    set.resize(static_cast<std::size_t>(size));
    _setView.clear();
    for (auto& slot : set) {
        if (!slot) {
            slot = std::make_unique<ValueData>();
        }
        // All slots are reset before any is filled; otherwise values left from the previous
        // mission would count as duplicates.
        slot->reset();
        _setView.push_back(slot.get());
    }

    _temporalValue.reset();
    for (int32_t i = 0; i < size; ++i) {
        // The duplicate test also sees this slot and the later ones, still reset, so a
        // candidate equal to an empty record (a value of 0) is always drawn again.
        for (int32_t attempt = 0; attempt < MAX_TRIES_PER_SLOT; ++attempt) {
            // With 5 slots per objective, slots 0 to 4 use the first and 5 to 9 the second. The
            // random pick can be dereferenced because levels is not empty here.
            const Level* level =
                per > 0 ? levels[static_cast<std::size_t>(i / per)] : *randomElement(levels);
            generateAnswer(*level, _temporalValue);
            if (!isInValueVector(_setView, _temporalValue)) {
                break;
            }
        }
        // When all tries fail, the last candidate is stored although it is a duplicate, so an
        // objective with only nine distinct values still fills 30 slots.
        set[static_cast<std::size_t>(i)]->setData(_temporalValue);
    }
    return set;
}

bool BaseSublevelLogic::testAnswer(const ValueData& question, const ValueData& value) const {
    return question.equal(value);
}

void BaseSublevelLogic::generateAnswer(const Level&, ValueData&) {}

void BaseSublevelLogic::generateQuestion(const Levels& levels, const ValueData& chosen,
                                         ValueData& result) {
    _compatibleAnswers.clear();
    for (const Level* level : levels) {
        _compatibleAnswers.setLevel(level->id());
        addCompatibleAnswers(*level, chosen);
    }
    // The candidates of all objectives share one pool, so an objective that added more of them has
    // more chances. A negative index means that the pool is empty.
    const int32_t index = randomIndex(_compatibleAnswers.size());
    if (index < 0) {
        result.reset();
        _questionLevelId = 0;
        return;
    }
    result.setData(_compatibleAnswers[static_cast<std::size_t>(index)]);
    _questionLevelId = _compatibleAnswers.levelOf(static_cast<std::size_t>(index));
}

void BaseSublevelLogic::addCompatibleAnswers(const Level&, const ValueData&) {}

std::string BaseSublevelLogic::getCorrectAnswerText(const ValueData&) const {
    return {};
}

bool BaseSublevelLogic::isInValueVector(const ValueList& list, const ValueData& value) const {
    for (const ValueData* element : list) {
        // The new value takes the part of the question and the stored one that of the answer,
        // which matters to an override that treats them differently.
        if (element != nullptr && testAnswer(value, *element)) {
            return true;
        }
    }
    return false;
}

int32_t BaseSublevelLogic::getPerLevelCount(int32_t) const {
    return 0;
}

ValueData& BaseSublevelLogic::getQuestion(const Levels& levels, const ValueList& values,
                                          ValueData& into) {
    // Drawn even when a bias is set: it detects an empty list, and it serves the ordinary question
    // if biasedQuestion declines.
    const std::optional<const ValueData*> chosen = randomElement(values);
    if (!chosen || *chosen == nullptr) {
        into.reset();
        _questionLevelId = 0;
        return into;
    }
    if (_bias != nullptr && biasedQuestion(levels, values, into)) {
        return into;
    }
    generateQuestion(levels, **chosen, into);
    return into;
}

bool BaseSublevelLogic::biasedQuestion(const Levels& levels, const ValueList& values,
                                       ValueData& into) {
    struct Pick {
        ValueData question;
        int32_t level;
        double weight;
    };
    std::vector<Pick> picks;
    double total = 0;
    ValueData scratch;
    for (const ValueData* value : values) {
        if (value == nullptr) {
            continue;
        }
        // Called for the candidates it leaves in _compatibleAnswers; the question in scratch is
        // not used. It also overwrites _questionLevelId, which is why the chosen pick sets that
        // again.
        generateQuestion(levels, *value, scratch);
        for (std::size_t i = 0; i < _compatibleAnswers.size(); ++i) {
            const ValueData& candidate = _compatibleAnswers[i];
            const double w = _bias->weight(_compatibleAnswers.levelOf(i), candidate);
            // The same text can come up for several values or objectives. Only the first is kept,
            // so its weight is not counted twice.
            if (w > 0 && std::none_of(picks.begin(), picks.end(), [&](const Pick& p) {
                    return p.question.display == candidate.display;
                })) {
                // The candidate is copied, since the next value refills the list it lives in.
                picks.push_back({candidate, _compatibleAnswers.levelOf(i), w});
                total += w;
            }
        }
    }
    // Now and then an ordinary question, so practice never asks only the missed facts.
    if (picks.empty() || randomInt(1, 4) == 4) {
        return false;
    }
    // A point between 0 and total falls into one pick's share. With weights 1 and 3, 0.5 lands in
    // the first and 2.5 in the second; the last pick also takes whatever rounding leaves over.
    double at = double(randomInt(0, 9999)) / 10000 * total;
    for (const Pick& pick : picks) {
        at -= pick.weight;
        if (at < 0 || &pick == &picks.back()) {
            into.setData(pick.question);
            _questionLevelId = pick.level;
            return true;
        }
    }
    return false;
}

ValueData BaseSublevelLogic::getQuestion(const Levels& levels, const ValueList& values) {
    ValueData result;
    getQuestion(levels, values, result);
    return result;
}
