/*
 * Turns a fixed table of topics into the registry of playable topics, and keeps the application
 * status and the layer slots beside it. Each table row carries a function that makes the topic's
 * generator, and a replacement stored with setLogicFactory() wins over it wherever a generator is
 * made. Replacements therefore have to be stored before init(), which builds the registry once and
 * ignores further calls until reset(). A status is stored first and announced through changed()
 * afterwards, so listeners read the new value.
 */
#include "model/AppModel.h"

#include <map>

#include "general/RunMembers.h"
#include "general/SubGameIds.h"
#include "general/Translator.h"
#include "model/PlayerModel.h"
#include "subgameslogic/AdditionLogic.h"
#include "subgameslogic/Division.h"
#include "subgameslogic/FractionsLogic.h"
#include "subgameslogic/FractionsToDecimals.h"
#include "subgameslogic/FractionsToPercent.h"
#include "subgameslogic/MultiplesFactorsLogic.h"
#include "subgameslogic/Multiplication.h"
#include "subgameslogic/ReadingNumbers.h"
#include "subgameslogic/RomanNumeralsLogic.h"
#include "subgameslogic/RoundingNumbersLogic.h"
#include "subgameslogic/SimplifyFractionsLogic.h"
#include "subgameslogic/SubtractionLogic.h"
#include "subgameslogic/TimeInWords.h"

namespace {

struct TopicRow {
    int32_t id;
    const char* name;
    bool multiselect;
    int32_t minSelect;
    std::unique_ptr<BaseSublevelLogic> (*makeLogic)();
};

// Gives every generator class the same plain function signature, so that its address fits
// TopicRow::makeLogic and the table can stay constexpr.
template <typename Logic>
std::unique_ptr<BaseSublevelLogic> make() {
    return std::make_unique<Logic>();
}

// The registry, in the order the topic screen lists the topics.
constexpr TopicRow TOPICS[] = {
    {SubGameIds::FRACTIONS, "Fractions of Numbers", true, 1, make<FractionsLogic>},
    {SubGameIds::ADDITION, "Addition", true, 1, make<AdditionLogic>},
    {SubGameIds::SUBSTRACTION, "Subtraction", true, 1, make<SubtractionLogic>},
    {SubGameIds::ROMAN_NUMERALS, "Roman Numerals", false, 1, make<RomanNumeralsLogic>},
    {SubGameIds::ROUND_NUMBERS, "Rounding Numbers", false, 1, make<RoundingNumbersLogic>},
    {SubGameIds::READ_NUMBERS, "Reading Numbers", false, 1, make<ReadingNumbers>},
    {SubGameIds::MULTIPLICATION, "Multiplication", true, 1, make<Multiplication>},
    {SubGameIds::DIVISION, "Division", true, 1, make<Division>},
    {SubGameIds::FRACTION_TO_DECIMAL, "Convert Fractions to Decimals", false, 1,
     make<FractionsToDecimals>},
    {SubGameIds::FRACTION_TO_PERCENT, "Convert Fractions to Percentages", false, 1,
     make<FractionsToPercent>},
    {SubGameIds::TIME_IN_WORDS, "Telling the time in words", false, 1, make<TimeInWords>},
    {SubGameIds::MULTIPLES_FACTORS_PRIME_SQUARE_CUBE,
     "Multiples, Factors, Prime, Square and Cube Numbers", true, 2, make<MultiplesFactorsLogic>},
    {SubGameIds::SIMPLIFY_FRACTIONS, "Simplify Fractions", false, 1, make<SimplifyFractionsLogic>},
};

}  // namespace

void AppModel::setLogicFactory(int32_t topicId, LogicFactory factory) {
    model()._overrides[topicId] = std::move(factory);
}

// Makes a temporary generator for the one matching row and reads its levels, so it works before
// init() and leaves the registry alone. A known topic without levels gives an empty set, which
// differs from the nullopt of an unknown id.
std::optional<std::set<int32_t>> AppModel::objectiveIdsOf(int32_t topicId) {
    for (const TopicRow& row : TOPICS) {
        if (row.id != topicId) {
            continue;
        }
        const auto& overrides = model()._overrides;
        auto it = overrides.find(row.id);
        // A replacement that holds an empty function counts as none, because calling it would
        // throw.
        auto logic = it != overrides.end() && it->second ? it->second() : row.makeLogic();
        std::set<int32_t> ids;
        for (const auto& level : logic->getLevels()) {
            ids.insert(level->id());
        }
        return ids;
    }
    return std::nullopt;
}

AppModel& AppModel::model() {
    return *currentRun("AppModel::model()").app;
}

void AppModel::init() {
    if (_initialised) {
        return;
    }
    _initialised = true;
    for (const TopicRow& row : TOPICS) {
        auto it = _overrides.find(row.id);
        auto logic = it != _overrides.end() && it->second ? it->second() : row.makeLogic();
        auto topic = std::make_unique<SubGame>(tr(row.name), row.id, std::move(logic),
                                               row.multiselect, row.minSelect, 0);
        // The chosen objectives are those of the player's current saved game.
        topic->setLevelIdsSource([&players = _players] { return players.currentLevels(); });
        // The null second member marks this entry as a single topic, which getSubgameById() relies
        // on.
        _subGames.push_back(Entry{std::move(topic), nullptr});
    }
    _playerModel = &_players;
}

// For example, GAME (4) followed by INACTIVE (5) leaves appStatus at 5 and lastStatus at 4, so the
// status before the pause can be found again. Both are set before the announcement.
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

// Only the ownership moves out: the slot keeps its controller pointer, so layer() still answers
// after the root view has taken the node.
std::unique_ptr<eng::DisplayObject> AppModel::takeLayerNode(Layer which) {
    return std::move(_layers[size_t(which)].node);
}

// An entry with a group is searched through the group alone. The registry keeps ownership of the
// result, so the pointer must not outlive reset().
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
        // Destroys a node that was not taken and clears the controller pointer with it.
        slot = Slot{};
    }
    _subGames.clear();
    _initialised = false;
    _overrides.clear();
}
