#pragma once
// UnicodeEscapes: undoing the escapes a profile's names may carry —
// "\u00f6" (four hex digits, one UTF-16 unit) and "\U0001F600" (eight hex
// digits, a code point) become the character, written as UTF-8. A high and
// a low surrogate in a row ("\ud83d\ude00") are one character; a surrogate
// on its own, or a code point beyond U+10FFFF, becomes U+FFFD. A doubled
// backslash is one backslash and escapes nothing ("\\u00f6" stays the six
// characters \u00f6). Any other backslash stays as it is.

#include <string>
#include <string_view>

namespace kav::UnicodeEscapes {

std::string Unescape(std::string_view escaped);
/// Appends the UTF-8 of `codePoint` (U+FFFD for one that is not a character).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace kav::UnicodeEscapes
