#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The keys the game and its text field react to; every other key is Other.
enum class Key {
    Backspace,
    Delete,
    Enter,
    Escape,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    F11,
    V,  // for Ctrl+V paste in replays; the host reports pastes separately too
    R,  // reads the question aloud in a mission
    Other,
};

struct KeyMods {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool operator==(const KeyMods&) const = default;
};

// "Backspace", "Enter", ... as written in input scripts; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
std::string keyName(Key key);

}  // namespace eng
