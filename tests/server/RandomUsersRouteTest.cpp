// The random-user service of a real kavrona-server.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

TEST(RandomUsersRoute, AnswersTheCountAskedUpTo100WithIdsStablePerName) {
    std::map<std::string, std::string> idOfName;
    std::set<std::string> ids;
    auto check = [&](ServerClient& client, const std::string& query, std::size_t expected) {
        Reply r = client.Get("/stress/getRandomUsers.php?count=" + query);
        ASSERT_EQ(r.status, 200) << query << ": " << r.text;
        ASSERT_TRUE(r.body.is_array());
        EXPECT_EQ(r.body.size(), expected) << query;
        std::set<std::string> names;
        for (const auto& user : r.body) {
            const std::string id = user["userId"], name = user["userName"];
            EXPECT_FALSE(name.empty());
            EXPECT_TRUE(!id.empty() && id.size() <= 64 && id.find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") == std::string::npos) << id;
            names.insert(name);
            auto [known, fresh] = idOfName.emplace(name, id);
            EXPECT_EQ(known->second, id) << name << " changed its id";
            if (fresh) {
                EXPECT_TRUE(ids.insert(id).second) << "two names share " << id;
            }
        }
        EXPECT_EQ(names.size(), expected) << "a name drawn twice in one reply";
    };
    {
        ServerProcess server;
        ServerClient client(server);
        check(client, "1", 1);
        check(client, "3", 3);
        check(client, "100", 100);
        check(client, "101", 100);
        check(client, "10000", 100);
        check(client, "99999999999999999999999", 100);
        for (int i = 0; i < 5; ++i) check(client, "20", 20);
    }
    // Another server (a fresh database) names the same players by the same ids.
    ServerProcess later;
    ServerClient client(later);
    check(client, "100", 100);
    EXPECT_GT(idOfName.size(), 150u);
}

TEST(RandomUsersRoute, RefusesACountThatIsNotAPositiveWholeNumber) {
    ServerProcess server;
    ServerClient client(server);
    for (const char* query : {"?count=0", "?count=-5", "?count=abc", "?count=", "?count=3.5", "?count=1e3", "?count=+3",
                              "?count=%200", ""}) {
        Reply r = client.Get(std::string("/stress/getRandomUsers.php") + query);
        EXPECT_EQ(r.status, 400) << query;
        EXPECT_TRUE(r.body.contains("error")) << query;
    }
}

}  // namespace
}  // namespace kav::test
