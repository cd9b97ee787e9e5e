#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Every random choice of the game goes through randomInt, which reads the one uniform source of
// the engine. Its fraction is scaled by 0.99, so the last reachable index of a range is rarer
// than the others and, from 100 steps on, the top of the range is never drawn: the question
// generators are built around exactly this distribution.
int32_t randomInt(int32_t min, int32_t max, int32_t step = 1);

// randomInt(0, length - 1), or -1 for an empty list.
int32_t randomIndex(std::size_t length);
// The same draw from the effects stream (eng::effectUniform): for what only shows.
int32_t randomEffectIndex(std::size_t length);

// One element drawn with randomIndex (so the last ones are under-represented), or nothing for
// an empty list.
template <class List>
std::optional<typename List::value_type> randomElement(const List& list) {
    const int32_t index = randomIndex(list.size());
    if (index < 0) {
        return std::nullopt;
    }
    return list[static_cast<std::size_t>(index)];
}

// count distinct elements in the order drawn; a count of at least the list's length gives the
// whole list in its own order. Never asks for more elements than the list holds distinct values,
// so a caller asking too much gets every distinct value instead of an endless loop.
template <class List>
std::vector<typename List::value_type> randomElements(const List& list, int32_t count) {
    using T = typename List::value_type;
    std::vector<T> result;
    if (count >= static_cast<int32_t>(list.size())) {
        result.assign(list.begin(), list.end());
    }
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (std::find(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), list[i]) ==
            list.begin() + static_cast<std::ptrdiff_t>(i)) {
            ++distinct;
        }
    }
    const std::size_t wanted = count > 0 ? static_cast<std::size_t>(count) : 0;
    while (result.size() < wanted && result.size() < distinct) {
        std::optional<T> pick = randomElement(list);
        if (std::find(result.begin(), result.end(), *pick) == result.end()) {
            result.push_back(*pick);
        }
    }
    return result;
}
