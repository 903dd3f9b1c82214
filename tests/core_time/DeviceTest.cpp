/*
 * Checks what is learnt about the machine: its memory size and its preferred language. Each has a
 * parsing part, fed with text or a lookup function so that the cases do not depend on the machine,
 * and a part that gives the device's real answer. Scope objects override that answer and put the
 * previous one back when they end.
 */
#include "platform/sdk/Device.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

using kav::Device;

TEST(Device, MemTotalIsReadFromMeminfo) {
    struct Case { const char* text; std::optional<int> megabytes; };
    // Kilobytes are divided by 1024 and rounded down: 16303428 gives 15921, and 920575 is one
    // short of 899 * 1024, so it gives 898. The name must open its line, which leaves SwapMemTotal
    // out, and the unit must be kB.
    const Case cases[] = {
        {"MemTotal:       16303428 kB\nMemFree:         1234567 kB\n", 15921},
        {"MemFree: 100 kB\nMemTotal: 921600 kB\n", 900},
        {"MemTotal: 920575 kB\n", 898},  // rounded down: just under 899 MB
        {"MemFree: 100 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"MemTotal: 1000 MB\n", std::nullopt},
        {"SwapMemTotal: 2048 kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::MemTotalMBFromMeminfo(c.text), c.megabytes) << c.text;
}

TEST(Device, TestScopesOverrideTheRealMemory) {
    // Read before a scope exists, to compare with at the end. The scopes nest, so closing the
    // inner one has to bring back 512 and not the real size.
    const int real = Device::SystemMemoryMB();
    EXPECT_GT(real, 0);
    {
        Device::TestScope small(512);
        EXPECT_EQ(Device::SystemMemoryMB(), 512);
        {
            Device::TestScope big(4096);
            EXPECT_EQ(Device::SystemMemoryMB(), 4096);
        }
        EXPECT_EQ(Device::SystemMemoryMB(), 512);
    }
    EXPECT_EQ(Device::SystemMemoryMB(), real);
}

TEST(Device, TheLanguageComesFromTheLocaleEnvironment) {
    using Env = std::map<std::string, std::string>;
    struct Case { Env env; std::optional<std::string> code; };
    // Empty and nullopt differ: an empty code means a locale is set but names no language, nullopt
    // that nothing is set.
    const Case cases[] = {
        {{{"LANG", "tr_TR.UTF-8"}}, "tr"},
        {{{"LANG", "tr_TR.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, "en"},      // LC_ALL overrides LANG
        {{{"LANG", "en_US"}, {"LC_MESSAGES", "tr_TR"}}, "tr"},             // the messages' locale is what we read
        {{{"LANGUAGE", "tr:en"}, {"LC_ALL", "de_DE"}}, "tr"},              // the first of the preferred list
        {{{"LANGUAGE", ""}, {"LANG", "TR"}}, "tr"},                        // an empty variable counts as unset
        {{{"LANG", "de_DE@euro"}}, "de"},
        {{{"LC_ALL", "C"}, {"LANG", "tr_TR"}}, ""},                        // "C" names no language
        {{{"LANG", "C.UTF-8"}}, ""},
        {{{"LANG", "POSIX"}}, ""},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Takes the place of the process environment. A variable set to an empty string is handed
        // over as such, so passing over it is the work of LanguageFromEnvironment.
        const auto code = Device::LanguageFromEnvironment([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        });
        std::string what;
        for (const auto& [name, value] : c.env) what += name + "=" + value + " ";
        EXPECT_EQ(code, c.code) << what;
    }
}

TEST(Device, LanguageScopesOverrideTheRealLanguage) {
    const std::string real = Device::PreferredLanguage();
    {
        Device::LanguageScope turkish("tr");
        EXPECT_EQ(Device::PreferredLanguage(), "tr");
        {
            // An empty language is an override in its own right, and must not let tr or the real
            // language through.
            Device::LanguageScope none("");
            EXPECT_EQ(Device::PreferredLanguage(), "");
        }
        EXPECT_EQ(Device::PreferredLanguage(), "tr");
    }
    EXPECT_EQ(Device::PreferredLanguage(), real);
}
