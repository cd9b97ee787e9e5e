#include "engine/platform/RecordStore.h"

namespace eng {

RecordStore::Loaded RecordStore::read(const std::string& name) {
    std::optional<std::string> text = load(name);
    if (!text) {
        return {};
    }
    return {State::READ, std::move(*text), {}};
}

}  // namespace eng
