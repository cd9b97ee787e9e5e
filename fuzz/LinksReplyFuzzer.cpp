// The promotion request's reply (XML from the maker's server): the bytes are the reply body.
// A reply gives either no promotion, or a short text and an address that is safe to open.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/platform/WebAddress.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "model/LinksReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const std::optional<GameLink> link = parseLinksReply(body);
    if (!link) {
        return 0;
    }
    FUZZ_CHECK(size <= LINKS_REPLY_MAX_BYTES);
    FUZZ_CHECK(link->text.size() <= LINK_TEXT_MAX_BYTES);
    FUZZ_CHECK(eng::isOpenableWebAddress(link->url));
    // No control characters but line breaks (a promotion may span two lines).
    for (unsigned char c : link->text) {
        FUZZ_CHECK(c >= 0x20 || c == '\n');
    }
    return 0;
}
