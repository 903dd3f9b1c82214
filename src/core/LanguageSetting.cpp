/*
 * Decides the game's language at start and records the player's own choice. Start loads the texts
 * and then picks a language: a stored choice wins, then the device's language if the game has it,
 * then English. Only SetLanguageToUse writes to the store.
 */
#include "core/LanguageSetting.h"

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"

#include <string>

namespace kav {

namespace {

// Codes are lower-cased without the C locale (see Localization.h).
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void LanguageSetting::Start(std::string_view deviceLanguage) {
    Localization::Load(Localization::DefaultPath());
    ChooseAtStart(deviceLanguage);
}

void LanguageSetting::ChooseAtStart(std::string_view deviceLanguage) {
    EncryptedStore& store = Prefs::Encrypted();
    // Testing for the key tells a stored choice of English from no choice at all. A device
    // language is never stored, so later starts follow the device if it changes.
    if (store.HasKey(LANGUAGE_KEY)) {
        const int stored = store.GetInt(LANGUAGE_KEY, Localization::SYSTEM_LANGUAGE_ENGLISH);
        Localization::SetLanguage(Localization::FromSystemLanguage(stored));
        Log::Info("Language: {} (the player's choice)", Localization::LanguageName(LanguageToUse()));
        return;
    }
    const std::optional<Language> device = FromLanguageCode(deviceLanguage);
    Localization::SetLanguage(device.value_or(Language::English));
    if (device)
        Log::Info("Language: {} (the device's)", Localization::LanguageName(*device));
    else if (deviceLanguage.empty())
        Log::Info("Language: English (the device names no language)");
    else
        Log::Info("Language: English (the device's language \"{}\" is not one the game has)", deviceLanguage);
}

LanguageSetting::Language LanguageSetting::LanguageToUse() { return Localization::CurrentLanguage(); }

void LanguageSetting::SetLanguageToUse(Language language) {
    Localization::SetLanguage(language);
    // Stores the language read back from Localization rather than the argument, so the saved value
    // matches the one in use.
    Prefs::Encrypted().SetInt(LANGUAGE_KEY, Localization::ToSystemLanguage(LanguageToUse()));
}

// Compares only the part before the first separator, in lower case: "tr_TR.UTF-8" gives "tr" and
// "EN-us" gives "en". An empty code or a longer one such as "eng" matches nothing.
std::optional<LanguageSetting::Language> LanguageSetting::FromLanguageCode(std::string_view code) {
    std::string language;
    for (char c : code) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        language += LowerAscii(c);
    }
    if (language == "en") return Language::English;
    if (language == "tr") return Language::Turkish;
    return std::nullopt;
}

}  // namespace kav
