/*
 * Hands out question records from a list that grows only when every kept one is in use, and
 * measures the heap it holds.
 */
#include "subgameslogic/CompatibleAnswers.h"

#include <string>

// The reference lasts until an add that grows the list, which may move its records.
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

std::size_t CompatibleAnswers::bytesKept() const {
    std::size_t bytes =
        _items.capacity() * sizeof(ValueData) + _levelIds.capacity() * sizeof(int32_t);
    const std::size_t inPlace = std::string().capacity();  // a short text needs no heap
    for (const ValueData& record : _items) {
        if (record.display.capacity() > inPlace) {
            bytes += record.display.capacity() + 1;
        }
    }
    return bytes;
}
