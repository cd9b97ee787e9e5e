#include "engine/platform/RecordStore.h"

#include "engine/platform/MemoryRecordStore.h"

namespace eng {

namespace {

RecordStore*& installed() {
    static RecordStore* store = nullptr;
    return store;
}

}  // namespace

RecordStore::Loaded RecordStore::read(const std::string& name) {
    std::optional<std::string> text = load(name);
    if (!text) {
        return {};
    }
    return {State::READ, std::move(*text), {}};
}

RecordStore& RecordStore::current() {
    // Until the host installs its store, records live in memory for the run.
    static MemoryRecordStore fallback;
    RecordStore* store = installed();
    return store != nullptr ? *store : fallback;
}

void RecordStore::setCurrent(RecordStore* store) {
    installed() = store;
}

}  // namespace eng
