// Account names: which are valid, and which name the same account.

#include <gtest/gtest.h>

#include "server/AccountNames.h"

namespace kav::server {
namespace {

TEST(AccountNames, FoldsCaseAndTheFourTurkishIsToOneKey) {
    struct Case {
        const char* a;
        const char* b;
    };
    for (const Case& c : std::initializer_list<Case>{{"Işıl", "IŞIL"}, {"Işıl", "işil"}, {"İrem", "irem"}, {"IREM", "ırem"},
                                                      {"ÇAĞLA", "çağla"}, {"Öykü", "ÖYKÜ"}, {"Анна", "АННА"}, {"Ali_9.x-y", "ALI_9.X-Y"}}) {
        // Without this check, two names that were both refused would give two empty keys, which
        // compare equal and would pass the next line.
        ASSERT_TRUE(AccountNames::Key(c.a)) << c.a;
        EXPECT_EQ(AccountNames::Key(c.a), AccountNames::Key(c.b)) << c.a << " / " << c.b;
    }
    EXPECT_NE(AccountNames::Key("Şule"), AccountNames::Key("Sule"));
    EXPECT_NE(AccountNames::Key("Gül"), AccountNames::Key("Gul"));
}

TEST(AccountNames, ValidNamesAreThreeToThirtyTwoLettersDigitsAndUnderscoreDashDot) {
    for (const char* good : {"Ali", "ğüş", "東京都", "a.b", "x_y-z", "12345678901234567890123456789012"})
        EXPECT_TRUE(AccountNames::Key(good)) << good;
    // Length is counted in characters: "Çö" takes four bytes and is still too short. The escaped
    // bytes are invalid UTF-8: a broken pair, an overlong slash and a lone surrogate.
    for (const char* bad : {"Al", "Çö", "123456789012345678901234567890123", "a b", "a/b", "a\"b", "a'b", "a<b",
                            "tab\tx", "emoji😀", "\xC3\x28xx", "\xC0\xAFxx", "\xED\xA0\x80xx", ""})
        EXPECT_FALSE(AccountNames::Key(bad)) << bad;
}

}  // namespace
}  // namespace kav::server
