// A database of the first schema (device players only) moved forward: its
// players sign in as before and gain names, scores and the rest.

#include <gtest/gtest.h>

#include <filesystem>

#include "server/Sql.h"
#include "server/TestDatabase.h"
#include "server/Accounts.h"
#include "server/Boards.h"
#include "server/NamedAccounts.h"
#include "server/Secrets.h"
#include "server/ServerDatabase.h"

namespace kav::server {
namespace {

TEST(SchemaMigration, ADevicePlayersDatabaseGainsAccountsAndBoardsAndKeepsItsPlayers) {
    ASSERT_TRUE(Secrets::Init());
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("kavrona-migration-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(folder);
    std::string playerId, token;
    {
        ServerDatabase old;
        ASSERT_TRUE(old.Open(test::StoreIn(folder, 1), 1));
        auto signedIn = Accounts(old).SignIn("migrationdevice0001");
        ASSERT_TRUE(signedIn);
        playerId = signedIn->playerId;
        token = signedIn->token;
        auto lease = old.Borrow();
        SqlStatement accounts(lease.Db(), "SELECT 1 FROM accounts");
        accounts.Step();
        ASSERT_TRUE(accounts.Failed()) << "the first schema has no accounts";
    }
    ServerDatabase db;
    ASSERT_TRUE(db.Open(test::StoreIn(folder, 2)));
    EXPECT_EQ(Accounts(db).PlayerOf(token), playerId);
    Passwords passwords(true);
    NamedAccounts named(db, passwords);
    auto registered = named.Register("Göktuğ", "a long password", playerId, 1000);
    EXPECT_EQ(registered.outcome, NamedAccounts::Outcome::Made);
    EXPECT_EQ(registered.playerId, playerId);
    Boards boards(db);
    ASSERT_TRUE(boards.Post("LevelLeaderboard", playerId, 9, 1000));
    auto top = boards.Top("LevelLeaderboard", Boards::Scope::All, 10, 1000);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 1u);
    EXPECT_EQ((*top)[0].name, "Göktuğ");
    db.Close();
    test::DropStoreFor(folder);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace kav::server
