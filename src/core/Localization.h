#pragma once
// Localization: the table of texts shown to the player, one column per
// language, and the language in use.
//
// The table is the content file "Kavrona-Localization - Sheet1.csv": a header
// row "key,English,Turkish", then one row per key. Keys are exact
// (case-sensitive, spaces included: "Head Block", "({0} left)").
//
// Lookup: Get(key) gives the key's text in the language in use; a key the
// table lacks gives the key itself; a key whose cell is empty in the language
// in use gives the English text.
//
// Texts are UTF-8 and are never case-converted here. Callers must not use the
// C locale's toupper/tolower on them either: under a Turkish locale "i" turns
// into "İ", and they break multi-byte letters.
//
// Process-wide; main thread only. The language setting's owner (the social
// manager) decides when to switch and stores the choice as a system-language
// number (ToSystemLanguage / FromSystemLanguage).

#include <cstddef>
#include <string>
#include <string_view>

namespace kav {

class Localization {
public:
    enum class Language { English, Turkish };

    /// The platform's system-language numbers, as stored under "language".
    static constexpr int SYSTEM_LANGUAGE_ENGLISH = 10;
    static constexpr int SYSTEM_LANGUAGE_TURKISH = 37;

    /// Replaces the table with the file at `path`. A malformed file is logged
    /// with its line and the rows before the fault are kept; a missing file or
    /// one without a "key" and "English" header leaves the table empty. Returns
    /// whether the whole file was read cleanly.
    static bool Load(const std::string& path);
    /// As Load, from text in memory; `source` names it in log lines.
    static bool LoadText(std::string_view csv, const std::string& source);
    /// Empties the table (every lookup then gives its key).
    static void Clear();

    /// The text of `key` in the language in use (see the rules above).
    static std::string Get(std::string_view key);
    /// Whether the table has a row for `key`.
    static bool Has(std::string_view key);
    /// Number of keys in the table.
    static std::size_t Count();

    static void SetLanguage(Language language);
    static Language CurrentLanguage();

    /// The column name of a language: "English", "Turkish".
    static const char* LanguageName(Language language);
    /// English 10, Turkish 37.
    static int ToSystemLanguage(Language language);
    /// 37 is Turkish; every other number (the game has two languages) English.
    static Language FromSystemLanguage(int systemLanguage);
};

}  // namespace kav
