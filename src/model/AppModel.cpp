#include "model/AppModel.h"

#include <map>

#include "general/SubGameIds.h"
#include "general/Translator.h"
#include "model/PlayerModel.h"

namespace {

struct TopicRow {
    int32_t id;
    const char* name;
    bool multiselect;
    int32_t minSelect;
};

// The registry, in the order the topic screen lists the topics.
constexpr TopicRow TOPICS[] = {
    {SubGameIds::FRACTIONS, "Fractions of Numbers", true, 1},
    {SubGameIds::ADDITION, "Addition", true, 1},
    {SubGameIds::SUBSTRACTION, "Subtraction", true, 1},
    {SubGameIds::ROMAN_NUMERALS, "Roman Numerals", false, 1},
    {SubGameIds::ROUND_NUMBERS, "Rounding Numbers", false, 1},
    {SubGameIds::READ_NUMBERS, "Reading Numbers", false, 1},
    {SubGameIds::MULTIPLICATION, "Multiplication", true, 1},
    {SubGameIds::DIVISION, "Division", true, 1},
    {SubGameIds::FRACTION_TO_DECIMAL, "Convert Fractions to Decimals", false, 1},
    {SubGameIds::FRACTION_TO_PERCENT, "Convert Fractions to Percentages", false, 1},
    {SubGameIds::TIME_IN_WORDS, "Telling the time in words", false, 1},
    {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
     "Multiples, Factors, Prime, Square and Cube Numbers", true, 2},
    {SubGameIds::SIMPLIFY_FRACTIONS, "Simplify Fractions", false, 1},
};

std::map<int32_t, AppModel::LogicFactory>& factories() {
    static std::map<int32_t, AppModel::LogicFactory> table;
    return table;
}

}  // namespace

AppModel& AppModel::model() {
    static AppModel instance;
    return instance;
}

void AppModel::setLogicFactory(int32_t topicId, LogicFactory factory) {
    factories()[topicId] = std::move(factory);
}

void AppModel::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    for (const TopicRow& row : TOPICS) {
        auto it = factories().find(row.id);
        std::unique_ptr<BaseSublevelLogic> logic;
        if (it != factories().end() && it->second) {
            logic = it->second();
        }
        if (!logic) {
            _withoutGenerator.push_back(row.id);
            logic = std::make_unique<BaseSublevelLogic>();
        }
        auto topic = std::make_unique<SubGame>(tr(row.name), row.id, std::move(logic),
                                               row.multiselect, row.minSelect, 0);
        // The chosen objectives are those of the player's current saved game.
        topic->setLevelIdsSource([] { return PlayerModel::model().getLevels(); });
        _subGames.push_back(Entry{std::move(topic), nullptr});
    }
    _playerModel = &PlayerModel::model();
}

void AppModel::setAppStatus(int32_t status) {
    if (status == _appStatus) {
        return;
    }
    _appStatus = status;
    if (status != INACTIVE) {
        _lastStatus = status;
    }
    changed("status");
}

void AppModel::forceStatus(int32_t status) {
    _appStatus = status;
    changed("status");
}

std::unique_ptr<eng::DisplayObject> AppModel::takeLayerNode(Layer which) {
    return std::move(_layers[size_t(which)].node);
}

SubGame* AppModel::getSubgameById(int32_t id) const {
    for (const Entry& entry : _subGames) {
        if (entry.group) {
            if (SubGame* found = entry.group->getSubGameById(id)) {
                return found;
            }
        } else if (entry.subGame && entry.subGame->id() == id) {
            return entry.subGame.get();
        }
    }
    return nullptr;
}

void AppModel::reset() {
    _appStatus = 0;
    _lastStatus = 0;
    _playerModel = nullptr;
    for (Slot& slot : _layers) {
        slot = Slot{};
    }
    _subGames.clear();
    _withoutGenerator.clear();
    _initialised = false;
}
