// The learning facts record as read at start-up: the bytes are the text of "learning_facts".
// The facts model either takes it or sets it aside untouched; what it takes keeps its caps and
// the counts' rules, is used the way the review and the report use it, counts a few more
// answers, writes back, and reads again to the same facts.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/MemoryRecordStore.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "learning/Fact.h"
#include "model/FactsModel.h"
#include "model/ModelRun.h"
#include "model/StoredRecord.h"

namespace {

bool validUtf8(const std::string& text) {
    return storedrecord::validUtf8(text) == text;
}

// Every fact the model holds, checked against the model's promises, and described.
std::string useFacts() {
    const FactsModel& model = FactsModel::model();
    std::string seen;
    size_t total = 0;
    for (const auto& [player, facts] : model.players()) {
        FUZZ_CHECK(facts.size() <= FactsModel::MAX_FACTS_PER_PLAYER);
        FUZZ_CHECK(validUtf8(player));
        total += facts.size();
        seen += player + ":";
        for (const learning::Fact& fact : facts) {
            FUZZ_CHECK(fact.asked >= 0 && fact.right >= 0 && fact.right <= fact.asked);
            FUZZ_CHECK(fact.box >= 1 && fact.box <= learning::Fact::MAX_BOX);
            for (const std::string* text : {&fact.question, &fact.lastWrong, &fact.lastSeen}) {
                FUZZ_CHECK(validUtf8(*text));
                // Cut to the limit, and a cut never splits a character into U+FFFD's 3 bytes.
                FUZZ_CHECK(text->size() <= FactsModel::MAX_TEXT + 3);
            }
            seen += std::to_string(fact.topic) + "/" + std::to_string(fact.objective) + "/" +
                    fact.question + "/" + std::to_string(fact.asked) + "/" +
                    std::to_string(fact.right) + "/" + std::to_string(fact.box) + ";";
            learning::surenessOf(fact);
            learning::timesTablePair(fact);
        }
        // The review's lists.
        const std::vector<const learning::Fact*> all = model.factsOf(player);
        FUZZ_CHECK(all.size() == facts.size());
        for (const learning::Fact* fact : learning::mostMissed(all, 10)) {
            FUZZ_CHECK(fact->missed() > 0);
        }
        seen += "\n";
    }
    FUZZ_CHECK(total <= FactsModel::MAX_FACTS);
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::MemoryRecordStore store;
    ModelRun run(store);  // a fresh run's models, on an empty store
    store.save(FactsModel::RECORD, text);
    FactsModel& facts = FactsModel::model();
    facts.setClock([] { return std::string("2027-01-04T12:00:00Z"); });
    facts.load();

    const bool setAside = !store.setAsideRecords().empty();
    if (setAside) {
        // Kept for a human, byte for byte, and nothing left under the name.
        FUZZ_CHECK(store.setAsideRecords().size() == 1);
        FUZZ_CHECK(store.setAsideRecords()[0].second == text);
        FUZZ_CHECK(!store.load(FactsModel::RECORD));
        FUZZ_CHECK(facts.players().empty());
    }
    useFacts();

    // A few answers more, to a player of the record and to a new one.
    ValueData question;
    question.display = "7 x 8 = ?";
    question.v1 = 7, question.v2 = 8, question.endValue = 56;
    const std::string first = facts.players().empty() ? "Ann" : facts.players().front().first;
    facts.count(first, 1, 1, question, false, &question);
    facts.count("Zoe", 1, 1, question, true, nullptr);
    facts.flush();
    const std::optional<std::string> written = store.load(FactsModel::RECORD);
    FUZZ_CHECK(written.has_value());
    const std::string seen = useFacts();

    // What was written reads back to the same facts, and nothing of it is set aside.
    facts.load();
    FUZZ_CHECK(store.setAsideRecords().size() == (setAside ? 1u : 0u));
    FUZZ_CHECK(useFacts() == seen);
    return 0;
}
