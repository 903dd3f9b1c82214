// ServerDatabase: the schema made once and versioned; a newer file refused
// as it is.

#include "server/ServerDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/base/SqliteStatement.h"
#include "server/ServerProcess.h"

namespace kav::server {
namespace {

class ServerDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (std::filesystem::temp_directory_path() / ("kavrona-serverdb-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string FileBytes() const {
        std::ifstream in(folder_ + "/" + ServerDatabase::FILE_NAME, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::int64_t> Versions(ServerDatabase& db) {
        auto lease = db.Borrow();
        SqliteStatement rows(lease.Handle(), "SELECT version FROM schema_version ORDER BY version");
        std::vector<std::int64_t> versions;
        while (rows.Step()) versions.push_back(rows.ColumnInt(0));
        return versions;
    }

    std::string folder_;
};

TEST_F(ServerDatabaseTest, MakesTheSchemaOnceAndRecordsEachVersion) {
    std::vector<std::int64_t> expected;
    for (int v = 1; v <= ServerDatabase::SchemaVersion(); ++v) expected.push_back(v);
    {
        ServerDatabase db;
        ASSERT_TRUE(db.Open(folder_, 2));
        EXPECT_EQ(Versions(db), expected);
        auto lease = db.Borrow();
        SqliteStatement add(lease.Handle(), "INSERT INTO players (player_id, device_hash, created) VALUES ('p1', x'01', 0)");
        ASSERT_TRUE(add.Run());
    }
    ServerDatabase again;
    ASSERT_TRUE(again.Open(folder_, 1));
    EXPECT_EQ(Versions(again), expected);  // no step ran twice
    auto lease = again.Borrow();
    SqliteStatement count(lease.Handle(), "SELECT COUNT(*) FROM players");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.ColumnInt(0), 1);
}

TEST_F(ServerDatabaseTest, AFileOfANewerVersionIsRefusedAndLeftAsItIs) {
    {
        ServerDatabase db;
        ASSERT_TRUE(db.Open(folder_, 1));
        auto lease = db.Borrow();
        SqliteStatement future(lease.Handle(), "INSERT INTO schema_version (version) VALUES (999)");
        ASSERT_TRUE(future.Run());
    }
    const std::string before = FileBytes();
    ServerDatabase db;
    EXPECT_FALSE(db.Open(folder_, 1));
    EXPECT_EQ(FileBytes(), before);

    // The server itself does not start on it.
    test::ServerProcess server({}, folder_);
    EXPECT_FALSE(server.Started());
    EXPECT_NE(server.StartError().find("newer than this server"), std::string::npos) << server.StartError();
}

}  // namespace
}  // namespace kav::server
