#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mvc/BaseModel.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/Level.h"

// One maths topic: its objectives, its generator and how many objectives a pupil may choose.
// The chosen objectives belong to the current saved game; the topic reads them through a source
// that the application wires to the player model (or, standing alone, a fixed list of ids).
class SubGame : public BaseModel {
  public:
    // The chosen objective ids of the current saved game, read where they are kept (a question
    // copies nothing), or null when none are chosen.
    using LevelIdsSource = std::function<const std::vector<int32_t>*()>;

    SubGame(std::string name, int32_t id, std::unique_ptr<BaseSublevelLogic> logic,
            bool multiselectLevels = false, int32_t minSelect = 1, int32_t maxSelect = 0);

    const std::string& name() const { return _name; }
    int32_t id() const { return _id; }
    BaseSublevelLogic& logic() const { return *_logic; }
    bool multiselectLevels() const { return _multiselectLevels; }
    int32_t minSelect() const { return _minSelect; }
    int32_t maxSelect() const { return _maxSelect; }

    // Built once from the generator; later calls return the same objects.
    const std::vector<std::unique_ptr<Level>>& levels();
    Levels levelList();
    const Level* getLevelById(int32_t id);

    void setLevelIdsSource(LevelIdsSource source) { _levelIdsSource = std::move(source); }
    // Fixes the chosen ids (a topic used on its own, or a test).
    void setActiveLevelIds(std::vector<int32_t> ids);
    // The chosen objectives in the topic's own order; unknown ids are ignored.
    Levels getActiveLevels();

    ValueSet& getPossibleAnswers(ValueSet& set, int32_t count = -1);
    ValueData& getQuestion(const ValueList& values, ValueData& into);
    bool testAnswer(const ValueData& question, const ValueData& value) const;
    bool isInValueVector(const ValueList& list, const ValueData& value) const;
    std::string getCorrectAnswerText(const ValueData& question) const;

    // The short titles of the listed objectives, in the topic's order, joined by ", ".
    std::string getLevelsShortString(const std::optional<std::vector<int32_t>>& ids);

    // What a topic button carries.
    int32_t getData() const { return _id; }

  private:
    void fillActiveLevels(Levels& active);

    std::string _name;
    int32_t _id;
    std::unique_ptr<BaseSublevelLogic> _logic;
    bool _multiselectLevels;
    int32_t _minSelect;
    int32_t _maxSelect;
    std::optional<std::vector<std::unique_ptr<Level>>> _levels;
    LevelIdsSource _levelIdsSource;
    Levels _activeScratch;
};
