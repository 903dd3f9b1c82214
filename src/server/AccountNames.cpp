#include "server/AccountNames.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>
#include <vector>

namespace kav::server::AccountNames {

namespace {

// Unicode's letters and cases come from the C library's UTF-8 character
// tables, taken by name rather than from the process locale: a server
// started under a Turkish locale must not fold "I" differently.
locale_t Unicode() {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return unicode;
}

// The code points of strict UTF-8, or empty for anything else (overlong
// forms, surrogates, values past U+10FFFF).
std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        char32_t point = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr char32_t SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        if (point < SMALLEST[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
        points.push_back(point);
        i += length;
    }
    return points;
}

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

bool IsNameCharacter(char32_t c, locale_t unicode) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    return iswalpha_l(static_cast<wint_t>(c), unicode) != 0;
}

char32_t Folded(char32_t c, locale_t unicode) {
    // Up, then down: ı goes up to I and İ comes down to i, so the four
    // Turkish i's meet at plain i, and so do letters like ſ and s.
    const auto upper = towupper_l(static_cast<wint_t>(c), unicode);
    return static_cast<char32_t>(towlower_l(upper, unicode));
}

}  // namespace

std::optional<std::string> Key(std::string_view name) {
    const locale_t unicode = Unicode();
    if (unicode == static_cast<locale_t>(nullptr)) return std::nullopt;
    auto points = CodePoints(name);
    if (!points || points->size() < MIN_NAME_CHARACTERS || points->size() > MAX_NAME_CHARACTERS) return std::nullopt;
    std::string key;
    for (char32_t c : *points) {
        if (!IsNameCharacter(c, unicode)) return std::nullopt;
        AppendUtf8(key, Folded(c, unicode));
    }
    return key;
}

bool IsPassword(std::string_view password) {
    return password.size() >= MIN_PASSWORD_BYTES && password.size() <= MAX_PASSWORD_BYTES && CodePoints(password);
}

}  // namespace kav::server::AccountNames
