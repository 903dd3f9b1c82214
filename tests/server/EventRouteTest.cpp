// "UserData" and "GetPlayers" against a real kavrona-server.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

using nlohmann::json;

// Sends two kinds of event to the /event route: UserData, which stores a player's profile, and
// GetPlayers, which lists stored profiles within a range of levels. The fixture starts a server
// and a client for each test, and the exact counts and names expected rely on that store being
// empty at first. A test signs players in, uploads profiles with their tokens, asks for players as
// one of them and compares the reply. The asker is left out of its own list, so a stored profile
// is always checked through another player.
class EventRoute : public ::testing::Test {
protected:
    ServerProcess server;
    // Built from the server, so it must be declared after it; members are set up in order of
    // declaration and destroyed in reverse.
    ServerClient client{server};

    // A set drops the order of the reply, which the tests do not rely on, and merges repeated
    // names. A result smaller than the reply therefore means that a name was listed twice.
    std::set<std::string> NamesOf(const json& players) {
        std::set<std::string> names;
        for (const auto& p : players) names.insert(p["name"].get<std::string>());
        return names;
    }
};

TEST_F(EventRoute, GetPlayersListsUploadedProfilesBetweenTheBoundsInEitherOrder) {
    Player asker = client.SignIn(DeviceId(0));
    Player low = client.SignIn(DeviceId(1));
    Player mid = client.SignIn(DeviceId(2));
    Player high = client.SignIn(DeviceId(3));
    client.SignIn(DeviceId(4));  // signed in, never uploaded: never listed
    // Level 15 lies inside the 10 to 20 range asked for below, so the asker can be missing only
    // because of who it is, not because of its level.
    ASSERT_EQ(client.Upload(asker, "Asker", 15), 200);
    ASSERT_EQ(client.Upload(low, "Low", 9, 1, 2), 200);
    // The numbers are level, RaceIndex and EggIndex, as the full comparison at the end of the test
    // shows. The name is not plain ASCII and must come back unchanged.
    ASSERT_EQ(client.Upload(mid, "Çağla", 10, 3, 1), 200);
    ASSERT_EQ(client.Upload(high, "High", 20, 7, 3), 200);

    // The asker (level 15) is never its own opponent; both bounds count.
    EXPECT_EQ(NamesOf(client.Players(asker, 10, 20)), (std::set<std::string>{"Çağla", "High"}));
    // From level 31 on the game sends the minimum above the maximum.
    EXPECT_EQ(NamesOf(client.Players(asker, 20, 10)), (std::set<std::string>{"Çağla", "High"}));
    // The widest range also takes in Low at level 9, which 10 to 20 left out.
    EXPECT_EQ(NamesOf(client.Players(asker, 0, 100000)), (std::set<std::string>{"Low", "Çağla", "High"}));
    // Only the asker's own level lies between 11 and 19, so the list is empty.
    EXPECT_TRUE(client.Players(asker, 11, 19).empty());

    json players = client.Players(asker, 10, 10);
    ASSERT_EQ(players.size(), 1u);
    // The whole object is compared, so a missing or an additional field fails as well as a wrong
    // value.
    EXPECT_EQ(players[0], (json{{"name", "Çağla"}, {"userId", mid.playerId}, {"level", 10}, {"RaceIndex", 3},
                                {"EggIndex", 1}}));
}

TEST_F(EventRoute, AnEmptyUserIdListsTheProfileUnderThePlayerIdAndAnUploadReplacesTheLast) {
    Player asker = client.SignIn(DeviceId(0));
    Player p = client.SignIn(DeviceId(1));
    // The profile names no owner, so the server has to take the player from the token.
    ASSERT_EQ(client.Event(p.token, {{"eventKey", "UserData"}, {"userId", ""}, {"name", "First"}, {"level", 5},
                                     {"RaceIndex", 0}, {"EggIndex", 0}})
                  .status,
              200);
    ASSERT_EQ(client.Upload(p, "Second", 6, 2, 2), 200);
    json players = client.Players(asker, 0, 100);
    // One entry, not two: the second upload must overwrite the first. The asker has uploaded
    // nothing here and may still ask.
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]["userId"], p.playerId);
    EXPECT_EQ(players[0]["name"], "Second");
    EXPECT_EQ(players[0]["level"], 6);
}

TEST_F(EventRoute, TheLimitIsKeptAndTheChoiceChangesFromRequestToRequest) {
    Player asker = client.SignIn(DeviceId(0));
    // The asker matches its own query: it is drawn and passed over.
    ASSERT_EQ(client.Upload(asker, "Asker", 12), 200);
    // All thirty share the asker's level, so 31 stored profiles match the query and 30 of them may
    // be listed.
    for (int i = 1; i <= 30; ++i) ASSERT_EQ(client.Upload(client.SignIn(DeviceId(i)), "P" + std::to_string(i), 12), 200);
    std::set<std::string> seen;
    for (int round = 0; round < 10; ++round) {
        json players = client.Players(asker, 10, 20, 5);
        ASSERT_EQ(players.size(), 5u);
        std::set<std::string> once = NamesOf(players);
        EXPECT_EQ(once.size(), 5u) << "a player listed twice in one reply";
        // Names pile up over the rounds. More than 10 different ones need at least three different
        // replies of 5.
        seen.insert(once.begin(), once.end());
    }
    // Ten draws of 5 from 30 repeat the same 5 with a chance of about 1e-50.
    EXPECT_GT(seen.size(), 10u);
    // One below, exactly at and above the 30 players that can be listed, giving 29, 30 and 30. If
    // the asker used up a place in the draw, a limit of 30 could return only 29.
    for (int limit : {29, 30, 100}) {
        std::set<std::string> all = NamesOf(client.Players(asker, 10, 20, limit));
        EXPECT_EQ(all.size(), static_cast<std::size_t>(std::min(limit, 30))) << "limit " << limit;
        EXPECT_FALSE(all.contains("Asker")) << "limit " << limit;
    }
}

// Every refused event: its status, and the stored profile as it was.
TEST_F(EventRoute, RefusedEventsGetTheirStatusAndChangeNothing) {
    Player owner = client.SignIn(DeviceId(1));
    Player other = client.SignIn(DeviceId(2));
    Player asker = client.SignIn(DeviceId(3));
    ASSERT_EQ(client.Upload(owner, "Owner", 10, 1, 1), 200);
    // Starts from a valid event and applies the changes, where null removes a field: {"level",
    // nullptr} sends no level at all, and an empty argument leaves the event valid. A case can so
    // differ from an accepted upload in a single field.
    auto upload = [&](json changes) {
        // Name and level differ from the stored "Owner" at level 10, so an upload wrongly accepted
        // would show in the final check.
        json event = {{"eventKey", "UserData"}, {"userId", ""}, {"name", "Changed"}, {"level", 50},
                      {"RaceIndex", 2}, {"EggIndex", 2}};
        for (auto& [key, value] : changes.items()) {
            if (value.is_null()) event.erase(key);
            else event[key] = value;
        }
        return event.dump();
    };
    struct Case {
        const char* what;
        std::string body;
        std::string token;
        int status;
    };
    // One byte over the limit; the last request of the test shows that 64 are accepted.
    const std::string bigName(65, 'n');
    // Limits are tried just outside their ends, such as level 0 and 100001. The huge level is 2^64
    // - 1, which would turn into -1 if it were forced into a signed 64-bit integer.
    const std::vector<Case> cases = {
        {"no token", upload({}), "", 401},
        {"an unknown token", upload({}), std::string(64, 'a'), 401},
        {"a token of the wrong form", upload({}), "x y", 401},
        {"another player's profile", upload({{"userId", owner.playerId}}), other.token, 403},
        {"garbage JSON", "{\"eventKey\": \"UserData\", ", owner.token, 400},
        {"not an object", "[1, 2]", owner.token, 400},
        {"an unknown eventKey", upload({{"eventKey", "DropTables"}}), owner.token, 400},
        {"no eventKey", upload({{"eventKey", nullptr}}), owner.token, 400},
        {"no level", upload({{"level", nullptr}}), owner.token, 400},
        {"level as text", upload({{"level", "50"}}), owner.token, 400},
        {"level not whole", upload({{"level", 50.5}}), owner.token, 400},
        {"level 0", upload({{"level", 0}}), owner.token, 400},
        {"level 100001", upload({{"level", 100001}}), owner.token, 400},
        {"a huge level", upload({{"level", 18446744073709551615ull}}), owner.token, 400},
        {"a negative race", upload({{"RaceIndex", -1}}), owner.token, 400},
        {"egg 1001", upload({{"EggIndex", 1001}}), owner.token, 400},
        {"name as a number", upload({{"name", 7}}), owner.token, 400},
        {"a name of 65 bytes", upload({{"name", bigName}}), owner.token, 400},
        {"invalid UTF-8", std::string("{\"eventKey\":\"UserData\",\"userId\":\"\",\"name\":\"\xff\xfe\",\"level\":5,"
                                      "\"RaceIndex\":0,\"EggIndex\":0}"),
         owner.token, 400},
        {"GetPlayers without a limit", R"({"eventKey":"GetPlayers","minLevel":1,"maxLevel":2})", owner.token, 400},
        {"GetPlayers limit 0", R"({"eventKey":"GetPlayers","minLevel":1,"maxLevel":2,"limit":0})", owner.token, 400},
        {"GetPlayers limit 101", R"({"eventKey":"GetPlayers","minLevel":1,"maxLevel":2,"limit":101})", owner.token,
         400},
        {"GetPlayers minLevel -1", R"({"eventKey":"GetPlayers","minLevel":-1,"maxLevel":2,"limit":5})", owner.token,
         400},
    };
    for (const Case& c : cases) {
        Reply r = client.Post("/event", c.body, c.token);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.text;
        // The object check must come first: indexing a JSON array or text by key throws, which
        // would end the test instead of reporting the case.
        EXPECT_TRUE(r.body.is_object() && r.body["error"].is_string()) << c.what << ": " << r.text;
    }
    // The range covers every level an upload may have, so a profile wrongly stored for the other
    // player would appear as a second entry.
    json players = client.Players(asker, 0, 100000);
    ASSERT_EQ(players.size(), 1u) << players.dump();
    EXPECT_EQ(players[0]["name"], "Owner");
    EXPECT_EQ(players[0]["level"], 10);
    // The boundary values themselves are taken.
    EXPECT_EQ(client.Post("/event", upload({{"name", std::string(64, 'n')}, {"level", 100000}, {"EggIndex", 1000}}),
                          owner.token)
                  .status,
              200);
}

}  // namespace
}  // namespace kav::test
