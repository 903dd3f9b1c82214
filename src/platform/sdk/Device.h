#pragma once
// Device: facts about the machine the game runs on that the game's rules
// depend on: its memory size, which decides the low-end switches, and the
// language its user reads.
//
// Main thread only. Values are read from the system once and cached; tests
// replace them with TestScope and LanguageScope.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kav {

class Device {
public:
    /// Total system memory in megabytes (1 MB = 1024 × 1024 bytes), as the
    /// system reports it (MemTotal of /proc/meminfo, else sysinfo). 0 when the
    /// system does not say; that is logged once.
    static int SystemMemoryMB();

    /// Reads MemTotal from the text of /proc/meminfo, in whole megabytes
    /// (rounded down). Nothing when the line is missing or malformed.
    static std::optional<int> MemTotalMBFromMeminfo(std::string_view text);

    /// The user's preferred language as a lower-case code ("tr", "en"); empty
    /// when the system does not say. Read from the locale environment
    /// (LanguageFromEnvironment), else from SDL's preferred locales.
    static std::string PreferredLanguage();

    /// The language code of the locale environment, `get` reading one
    /// variable (nothing when unset): the first non-empty of LANGUAGE (its
    /// first entry of a ':' list), LC_ALL, LC_MESSAGES and LANG, cut at the
    /// first '_', '-', '.' or '@' and lower-cased. "C" and "POSIX" name no
    /// language: empty. Nothing when none of the four is set.
    static std::optional<std::string> LanguageFromEnvironment(
        const std::function<std::optional<std::string>(const char*)>& get);

    /// Makes PreferredLanguage() report `code` for the lifetime of the scope
    /// (scopes nest).
    class LanguageScope {
    public:
        explicit LanguageScope(std::string code);
        ~LanguageScope();
        LanguageScope(const LanguageScope&) = delete;
        LanguageScope& operator=(const LanguageScope&) = delete;

    private:
        std::optional<std::string> previous_;
    };

    /// Makes SystemMemoryMB() report `megabytes` for the lifetime of the
    /// scope; the previous value comes back on exit (scopes nest).
    class TestScope {
    public:
        explicit TestScope(int megabytes);
        ~TestScope();
        TestScope(const TestScope&) = delete;
        TestScope& operator=(const TestScope&) = delete;

    private:
        std::optional<int> previous_;
    };
};

}  // namespace kav
