#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The promotion from the links endpoint: <root><linkobject><text>..</text><url>..</url>
// </linkobject></root>.
struct GameLink {
    std::string text;
    std::string url;
};

// Replies above this size are not read.
inline constexpr size_t LINKS_REPLY_MAX_BYTES = 16 * 1024;
// The button's text is cut to this many bytes (at a character boundary).
inline constexpr size_t LINK_TEXT_MAX_BYTES = 200;

// The link of a reply; none when the reply is too large, not well-formed, lacks the elements,
// or its address is not a plain http or https address that is safe to open.
std::optional<GameLink> parseLinksReply(std::string_view body);
