// ServerDatabase: the schema made once and versioned; a newer database
// refused as it is; the pool lends a fresh connection for a lost one, and
// reads go to the primary while the replica cannot be reached.

#include "server/ServerDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "server/ServerProcess.h"
#include "server/Sql.h"
#include "server/TestDatabase.h"

namespace kav::server {
namespace {

class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (std::filesystem::temp_directory_path() / ("kavrona-serverdb-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder_);
        store_ = test::StoreIn(folder_, 2);
    }
    void TearDown() override {
        test::DropStoreFor(folder_);
        std::filesystem::remove_all(folder_);
    }

    std::string FileBytes() const {
        std::ifstream in(folder_ + "/" + ServerDatabase::FILE_NAME, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<std::int64_t> Versions(SqlConnection& db) {
        SqlStatement rows(db, "SELECT version FROM schema_version ORDER BY version");
        std::vector<std::int64_t> versions;
        while (rows.Step()) versions.push_back(rows.ColumnInt(0));
        return versions;
    }
    std::vector<std::int64_t> Versions(ServerDatabase& db) { return Versions(db.Borrow().Db()); }
    /// The versions as a connection of no pool reads them.
    std::vector<std::int64_t> VersionsAsStored() const {
        std::string error;
        auto db = SqlAddress::IsPostgres(store_.address) ? OpenPostgres(store_.address, error)
                                                        : OpenSqlite(store_.address, error);
        EXPECT_TRUE(db) << error;
        return db ? Versions(*db) : std::vector<std::int64_t>{};
    }
    static bool AddPlayer(SqlConnection& db, const std::string& id) {
        SqlStatement add(db, "INSERT INTO players (player_id, device_hash, created) VALUES (?, ?, 0)");
        add.BindText(1, id);
        add.BindBlob(2, std::vector<std::uint8_t>(id.begin(), id.end()));
        return add.Run();
    }
    static std::int64_t Players(SqlConnection& db) {
        SqlStatement count(db, "SELECT COUNT(*) FROM players");
        return count.Step() ? count.ColumnInt(0) : -1;
    }

    std::string folder_;
    StoreSettings store_;
};

TEST_F(ServerDatabaseTest, MakesTheSchemaOnceAndRecordsEachVersion) {
    std::vector<std::int64_t> expected;
    for (int v = 1; v <= ServerDatabase::SchemaVersion(); ++v) expected.push_back(v);
    {
        ServerDatabase db;
        ASSERT_TRUE(db.Open(store_));
        EXPECT_EQ(Versions(db), expected);
        ASSERT_TRUE(AddPlayer(db.Borrow().Db(), "p1"));
    }
    ServerDatabase again;
    store_.connections = 1;
    ASSERT_TRUE(again.Open(store_));
    EXPECT_EQ(Versions(again), expected);  // no step ran twice
    EXPECT_EQ(Players(again.Borrow().Db()), 1);
}

TEST_F(ServerDatabaseTest, InstancesStartingAtOnceMigrateOnce) {
    std::vector<std::int64_t> expected;
    for (int v = 1; v <= ServerDatabase::SchemaVersion(); ++v) expected.push_back(v);
    constexpr int INSTANCES = 4;
    std::vector<std::unique_ptr<ServerDatabase>> instances;
    std::vector<std::thread> starts;
    std::atomic<int> opened{0};
    for (int i = 0; i < INSTANCES; ++i) instances.push_back(std::make_unique<ServerDatabase>());
    for (auto& instance : instances)
        starts.emplace_back([&, db = instance.get()] { opened += db->Open(store_) ? 1 : 0; });
    for (auto& start : starts) start.join();
    EXPECT_EQ(opened, INSTANCES);
    EXPECT_EQ(Versions(*instances[0]), expected);
}

TEST_F(ServerDatabaseTest, ADatabaseOfANewerVersionIsRefusedAndLeftAsItIs) {
    {
        ServerDatabase db;
        ASSERT_TRUE(db.Open(store_));
        SqlStatement future(db.Borrow().Db(), "INSERT INTO schema_version (version) VALUES (999)");
        ASSERT_TRUE(future.Run());
    }
    const std::string before = FileBytes();
    const auto versions = VersionsAsStored();
    ServerDatabase db;
    EXPECT_FALSE(db.Open(store_));
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(VersionsAsStored(), versions);

    // The server itself does not start on it.
    test::ServerProcess server({}, folder_);
    EXPECT_FALSE(server.Started());
    EXPECT_NE(server.StartError().find("newer than this server"), std::string::npos) << server.StartError();
}

TEST_F(ServerDatabaseTest, ALostConnectionIsReplacedForTheNextLease) {
    if (!test::OnPostgres()) GTEST_SKIP() << "only a connection to a database server can be lost";
    store_.connections = 1;
    ServerDatabase db;
    ASSERT_TRUE(db.Open(store_));
    ServerDatabase::ForgetLossesOnThisThread();
    {
        auto lease = db.Borrow();
        SqlStatement(lease.Db(), "SELECT pg_terminate_backend(pg_backend_pid())").Run();
        SqlStatement after(lease.Db(), "SELECT 1");
        EXPECT_FALSE(after.Step());
        EXPECT_EQ(after.Failure(), SqlFailure::Broken);
    }
    EXPECT_TRUE(ServerDatabase::LostOnThisThread()) << "the request that met the loss answers 503";
    // The one connection of the pool was lost; the next lease works.
    ServerDatabase::ForgetLossesOnThisThread();
    auto lease = db.Borrow();
    EXPECT_TRUE(AddPlayer(lease.Db(), "p-after"));
    EXPECT_EQ(Players(lease.Db()), 1);
    EXPECT_FALSE(ServerDatabase::LostOnThisThread());
}

TEST_F(ServerDatabaseTest, ReadsGoToThePrimaryWhileTheReplicaCannotBeReached) {
    // Nothing listens on port 1.
    store_.readAddress = "postgresql://kavrona:secret@127.0.0.1:1/kavrona";
    ServerDatabase db;
    ASSERT_TRUE(db.Open(store_));
    ASSERT_TRUE(AddPlayer(db.Borrow().Db(), "p1"));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Players(db.BorrowRead().Db()), 1) << i;
}

TEST(RedactedAddress, HidesAUrlsPasswordAndNothingElse) {
    const std::pair<std::string, std::string> cases[] = {
        {"postgresql://kavrona:s3cr:et@127.0.0.1:5432/db", "postgresql://kavrona:***@127.0.0.1:5432/db"},
        {"postgres://u:p%40ss@host/db?sslmode=disable", "postgres://u:***@host/db?sslmode=disable"},
        {"postgresql://u@host/db", "postgresql://u@host/db"},
        {"/srv/data/kavrona-server.db", "/srv/data/kavrona-server.db"},
    };
    for (const auto& [address, shown] : cases) EXPECT_EQ(RedactedAddress(address), shown) << address;
}

}  // namespace
}  // namespace kav::server
