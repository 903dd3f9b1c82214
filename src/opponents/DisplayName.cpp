#include "opponents/DisplayName.h"

#include <cstdint>

namespace kav::DisplayName {

namespace {

// The length of the valid UTF-8 sequence at `at`, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t SequenceAt(std::string_view s, std::size_t at, std::uint32_t& code) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (b0 < 0x80) {
        code = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, code = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, code = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, code = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (at + length > s.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(std::uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0) || code == 0x2028 || code == 0x2029; }

}  // namespace

std::string Clean(std::string_view raw) {
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    // Blanks are held back until a character follows them, so none is left at the end.
    std::size_t pendingBlanks = 0;
    while (at < raw.size() && characters < MAX_CHARACTERS) {
        std::uint32_t code = 0;
        const std::size_t length = SequenceAt(raw, at, code);
        if (length == 0) {
            ++at;
            continue;
        }
        const bool blank = code == ' ' || IsControl(code);
        if (blank) {
            if (!out.empty()) ++pendingBlanks;
        } else {
            for (; pendingBlanks > 0 && characters < MAX_CHARACTERS - 1; --pendingBlanks, ++characters) out += ' ';
            pendingBlanks = 0;
            out.append(raw.substr(at, length));
            ++characters;
        }
        at += length;
    }
    return out;
}

}  // namespace kav::DisplayName
