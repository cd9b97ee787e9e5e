/*
 * Translates between keys and their names by scanning one table in both directions, so the name
 * keyName gives for a key is read back by keyFromName as that key.
 */
#include "engine/platform/Keys.h"

#include <array>
#include <utility>

namespace eng {

namespace {
constexpr std::array<std::pair<Key, std::string_view>, 16> NAMES{{
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Space, "Space"},
    {Key::F11, "F11"},
    {Key::V, "V"},
    {Key::R, "R"},
    {Key::Other, "Other"},
}};
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (auto& [key, text] : NAMES) {
        // The match is exact, case included: "Enter" is found, "enter" gives nullopt.
        if (text == name) {
            return key;
        }
    }
    return std::nullopt;
}

std::string keyName(Key key) {
    for (auto& [k, text] : NAMES) {
        if (k == key) {
            return std::string(text);
        }
    }
    // Reached only by a key that has no row in NAMES.
    return "Other";
}

}  // namespace eng
