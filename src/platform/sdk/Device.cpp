/*
 * Answers two questions about the machine, its memory in megabytes and the player's language, each
 * read once and cached in a function-local static. An override set by a scope is looked at first
 * and never enters the cache, so it works before or after the first real read. Memory comes from
 * /proc/meminfo, then sysinfo; the language from environment variables, then SDL.
 */
#include "platform/sdk/Device.h"

#include "platform/base/Log.h"

#include <SDL.h>
#include <sys/sysinfo.h>

#include <charconv>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace kav {

namespace {

std::optional<int> memoryOverride;
std::optional<std::string> languageOverride;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// "tr_TR.UTF-8" → "tr".
std::string LanguagePart(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
        code += LowerAscii(c);
    }
    // The C and POSIX locales name no language: "C.UTF-8" is cut to "c" and gives an empty code.
    return code == "c" || code == "posix" ? std::string() : code;
}

std::string ReadPreferredLanguage() {
    const std::optional<std::string> fromEnvironment =
        Device::LanguageFromEnvironment([](const char* name) -> std::optional<std::string> {
            const char* value = std::getenv(name);
            if (!value) return std::nullopt;
            return std::string(value);
        });
    // An empty code, as from LANG=C, also counts as an answer; SDL is asked only when all the
    // variables are unset or empty.
    if (fromEnvironment) return *fromEnvironment;
    // Systems that keep the choice outside the environment tell SDL.
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) code = LanguagePart(locales[0].language);
        SDL_free(locales);
    }
    return code;
}

int ReadSystemMemoryMB() {
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        if (auto mb = Device::MemTotalMBFromMeminfo(text.str())) return *mb;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0 && info.totalram > 0) {
        // totalram counts units of mem_unit bytes; the product is formed in 64 bits so that it
        // fits where unsigned long has 32.
        const std::uint64_t bytes = std::uint64_t{info.totalram} * (info.mem_unit ? info.mem_unit : 1);
        return static_cast<int>(bytes / (1024 * 1024));
    }
    Log::Warn("Device memory size is unknown (no MemTotal in /proc/meminfo, sysinfo failed)");
    return 0;
}

}  // namespace

int Device::SystemMemoryMB() {
    if (memoryOverride) return *memoryOverride;
    static const int megabytes = ReadSystemMemoryMB();
    return megabytes;
}

std::optional<int> Device::MemTotalMBFromMeminfo(std::string_view text) {
    constexpr std::string_view KEY = "MemTotal:";
    std::size_t at = 0;
    while ((at = text.find(KEY, at)) != std::string_view::npos) {
        // Only a match at the start of a line counts; a longer key that merely ends in this text
        // is passed over.
        if (at == 0 || text[at - 1] == '\n') break;
        at += KEY.size();
    }
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t p = at + KEY.size();
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    std::uint64_t kilobytes = 0;
    const auto [end, ec] = std::from_chars(text.data() + p, text.data() + text.size(), kilobytes);
    // Missing digits and a number too large for 64 bits both end here.
    if (ec != std::errc() || end == text.data() + p) return std::nullopt;
    // The kernel always writes the unit; anything else is not the file we expect.
    std::string_view rest = text.substr(static_cast<std::size_t>(end - text.data()));
    if (rest.substr(0, 3) != " kB") return std::nullopt;
    // Rounds down: 16303428 kB / 1024 gives 15921 MB.
    const std::uint64_t megabytes = kilobytes / 1024;
    if (megabytes > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int>(megabytes);
}

std::string Device::PreferredLanguage() {
    if (languageOverride) return *languageOverride;
    static const std::string code = ReadPreferredLanguage();
    return code;
}

std::optional<std::string> Device::LanguageFromEnvironment(
    const std::function<std::optional<std::string>(const char*)>& get) {
    // The order is the precedence, and an empty value falls through to the next name.
    // LANGUAGE=de:en with LANG=fr_FR gives "de", since LanguagePart stops at the colon.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = get(name);
        if (value && !value->empty()) return LanguagePart(*value);
    }
    return std::nullopt;
}

// previous_ copies the optional itself, so an inner scope restores the outer override and the
// outermost restores "no override".
Device::LanguageScope::LanguageScope(std::string code) : previous_(languageOverride) {
    languageOverride = std::move(code);
}

Device::LanguageScope::~LanguageScope() { languageOverride = previous_; }

Device::TestScope::TestScope(int megabytes) : previous_(memoryOverride) { memoryOverride = megabytes; }

Device::TestScope::~TestScope() { memoryOverride = previous_; }

}  // namespace kav
