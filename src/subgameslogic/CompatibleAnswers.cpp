#include "subgameslogic/CompatibleAnswers.h"

ValueData& CompatibleAnswers::add() {
    if (_count == _items.size()) {
        _items.emplace_back();
    }
    ValueData& record = _items[_count++];
    record.reset();
    return record;
}
