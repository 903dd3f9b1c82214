#pragma once
// Localization: the table of texts shown to the player, one column per
// language, and the language in use.
//
// The table is the content file "Kavrona-Localization - Sheet1.csv": a header
// row "key,English,Turkish", then one row per key. Keys are exact
// (case-sensitive, spaces included: "Head Block", "({0} left)").
//
// Lookup: Get(key) gives the key's text in the language in use; a key the
// table lacks gives the key itself (and is logged once per key, so a screen
// that asks every frame does not fill the log); a key whose cell is empty in
// the language in use gives the English text.
//
// Formats: a text may hold the placeholders {0}, {1}, …; Format fills them.
//
// Texts are UTF-8 and are never case-converted here. Callers must not use the
// C locale's toupper/tolower on them either: under a Turkish locale "i" turns
// into "İ", and they break multi-byte letters.
//
// Process-wide; main thread only. SetLanguage switches the column and raises
// LanguageChanged; choosing the language at start and storing the player's
// choice is LanguageSetting's (core/LanguageSetting.h).

#include "platform/engine/Event.h"

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kav {

class Localization {
public:
    enum class Language { English, Turkish };

    /// The platform's system-language numbers, as stored under "language".
    static constexpr int SYSTEM_LANGUAGE_ENGLISH = 10;
    static constexpr int SYSTEM_LANGUAGE_TURKISH = 37;
    /// The table's file in the content folder.
    static constexpr const char* FILE_NAME = "Kavrona-Localization - Sheet1.csv";

    /// Raised after every accepted SetLanguage (also when the language stays
    /// the same), once the table has switched. Process-wide; subscribers unsubscribe
    /// before they go away.
    static Event<> LanguageChanged;

    /// The game's own table: FILE_NAME in the content folder.
    static std::string DefaultPath();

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
    /// As Get, in `language` whatever the language in use.
    static std::string GetIn(std::string_view key, Language language);
    /// The cell of `key` in `language` exactly as the table holds it: nothing
    /// when the table has no such key or the cell is empty (no English
    /// stand-in, nothing logged).
    static std::optional<std::string> Find(std::string_view key, Language language);
    /// `format` with every {n} replaced by args[n]; a placeholder without an
    /// argument, and every other brace, is kept as it is.
    static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
    /// Logs every key of `keys` whose text is missing in a language, naming
    /// `user` (who needs the texts); returns how many texts are missing.
    static int ReportMissingTexts(const std::vector<std::string>& keys, std::string_view user);
    /// Whether the table has a row for `key`.
    static bool Has(std::string_view key);
    /// Number of keys in the table.
    static std::size_t Count();

    /// Switches the column and raises LanguageChanged. A value that is not
    /// a Language is logged and ignored.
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
