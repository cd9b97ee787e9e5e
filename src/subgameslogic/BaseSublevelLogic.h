#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "subgameslogic/CompatibleAnswers.h"
#include "subgameslogic/Level.h"
#include "subgameslogic/QuestionBias.h"
#include "subgameslogic/ValueData.h"

// A tab of the objective screen.
struct TabItem {
    int32_t id = 1;
};

// The objectives in play, in the topic's order (not owned).
using Levels = std::vector<const Level*>;
// Values handed in by the game, such as the distinct values the pickaxe can reach (not owned).
using ValueList = std::vector<const ValueData*>;
// A mission's possible answers. The set owns its records; crystals point at them, so a set is
// refilled in place and its records keep their addresses.
using ValueSet = std::vector<std::unique_ptr<ValueData>>;

// The generator behind a topic: its objectives, the values its crystals show, the questions it
// asks about a value, its answer test and the text of a correct answer.
class BaseSublevelLogic {
  public:
    static constexpr int32_t DEFAULT_SET_SIZE = 30;
    static constexpr int32_t MAX_TRIES_PER_SLOT = 100;

    virtual ~BaseSublevelLogic() = default;

    // A new list of the topic's objectives, in menu order.
    virtual std::vector<std::unique_ptr<Level>> getLevels();
    // Tabs of the objective screen, or nothing.
    virtual const std::optional<std::vector<TabItem>>& getTabs() const { return _tabs; }

    // Fills set (the caller's set from the previous mission, or an empty one) with the possible
    // answers of the active objectives and returns it. count is the mission's number count;
    // zero or less falls back on 30. Existing records are reused, extra ones dropped.
    virtual ValueSet& getPossibleAnswers(const Levels& levels, ValueSet& set, int32_t count = -1);
    // True when value answers question.
    virtual bool testAnswer(const ValueData& question, const ValueData& value) const;
    // Writes one possible answer of the objective into value, display included.
    virtual void generateAnswer(const Level& level, ValueData& value);
    // Writes into result one question, answered by chosen, from the active objectives.
    virtual void generateQuestion(const Levels& levels, const ValueData& chosen, ValueData& result);
    // Appends to _compatibleAnswers this objective's questions answered by chosen.
    virtual void addCompatibleAnswers(const Level& level, const ValueData& chosen);
    // The answer balloon's text; empty keeps the balloon hidden.
    virtual std::string getCorrectAnswerText(const ValueData& question) const;
    // True when some element of list would answer value taken as a question.
    virtual bool isInValueVector(const ValueList& list, const ValueData& value) const;
    virtual int32_t levelMenuColumns() const { return _levelMenuColumns; }
    virtual const std::optional<std::vector<int32_t>>& yearButtons() const { return _yearButtons; }
    // Slots per objective in a set; 0 lets the mission's count decide.
    virtual int32_t getPerLevelCount(int32_t levelCount) const;

    // A question answered by one of values, written into into (and returned). With no value
    // to ask about, or no objective asking about it, into is left reset.
    ValueData& getQuestion(const Levels& levels, const ValueList& values, ValueData& into);
    ValueData getQuestion(const Levels& levels, const ValueList& values);

    int32_t possibleCount() const { return _possibleCount; }
    // The id of the objective that asked the last question written by generateQuestion (the
    // question record itself does not say), 0 when none did.
    int32_t questionLevelId() const { return _questionLevelId; }
    // A practice plan that getQuestion follows (not owned), or null for ordinary play.
    void setQuestionBias(const QuestionBias* bias) { _bias = bias; }
    const QuestionBias* questionBias() const { return _bias; }
    // The candidate questions of the last generateQuestion, with the objective of each.
    const CompatibleAnswers& compatibleAnswers() const { return _compatibleAnswers; }

  protected:
    int32_t _possibleCount = DEFAULT_SET_SIZE;
    std::optional<std::vector<TabItem>> _tabs;
    std::optional<std::vector<int32_t>> _yearButtons;
    int32_t _levelMenuColumns = 1;
    ValueData _temporalValue;
    CompatibleAnswers _compatibleAnswers;
    int32_t _questionLevelId = 0;

  private:
    // getQuestion under a practice plan: the favoured candidates of every reachable value,
    // one drawn by weight; false when none is favoured.
    bool biasedQuestion(const Levels& levels, const ValueList& values, ValueData& into);

    const QuestionBias* _bias = nullptr;
    // The set's records seen as a value list, for the duplicate test (kept to avoid allocating).
    ValueList _setView;
};
