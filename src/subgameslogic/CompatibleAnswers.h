#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "subgameslogic/ValueData.h"

// The candidate questions for one chosen value. Records are kept between questions and refilled
// in place, so building thousands of candidates allocates nothing once the list has grown.
class CompatibleAnswers {
  public:
    void clear() { _count = 0; }
    // The objective whose questions are added next; each record remembers it.
    void setLevel(int32_t levelId) { _level = levelId; }
    // The objective that added record i.
    int32_t levelOf(std::size_t i) const { return _levelIds[i]; }
    // A reset record at the end of the list, to be filled by the caller.
    ValueData& add();
    void add(const ValueData& question) { add().setData(question); }

    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    const ValueData& operator[](std::size_t i) const { return _items[i]; }
    ValueData& operator[](std::size_t i) { return _items[i]; }
    const ValueData* begin() const { return _items.data(); }
    const ValueData* end() const { return _items.data() + _count; }
    // The heap the kept records hold: the list at the largest a question has needed so far,
    // with their texts. It grows in steps while ever wider questions come (a rare wide one may
    // come late) and never past the widest question of the objectives played.
    std::size_t bytesKept() const;

  private:
    std::vector<ValueData> _items;
    std::vector<int32_t> _levelIds;
    int32_t _level = 0;
    std::size_t _count = 0;
};
