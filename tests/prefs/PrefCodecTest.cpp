// The sealed-value format on its own: what is accepted, and that sealing is
// fresh every time.

#include "platform/prefs/PrefCipher.h"
#include "platform/prefs/PrefCodec.h"

#include <gtest/gtest.h>

using namespace kav;

TEST(PrefCodec, DecodesWhatItEncodesAndRejectsEveryDamagedLayout) {
    // The name and both strings have variable lengths, so the prefix loop below cuts inside length
    // fields as well as inside contents.
    const std::vector<std::uint8_t> good =
        PrefCodec::Encode("UniqueOpponents", std::vector<std::string>{"a", "bc"});
    auto decoded = PrefCodec::Decode(good);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->name, "UniqueOpponents");
    EXPECT_EQ(decoded->value, PrefValue(std::vector<std::string>{"a", "bc"}));

    // Every shorter prefix and every longer form is refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_FALSE(PrefCodec::Decode(std::span(good).first(n))) << "prefix " << n;
    auto longer = good;
    longer.push_back(0);
    EXPECT_FALSE(PrefCodec::Decode(longer));

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Each row is broken in the way its label says. The string row announces 9 bytes and supplies
    // one; the array row announces a huge count with nothing behind it, which has to be refused
    // before elements are read.
    const Case cases[] = {
        {"unknown format", {2, 1, 0, 0, 1, 0, 0, 0}},
        {"unknown type tag", {1, 9, 0, 0, 1, 0, 0, 0}},
        {"bool that is neither 0 nor 1", {1, 4, 1, 0, 'B', 2}},
        {"string longer than the value", {1, 5, 0, 0, 9, 0, 0, 0, 'a'}},
        {"array count past the end", {1, 6, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"name longer than the value", {1, 1, 0xFF, 0xFF, 'a'}},
    };
    for (const auto& c : cases) EXPECT_FALSE(PrefCodec::Decode(c.bytes)) << c.what;
    // The counterpart of the bool row: the same bytes except the last, 1 instead of 2. That it
    // decodes shows the row was refused for its value and not for its layout.
    EXPECT_TRUE(PrefCodec::Decode(std::vector<std::uint8_t>{1, 4, 1, 0, 'B', 1}));
}

TEST(PrefCipher, EverySealIsFreshAndOpensOnlyUnderItsOwnId) {
    // Has to hold before the first key is made, because libsodium must be initialised before use.
    ASSERT_TRUE(PrefCipher::SodiumReady());
    PrefCipher cipher(PrefCipher::NewKey());
    const std::vector<std::uint8_t> plaintext = PrefCodec::Encode("Gold", std::int32_t{1000});
    auto gold = cipher.HashName("Gold");
    auto first = cipher.Seal(gold, plaintext);
    auto second = cipher.Seal(gold, plaintext);
    EXPECT_NE(first, second);  // a fresh nonce each time
    EXPECT_EQ(cipher.Open(gold, first), plaintext);
    EXPECT_EQ(cipher.Open(gold, second), plaintext);
    // The id is bound into the box, so a box moved from Gold's row to Energy's does not open
    // there.
    EXPECT_FALSE(cipher.Open(cipher.HashName("Energy"), first));
    // One byte short of nonce plus tag, which is too little even for an empty plaintext.
    EXPECT_FALSE(cipher.Open(gold, std::span(first).first(PrefCipher::NONCE_BYTES + PrefCipher::TAG_BYTES - 1)));

    PrefCipher other(PrefCipher::NewKey());
    EXPECT_NE(other.HashName("Gold"), gold);  // names hash differently per installation
    // The id is the one the box was sealed under, so here only the key differs.
    EXPECT_FALSE(other.Open(gold, first));
}
