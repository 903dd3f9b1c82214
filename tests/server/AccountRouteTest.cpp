// Accounts with names and passwords against a real kavrona-server: register,
// log in, the login limits, names compared without case.

#include <gtest/gtest.h>


#include "server/ServerTestSupport.h"
#include "server/TestDatabase.h"

namespace kav::test {
namespace {

constexpr std::int64_t NOON = 1798286400;  // 2026-12-26 12:00 UTC

// The order of the members matters: the server is started with arguments from the clock, and the
// client needs the server, so each must be built after the one it uses.
struct AccountServer {
    TestClock clock{NOON};
    ServerProcess server{clock.ServerArgs()};
    ServerClient client{server};
};

// The same password with three spellings of the name must lead to one player. Each login hands out
// a token of its own, and that token must work on "/me".
TEST(AccountRoute, ARegisteredNameLogsInFromAnywhereWhateverItsCase) {
    AccountServer s;
    Reply made = s.client.Register("Şahin", "correct horse");
    ASSERT_EQ(made.status, 201) << made.text;
    const std::string playerId = made.body["playerId"];
    EXPECT_EQ(made.body["token"].get<std::string>().size(), 64u);

    for (const char* typed : {"Şahin", "şahin", "ŞAHİN"}) {
        Reply in = s.client.Login(typed, "correct horse");
        ASSERT_EQ(in.status, 200) << typed << ": " << in.text;
        EXPECT_EQ(in.body["playerId"], playerId) << typed;
        EXPECT_NE(in.body["token"], made.body["token"]);
        Reply me = s.client.Get("/me", in.body["token"]);
        EXPECT_EQ(me.body["id"], playerId);
        EXPECT_EQ(me.body["name"], "Şahin") << "the name as it was typed at registration";
    }
}

TEST(AccountRoute, ATakenNameIsRefusedWith409InAnyCaseOfItsTurkishLetters) {
    AccountServer s;
    s.client.Account("Işıl");
    s.client.Account("Çağrı");
    for (const char* again : {"Işıl", "ışıl", "IŞIL", "işil", "İŞİL", "çağrı", "ÇAĞRI", "çaĞrI"}) {
        Reply r = s.client.Register(again, "another password");
        EXPECT_EQ(r.status, 409) << again;
        EXPECT_TRUE(r.body.contains("error")) << r.text;
    }
    // Letters that differ by more than case are other names.
    for (const char* other : {"Isil", "Cagri", "Işıl2"}) EXPECT_EQ(s.client.Register(other, "another password").status, 201) << other;
}

TEST(AccountRoute, RefusesBadNamesAndPasswordsWithoutMakingAnAccount) {
    AccountServer s;
    // Exactly the longest name allowed. One more letter is refused in the table below, and the
    // name itself is accepted at the end.
    const std::string longest(32, 'n');
    struct Case {
        std::string body;
        const char* why;
    };
    // Each body has a single thing wrong, so its 400 can be put down to that. In the last one the
    // name and password are fine and only the nesting is too deep.
    const Case cases[] = {
        {"not json", "malformed"},
        {R"({"name": "Ali"})", "no password"},
        {R"({"name": 12, "password": "long enough"})", "name not text"},
        {R"({"name": "Al", "password": "long enough"})", "2 characters"},
        {R"({"name": ")" + longest + R"(x", "password": "long enough"})", "33 characters"},
        {R"({"name": "Ali Veli", "password": "long enough"})", "a space"},
        {R"({"name": "a/b/c", "password": "long enough"})", "a slash"},
        {R"({"name": "x'; DROP TABLE accounts;--", "password": "long enough"})", "quotes"},
        {R"({"name": "Ali", "password": "seven77"})", "7-byte password"},
        {R"({"name": "Ali", "password": ")" + std::string(129, 'p') + R"("})", "129-byte password"},
        {R"({"name": "Ali", "password": "long enough", "x": [[[[[[[[[[1]]]]]]]]]]})", "deep JSON"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.client.Post("/auth/register", c.body).status, 400) << c.why;
    // The edges are fine: three letters of any script, 32 characters, 8 and 128 bytes.
    EXPECT_EQ(s.client.Register("Ali", "eight888").status, 201);
    EXPECT_EQ(s.client.Register("Анна", std::string(128, 'p')).status, 201);
    EXPECT_EQ(s.client.Register(longest, "eight888").status, 201);
    EXPECT_EQ(s.client.Register("a_b-c.9", "eight888").status, 201);
}

// The two answers must match in their text as well as their status, or a caller could learn from
// them which names exist.
TEST(AccountRoute, AWrongPasswordAndAnUnknownNameGetTheSameAnswer) {
    AccountServer s;
    s.client.Account("Deniz", "the right one");
    Reply wrong = s.client.Login("Deniz", "not the right one");
    Reply unknown = s.client.Login("Nobody", "not the right one");
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(wrong.text, unknown.text);
    EXPECT_FALSE(wrong.body.contains("token"));
}

// Time is moved by hand. The tries fall at 0, 10, 20, 30 and 40 seconds, and the sixth comes at 50
// with all five still inside the minute. At 61 the first has dropped out and four are left. The
// refused sixth must not count as a try, or there would still be five.
TEST(AccountRoute, TheSixthTryOnANameWithinAMinuteIsRefusedEvenWithTheRightPassword) {
    AccountServer s;
    s.client.Account("Kaan", "the right one");
    s.client.Account("Ece", "her own one");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s.client.Login("Kaan", "wrong " + std::to_string(i)).status, 401) << i;
        s.clock.Advance(10);
    }
    // 50 s after the first try: five tries in the last minute.
    Reply sixth = s.client.Login("KAAN", "the right one");
    EXPECT_EQ(sixth.status, 429) << sixth.text;
    EXPECT_FALSE(sixth.body.contains("token"));
    // Another name from the same address is not held back by Kaan's tries.
    EXPECT_EQ(s.client.Login("Ece", "her own one").status, 200);
    // Once the first try is more than a minute old, one more try is allowed.
    s.clock.Advance(11);
    EXPECT_EQ(s.client.Login("Kaan", "the right one").status, 200);
}

// Twenty different names are tried once each, so no single name comes near its own limit of five.
// Mert has no earlier tries at all, which leaves the count for the address as the only cause of
// the 429.
TEST(AccountRoute, TheTwentyFirstTryFromOneAddressWithinAMinuteIsRefused) {
    AccountServer s;
    s.client.Account("Mert", "the right one");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(s.client.Login("name" + std::to_string(i), "whatever1").status, 401) << i;
    EXPECT_EQ(s.client.Login("Mert", "the right one").status, 429);
    s.clock.Advance(61);
    EXPECT_EQ(s.client.Login("Mert", "the right one").status, 200);
}

// Registering with a device's token gives a name to the player who is already there instead of
// making a new one, so the id, the board value and the profile must all be found again after a
// login by name.
TEST(AccountRoute, RegisteringFromADeviceNamesItsPlayerWhoKeepsProfileAndScores) {
    AccountServer s;
    Player device = s.client.SignIn(DeviceId(1));
    ASSERT_EQ(s.client.Upload(device, "Yumurta", 14), 200);
    ASSERT_EQ(s.client.Post("/boards/LevelLeaderboard/scores", R"({"value": 14})", device.token).status, 200);

    Reply named = s.client.Register("Yusuf", "a long password", device.token);
    ASSERT_EQ(named.status, 201) << named.text;
    EXPECT_EQ(named.body["playerId"], device.playerId);
    // A second name for the same player is refused.
    EXPECT_EQ(s.client.Register("Yusuf2", "a long password", device.token).status, 409);
    // An unknown token is refused, not taken as "no device".
    EXPECT_EQ(s.client.Register("Yusuf3", "a long password", std::string(64, 'f')).status, 401);

    // Logged in elsewhere, the player finds its score and its profile.
    Reply in = s.client.Login("yusuf", "a long password");
    ASSERT_EQ(in.status, 200);
    EXPECT_EQ(in.body["playerId"], device.playerId);
    Reply standing = s.client.Get("/boards/LevelLeaderboard/me", in.body["token"]);
    EXPECT_EQ(standing.body["value"], 14) << standing.text;
    Player other = s.client.SignIn(DeviceId(2));
    // The range 10 to 20 takes in the level 14 uploaded above. The player asking has uploaded
    // nothing, so exactly one profile is expected.
    auto players = s.client.Players(other, 10, 20);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]["name"], "Yumurta");
}

TEST(AccountRoute, PasswordsAreStoredOnlyAsArgon2idHashes) {
    AccountServer s;
    s.client.Account("Gizem", "a secret only she knows");
    // The server is stopped before its files are read, so that it is no longer writing to them.
    s.server.Stop();
    const std::string database = StoredText(s.server.DataDir());
    EXPECT_EQ(database.find("a secret only she knows"), std::string::npos);
    // Finding the hash also shows that the text searched really holds the account. The search for
    // the password above would pass on an empty text too.
    EXPECT_NE(database.find("$argon2id$"), std::string::npos);
}

}  // namespace
}  // namespace kav::test
