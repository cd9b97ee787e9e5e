/*
 * Joins one generator with the objectives it builds and the ids chosen for the current game. For a
 * set of answers or a question, the ids are read afresh through the source, matched against the
 * objectives, and passed on to the generator with the caller's storage. The objectives are built
 * on first need and owned here; the lists handed out only borrow pointers to them. Testing an
 * answer or writing its text goes straight to the generator.
 */
#include "subgameslogic/SubGame.h"

#include <algorithm>
#include <utility>

// A null generator is replaced by a plain BaseSublevelLogic, so the other methods can use _logic
// without checking it.
SubGame::SubGame(std::string name, int32_t id, std::unique_ptr<BaseSublevelLogic> logic,
                 bool multiselectLevels, int32_t minSelect, int32_t maxSelect)
    : _name(std::move(name)),
      _id(id),
      _logic(logic ? std::move(logic) : std::make_unique<BaseSublevelLogic>()),
      _multiselectLevels(multiselectLevels),
      _minSelect(minSelect),
      _maxSelect(maxSelect) {}

const std::vector<std::unique_ptr<Level>>& SubGame::levels() {
    // The optional tells "not built yet" from "built but empty", so a generator without objectives
    // is not asked again.
    if (!_levels) {
        _levels = _logic->getLevels();
    }
    return *_levels;
}

Levels SubGame::levelList() {
    Levels list;
    for (const auto& level : levels()) {
        list.push_back(level.get());
    }
    return list;
}

const Level* SubGame::getLevelById(int32_t id) {
    for (const auto& level : levels()) {
        if (level->id() == id) {
            return level.get();
        }
    }
    return nullptr;
}

void SubGame::setActiveLevelIds(std::vector<int32_t> ids) {
    // The closure owns the ids and returns their address, so that pointer holds only until another
    // source is set.
    _levelIdsSource = [ids = std::move(ids)] { return &ids; };
}

Levels SubGame::getActiveLevels() {
    Levels active;
    fillActiveLevels(active);
    return active;
}

void SubGame::fillActiveLevels(Levels& active) {
    // Clearing comes before the early returns: without a source or ids the result is empty, not
    // the previous selection.
    active.clear();
    if (!_levelIdsSource) {
        return;
    }
    const std::vector<int32_t>* ids = _levelIdsSource();
    if (ids == nullptr) {
        return;
    }
    // Walking the objectives rather than the ids fixes the order and drops repeats: ids 3, 9, 1, 3
    // over objectives 1, 2, 3 give 1, 3.
    for (const auto& level : levels()) {
        if (std::find(ids->begin(), ids->end(), level->id()) != ids->end()) {
            active.push_back(level.get());
        }
    }
}

ValueSet& SubGame::getPossibleAnswers(ValueSet& set, int32_t count) {
    const Levels levels = getActiveLevels();
    _logic->getPossibleAnswers(levels, set, count);
    // The bias gets pointers to the records in the set, so it has to run after the generator has
    // filled them.
    if (const QuestionBias* bias = _logic->questionBias()) {
        std::vector<ValueData*> slots;
        for (auto& slot : set) {
            slots.push_back(slot.get());
        }
        bias->seedValues(*_logic, levels, slots);
    }
    return set;
}

ValueData& SubGame::getQuestion(const ValueList& values, ValueData& into) {
    // Asked on every throw: the list is refilled in place rather than made anew.
    fillActiveLevels(_activeScratch);
    return _logic->getQuestion(_activeScratch, values, into);
}

bool SubGame::testAnswer(const ValueData& question, const ValueData& value) const {
    return _logic->testAnswer(question, value);
}

bool SubGame::isInValueVector(const ValueList& list, const ValueData& value) const {
    return _logic->isInValueVector(list, value);
}

std::string SubGame::getCorrectAnswerText(const ValueData& question) const {
    return _logic->getCorrectAnswerText(question);
}

std::string SubGame::getLevelsShortString(const std::optional<std::vector<int32_t>>& ids) {
    std::string text;
    if (!ids) {
        return text;
    }
    for (const auto& level : levels()) {
        if (std::find(ids->begin(), ids->end(), level->id()) == ids->end()) {
            continue;
        }
        if (!text.empty()) {
            text += ", ";
        }
        text += level->shortTitle();
    }
    return text;
}
