/*
 * Turns request text into values the server can use and refuses whatever breaks its limits.
 * parseObject takes a body through size, nesting, syntax, type and NUL checks in that order;
 * stringField and revisionField then read single fields from the object. The text rules at the end
 * keep no state, and both stringField and isPupilName rest on isCleanText.
 */
#include "classd/http/JsonInput.h"

#include "engine/util/JsonNesting.h"

namespace classd {

namespace {

// Looks at object keys as well as values. The recursion goes as deep as the document, so
// parseObject bounds the nesting before calling this.
bool hasNul(const nlohmann::json& j) {
    if (j.is_string()) {
        return j.get_ref<const std::string&>().find('\0') != std::string::npos;
    }
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) {
            if (key.find('\0') != std::string::npos || hasNul(value)) {
                return true;
            }
        }
    } else if (j.is_array()) {
        for (const auto& value : j) {
            if (hasNul(value)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

std::optional<nlohmann::json> JsonInput::parseObject(const std::string& body, size_t maxBytes,
                                                     int maxDepth, std::string& error) {
    if (body.size() > maxBytes) {
        error = "the body is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    // A negative limit is refused first: cast to size_t, -1 would become the largest value and let
    // deep nesting through.
    if (maxDepth < 0 || eng::jsonNestsDeeperThan(body, size_t(maxDepth))) {
        error = "the body is nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        error = "the body is not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    if (hasNul(j)) {
        error = "the body holds a NUL character";
        return std::nullopt;
    }
    return j;
}

// A missing field, another type, too many bytes and unclean text all give nullopt; an empty string
// is a value.
std::optional<std::string> JsonInput::stringField(const nlohmann::json& object, const char* name,
                                                  size_t maxBytes) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    const auto& s = it->get_ref<const std::string&>();
    if (s.size() > maxBytes || !isCleanText(s)) {
        return std::nullopt;
    }
    return s;
}

std::optional<std::int64_t> JsonInput::revisionField(const nlohmann::json& object) {
    auto it = object.find("revision");
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    // Parsed integers from 0 up are stored unsigned. The range is checked before the cast, or
    // 18446744073709551615 would come out as -1.
    if (it->is_number_unsigned()) {
        auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT64_MAX / 2)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(v);
    }
    auto v = it->get<std::int64_t>();
    if (v < 0) {
        return std::nullopt;
    }
    return v;
}

bool isCleanText(std::string_view text) {
    // Decodes one character per round. For the bytes c3 a9, extra is 1 and cp starts at 3; the
    // second byte adds 0x29, giving 0xe9, which passes.
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) {
                return false;
            }
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            extra = 1;
            cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            extra = 2;
            cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the character's last byte, so a sequence cut off by the end of the text is
        // refused before it is read.
        if (i + extra >= text.size()) {
            return false;
        }
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xc0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff ||
            (cp >= 0x80 && cp < 0xa0)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The empty test comes first because front() and back() need at least one byte.
bool isPupilName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && name.front() != ' ' && name.back() != ' ' &&
           name.find('/') == std::string_view::npos && isCleanText(name);
}

bool isRecordKind(std::string_view kind) {
    if (kind.empty() || kind.size() > 32 || kind.front() < 'a' || kind.front() > 'z') {
        return false;
    }
    for (char c : kind) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
            return false;
        }
    }
    return true;
}

}  // namespace classd
