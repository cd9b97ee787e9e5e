/*
 * Reuses stored records up to _count and grows only when all are taken; growth can move them, so a
 * returned reference holds only until the next add().
 */
#include "subgameslogic/CompatibleAnswers.h"

ValueData& CompatibleAnswers::add() {
    if (_count == _items.size()) {
        _items.emplace_back();
        _levelIds.push_back(0);
    }
    _levelIds[_count] = _level;
    ValueData& record = _items[_count++];
    record.reset();
    return record;
}
