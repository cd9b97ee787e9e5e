#pragma once

#include <string_view>

namespace eng {

// True for an absolute http or https address that is safe to hand to the system's browser:
// printable ASCII only (anything else must be percent-encoded), a host, and none of the
// characters that a shell or a desktop launcher would treat specially. Everything else
// (file:, javascript:, data:, addresses with spaces, quotes, back-ticks, $, |, ;, < or >) is
// refused.
bool isOpenableWebAddress(std::string_view url);

}  // namespace eng
