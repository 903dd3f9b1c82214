// GroupCommit: writes of many threads committed together, each standing or
// falling alone.

#include "server/GroupCommit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "server/Sql.h"
#include "server/TestDatabase.h"
#include "server/Transaction.h"

namespace kav::server {
namespace {

class GroupCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (std::filesystem::temp_directory_path() / ("kavrona-groupcommit-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder_);
        ASSERT_TRUE(db_.Open(test::StoreIn(folder_, 4)));
        auto lease = db_.Borrow();
        ASSERT_TRUE(SqlStatement(lease.Db(), "CREATE TABLE notes (n INTEGER PRIMARY KEY)").Run());
    }
    void TearDown() override {
        db_.Close();
        test::DropStoreFor(folder_);
        std::filesystem::remove_all(folder_);
    }

    static bool Note(SqlConnection& db, std::int64_t n) {
        SqlStatement add(db, "INSERT INTO notes (n) VALUES (?)");
        add.BindInt(1, n);
        return add.Run();
    }
    std::int64_t Notes() {
        auto lease = db_.Borrow();
        SqlStatement count(lease.Db(), "SELECT COUNT(*), COALESCE(SUM(n), 0) FROM notes");
        count.Step();
        return count.ColumnInt(0) * 1000000 + count.ColumnInt(1);
    }

    std::string folder_;
    ServerDatabase db_;
};

TEST_F(GroupCommitTest, EveryWriteOfManyThreadsIsCommittedAndReportedSo) {
    GroupCommit writes(db_);
    constexpr int THREADS = 16, EACH = 40;
    std::atomic<int> ok{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < EACH; ++i)
                if (writes.Run([&](SqlConnection& db) { return Note(db, t * EACH + i + 1); })) ++ok;
        });
    for (auto& t : threads) t.join();
    constexpr std::int64_t N = THREADS * EACH;
    EXPECT_EQ(ok, N);
    EXPECT_EQ(Notes(), N * 1000000 + N * (N + 1) / 2);
}

TEST_F(GroupCommitTest, AFailingWriteUndoesOnlyItselfInABatch) {
    GroupCommit writes(db_);
    ASSERT_TRUE(writes.Run([](SqlConnection& db) { return Note(db, 1); }));
    // A write that changes a row and then fails (a duplicate key) leaves
    // nothing behind, while the writes around it in the same batch stay.
    constexpr int THREADS = 8;
    std::vector<int> results(THREADS, -1);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            const bool failing = t % 2 == 1;
            results[t] = writes.Run([&](SqlConnection& db) {
                if (!Note(db, 100 + t)) return false;
                return failing ? Note(db, 1) : true;
            });
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < THREADS; ++t) EXPECT_EQ(results[t], t % 2 == 0) << t;
    // 1, and 100 + each even t.
    EXPECT_EQ(Notes(), 5 * 1000000 + 1 + 100 + 102 + 104 + 106);
}

TEST_F(GroupCommitTest, AWriteTheDatabaseGaveUpRunsAgainAndOthersDoNot) {
    if (!test::OnPostgres()) GTEST_SKIP() << "only PostgreSQL can be made to give a write up at will";
    GroupCommit writes(db_);
    // Fails as a deadlock or a serialization failure would, until `failing` runs are done.
    auto giveUp = [](SqlConnection& db) {
        return SqlStatement(db, "DO $$ BEGIN RAISE EXCEPTION 'given up' USING ERRCODE = '40001'; END $$").Run();
    };
    const std::pair<int, int> cases[] = {{1, 2}, {4, 5}, {9, Writes::MAX_TRIES}};
    for (const auto& [failing, expectedRuns] : cases) {
        int runs = 0;
        const bool stored = writes.Run([&](SqlConnection& db) {
            ++runs;
            // The note of a run that was given up must not stay behind.
            if (!Note(db, 1000 + failing * 10 + runs)) return false;
            return runs > failing ? true : giveUp(db);
        });
        EXPECT_EQ(runs, expectedRuns) << failing;
        EXPECT_EQ(stored, failing < Writes::MAX_TRIES) << failing;
    }
    // Only the last runs of the first two stood: 1000 + 10 + 2 and 1000 + 40 + 5.
    EXPECT_EQ(Notes(), 2 * 1000000 + 1012 + 1045);
    int runs = 0;
    EXPECT_FALSE(writes.Run([&](SqlConnection& db) {
        ++runs;
        return Note(db, 1) && Note(db, 1);  // a duplicate key: no use running it again
    }));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kav::server
