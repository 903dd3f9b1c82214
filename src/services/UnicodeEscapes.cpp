/*
 * Decodes backslash escapes in a text into UTF-8. Unescape walks the input once, lets Hex read the
 * digits, joins surrogate pairs and passes each code point to AppendUtf8; whatever is not a
 * complete escape is copied through unchanged.
 */
#include "services/UnicodeEscapes.h"

#include <optional>

namespace kav::UnicodeEscapes {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The `digits` hex digits at `at`, or nothing.
std::optional<char32_t> Hex(std::string_view text, std::size_t at, std::size_t digits) {
    if (at + digits > text.size()) return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const char c = text[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<char32_t>(d);
    }
    return value;
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so they come out as U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC, for example, becomes the bytes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i++];
            continue;
        }
        const char kind = text[i + 1];
        if (kind == '\\') {
            out += '\\';
            i += 2;
            continue;
        }
        const std::size_t digits = kind == 'u' ? 4 : kind == 'U' ? 8 : 0;
        std::optional<char32_t> code = digits ? Hex(text, i + 2, digits) : std::nullopt;
        // Only the backslash is copied here; the characters after it are then read as ordinary
        // text.
        if (!code) {
            out += text[i++];
            continue;
        }
        i += 2 + digits;
        // A high surrogate joins only with a low one right behind it: D83D then DE00 gives 0x10000
        // + 0xF400 + 0x200 = 0x1F600. Otherwise i stays put and the next escape is decoded on its
        // own.
        if (IsHighSurrogate(*code) && i + 6 <= text.size() && text[i] == '\\' && text[i + 1] == 'u') {
            if (std::optional<char32_t> low = Hex(text, i + 2, 4); low && IsLowSurrogate(*low)) {
                *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                i += 6;
            }
        }
        AppendUtf8(out, *code);
    }
    return out;
}

}  // namespace kav::UnicodeEscapes
