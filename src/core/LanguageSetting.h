#pragma once
// LanguageSetting: the language the game shows, and where it comes from.
//
// At start (Start): the localisation table is loaded, and the language in use
// becomes the stored "language" (encrypted store, a system-language number,
// Localization::FromSystemLanguage) when that key exists, else the device's
// language. A device language the game does not have shows English. Nothing
// is stored at start, so a player who never chose keeps following the device.
//
// The player's choice (SetLanguageToUse): the table switches (which raises
// Localization::LanguageChanged once) and "language" is stored as English 10
// or Turkish 37.
//
// Process-wide; main thread only. Prefs must be open before Start so that a
// stored choice is seen.

#include "core/Localization.h"

#include <optional>
#include <string_view>

namespace kav {

class LanguageSetting {
public:
    using Language = Localization::Language;

    /// The saved-state key of the player's choice.
    static constexpr const char* LANGUAGE_KEY = "language";

    /// Loads the game's table (Localization::DefaultPath) and chooses the
    /// language as above. `deviceLanguage` is a language code or locale name
    /// ("tr", "en_GB.UTF-8"; see FromLanguageCode); empty when unknown.
    static void Start(std::string_view deviceLanguage);
    /// The language choice of Start, without loading the table.
    static void ChooseAtStart(std::string_view deviceLanguage);

    /// The language in use.
    static Language LanguageToUse();
    /// Records the player's choice: switches the table, raises
    /// LanguageChanged and stores "language".
    static void SetLanguageToUse(Language language);

    /// The game's language for a language code or locale name: its letters up
    /// to the first '_', '-', '.' or '@', in either case ("tr", "TR",
    /// "tr_TR.UTF-8", "en-US"). Nothing for a language the game does not have
    /// ("de", "C", "").
    static std::optional<Language> FromLanguageCode(std::string_view code);
};

}  // namespace kav
