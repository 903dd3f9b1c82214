// The PostgreSQL connection on a real database: values of every type come
// back as they went in, our transactions are the only ones, and each way a
// statement can fail is told apart.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "server/Sql.h"
#include "server/TestStore.h"

namespace kav::server {
namespace {

class PostgresSqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::OnPostgres()) GTEST_SKIP() << "PostgreSQL runs under the Postgres. prefix";
        folder_ = (std::filesystem::temp_directory_path() /
                   ("kavrona-pgsql-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                      .string();
        std::filesystem::create_directories(folder_);
        url_ = test::StoreAddressFor(folder_);
        ASSERT_FALSE(url_.empty());
        db_ = Open();
        ASSERT_TRUE(db_->Exec("CREATE TABLE items (id BIGINT PRIMARY KEY, label TEXT UNIQUE, amount BIGINT)"))
            << db_->LastError();
    }
    void TearDown() override {
        db_.reset();
        if (folder_.empty()) return;
        test::DropStoreFor(folder_);
        std::filesystem::remove_all(folder_);
    }

    std::unique_ptr<SqlConnection> Open() {
        std::string error;
        auto db = OpenPostgres(url_, error);
        EXPECT_TRUE(db) << error;
        return db;
    }

    std::int64_t Count(SqlConnection& db, const char* sql) {
        SqlStatement count(db, sql);
        EXPECT_TRUE(count.Step()) << count.Reason();
        return count.ColumnInt(0);
    }

    void Insert(SqlConnection& db, std::int64_t id, const std::string& label, std::int64_t amount = 0) {
        SqlStatement insert(db, "INSERT INTO items (id, label, amount) VALUES (?, ?, ?)");
        insert.BindInt(1, id);
        insert.BindText(2, label);
        insert.BindInt(3, amount);
        ASSERT_TRUE(insert.Run()) << insert.Reason();
    }

    std::string folder_;
    std::string url_;
    std::unique_ptr<SqlConnection> db_;
};

TEST_F(PostgresSqlTest, ValuesOfEveryTypeComeBackAsTheyWentIn) {
    ASSERT_TRUE(db_->Exec("CREATE TABLE cells (n BIGINT, d DOUBLE PRECISION, t TEXT, b BYTEA, z TEXT)"));
    const std::vector<std::uint8_t> bytes = {0x00, 0x01, 0x00, 0xff, 0x80, 0x5c, 0x78, 0x00};
    struct Row {
        std::int64_t n;
        double d;
        std::string t;
        std::vector<std::uint8_t> b;
    };
    const std::vector<Row> rows = {
        {std::numeric_limits<std::int64_t>::min(), 0.1, "it's \"quoted\" \\ and ? and $1", bytes},
        {0, 5e-324, "", {0x00}},
        {std::numeric_limits<std::int64_t>::max(), -1e300, "Çağrı İğdır ışık", {}},
    };
    SqlStatement insert(*db_, "INSERT INTO cells (n, d, t, b, z) VALUES (?, ?, ?, ?, ?)");
    for (const Row& row : rows) {
        insert.Reset();
        insert.BindInt(1, row.n);
        insert.BindDouble(2, row.d);
        insert.BindText(3, row.t);
        insert.BindBlob(4, row.b);
        insert.BindNull(5);
        ASSERT_TRUE(insert.Run()) << insert.Reason();
        EXPECT_EQ(insert.Changes(), 1);
    }

    SqlStatement read(*db_, "SELECT n, d, t, b, z FROM cells ORDER BY n");
    std::vector<Row> back;
    while (read.Step()) {
        auto blob = read.ColumnBlob(3);
        back.push_back({read.ColumnInt(0), read.ColumnDouble(1), std::string(read.ColumnText(2)), {blob.begin(), blob.end()}});
        EXPECT_FALSE(read.ColumnIsNull(3)) << "an empty blob is not NULL";
        EXPECT_TRUE(read.ColumnIsNull(4));
        EXPECT_EQ(read.ColumnText(4), "");
    }
    ASSERT_FALSE(read.Failed()) << read.Reason();
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].n, rows[i].n);
        EXPECT_EQ(back[i].d, rows[i].d);
        EXPECT_EQ(back[i].t, rows[i].t);
        EXPECT_EQ(back[i].b, rows[i].b);
    }
}

TEST_F(PostgresSqlTest, BlobsOfOneRowStayValidTogether) {
    SqlStatement read(*db_, "SELECT CAST(? AS BYTEA), CAST(? AS BYTEA)");
    const std::vector<std::uint8_t> first(300, 0xab), second = {0x00, 0x7f};
    read.BindBlob(1, first);
    read.BindBlob(2, second);
    ASSERT_TRUE(read.Step()) << read.Reason();
    auto a = read.ColumnBlob(0);
    auto b = read.ColumnBlob(1);
    EXPECT_EQ(std::vector<std::uint8_t>(a.begin(), a.end()), first);
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), second);
}

TEST_F(PostgresSqlTest, IntegersAreReadFromWhatPostgresReturns) {
    // Sums of BIGINT come back as numeric, tests as booleans.
    SqlStatement read(*db_,
                      "SELECT SUM(n), CAST(2.75 AS NUMERIC), 1 < 2, 1 > 2, CAST(1e30 AS NUMERIC), CAST(-1e30 AS NUMERIC), "
                      "CAST('NaN' AS DOUBLE PRECISION) FROM (VALUES (CAST(9000000000000000000 AS BIGINT)), (?)) AS v(n)");
    read.BindInt(1, 9000000000000000000);
    ASSERT_TRUE(read.Step()) << read.Reason();
    EXPECT_EQ(read.ColumnInt(0), std::numeric_limits<std::int64_t>::max()) << read.ColumnText(0);
    EXPECT_EQ(read.ColumnInt(1), 2);
    EXPECT_EQ(read.ColumnInt(2), 1);
    EXPECT_EQ(read.ColumnInt(3), 0);
    EXPECT_EQ(read.ColumnInt(4), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(read.ColumnInt(5), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read.ColumnInt(6), 0);
}

TEST_F(PostgresSqlTest, NumberedParametersAndQuotedQuestionMarks) {
    // ?2 and ?1 by number, the bare ? after them is the third; the quoted and
    // commented question marks are text.
    SqlStatement read(*db_,
                      "SELECT CAST(?2 AS TEXT), CAST(?1 AS TEXT), '?', \"?\" , CAST(? AS TEXT), CAST(?1 AS TEXT) "
                      "-- a ? here\n FROM (SELECT 1 AS \"?\") AS q /* and ? here */");
    ASSERT_TRUE(read.Ok());
    read.BindText(1, "one");
    read.BindText(2, "two");
    read.BindText(3, "three");
    ASSERT_TRUE(read.Step()) << read.Reason();
    EXPECT_EQ(read.ColumnText(0), "two");
    EXPECT_EQ(read.ColumnText(1), "one");
    EXPECT_EQ(read.ColumnText(2), "?");
    EXPECT_EQ(read.ColumnInt(3), 1);
    EXPECT_EQ(read.ColumnText(4), "three");
    EXPECT_EQ(read.ColumnText(5), "one");
    EXPECT_FALSE(read.Step());
    EXPECT_FALSE(read.Failed());
}

TEST_F(PostgresSqlTest, ChangesCountTheRowsAStatementTouched) {
    for (int id = 1; id <= 3; ++id) Insert(*db_, id, "item " + std::to_string(id), id * 10);
    struct Case {
        const char* sql;
        std::int64_t changes;
    };
    for (const Case& c : {Case{"UPDATE items SET amount = amount + 1 WHERE amount >= 20", 2},
                          Case{"UPDATE items SET amount = 0 WHERE id = 99", 0},
                          Case{"DELETE FROM items WHERE id = 1", 1},
                          Case{"SELECT id FROM items", 0}}) {
        SqlStatement statement(*db_, c.sql);
        ASSERT_TRUE(statement.Run()) << c.sql << ": " << statement.Reason();
        EXPECT_EQ(statement.Changes(), c.changes) << c.sql;
    }
    // A reset statement runs again with new values.
    SqlStatement bump(*db_, "UPDATE items SET amount = ? WHERE id = ?");
    for (int id : {2, 3, 4}) {
        bump.Reset();
        bump.BindInt(1, 7);
        bump.BindInt(2, id);
        ASSERT_TRUE(bump.Run()) << bump.Reason();
        EXPECT_EQ(bump.Changes(), id == 4 ? 0 : 1);
    }
    EXPECT_EQ(Count(*db_, "SELECT SUM(amount) FROM items"), 14);
}

TEST_F(PostgresSqlTest, BeginToCommitIsOneTransaction) {
    auto other = Open();
    ASSERT_TRUE(db_->Exec("BEGIN"));
    Insert(*db_, 1, "kept back");
    EXPECT_EQ(Count(*other, "SELECT COUNT(*) FROM items"), 0) << "another connection sees an uncommitted row";
    ASSERT_TRUE(db_->Exec("ROLLBACK"));
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM items"), 0);

    ASSERT_TRUE(db_->Exec("BEGIN"));
    Insert(*db_, 2, "first");
    ASSERT_TRUE(db_->Exec("SAVEPOINT before_second"));
    Insert(*db_, 3, "second");
    ASSERT_TRUE(db_->Exec("ROLLBACK TO SAVEPOINT before_second"));
    ASSERT_TRUE(db_->Exec("COMMIT"));
    EXPECT_EQ(Count(*other, "SELECT COUNT(*) FROM items"), 1);
    EXPECT_EQ(Count(*other, "SELECT id FROM items"), 2);
}

TEST_F(PostgresSqlTest, ConstraintFailureLeavesTheConnectionUsableAfterRollback) {
    Insert(*db_, 1, "taken");
    ASSERT_TRUE(db_->Exec("BEGIN"));
    SqlStatement again(*db_, "INSERT INTO items (id, label) VALUES (?, ?)");
    again.BindInt(1, 2);
    again.BindText(2, "taken");
    EXPECT_FALSE(again.Run());
    EXPECT_EQ(again.Failure(), SqlFailure::Constraint);
    EXPECT_NE(again.Reason().find("duplicate key"), std::string::npos) << again.Reason();
    EXPECT_EQ(again.Changes(), 0);

    SqlStatement inAborted(*db_, "SELECT 1");
    EXPECT_FALSE(inAborted.Step());
    EXPECT_EQ(inAborted.Failure(), SqlFailure::Other) << "the failed transaction must be rolled back first";
    ASSERT_TRUE(db_->Exec("ROLLBACK"));
    EXPECT_TRUE(db_->Usable());
    SqlStatement afterRollback(*db_, "SELECT 1");
    EXPECT_TRUE(afterRollback.Step()) << "a text first seen in a failed transaction runs after it: "
                                      << afterRollback.Reason();
    Insert(*db_, 2, "free");
    EXPECT_EQ(Count(*db_, "SELECT COUNT(*) FROM items"), 2);

    SqlStatement missing(*db_, "INSERT INTO items (id) VALUES (NULL)");
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(missing.Failure(), SqlFailure::Constraint);
    EXPECT_FALSE(db_->Exec("SELECT * FROM no_such_table"));
    EXPECT_NE(db_->LastError().find("no_such_table"), std::string::npos) << db_->LastError();
}

TEST_F(PostgresSqlTest, ConflictsWithAnotherTransactionAskForARetry) {
    Insert(*db_, 1, "contested");
    auto other = Open();
    struct Case {
        const char* name;
        const char* begin;
        bool otherCommits;
        const char* conflicting;
    };
    for (const Case& c : {
             Case{"serialization failure", "BEGIN ISOLATION LEVEL REPEATABLE READ", true,
                  "UPDATE items SET amount = amount + 1 WHERE id = 1"},
             Case{"lock not available", "BEGIN", false, "SELECT id FROM items WHERE id = 1 FOR UPDATE NOWAIT"},
         }) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db_->Exec(c.begin));
        Count(*db_, "SELECT amount FROM items WHERE id = 1");  // the transaction's snapshot
        ASSERT_TRUE(other->Exec("BEGIN"));
        ASSERT_TRUE(other->Exec("UPDATE items SET amount = amount + 10 WHERE id = 1"));
        if (c.otherCommits) {
            ASSERT_TRUE(other->Exec("COMMIT"));
        }
        SqlStatement conflicting(*db_, c.conflicting);
        EXPECT_FALSE(conflicting.Run());
        EXPECT_EQ(conflicting.Failure(), SqlFailure::Retry) << conflicting.Reason();
        EXPECT_TRUE(db_->Exec("ROLLBACK"));
        if (!c.otherCommits) {
            EXPECT_TRUE(other->Exec("ROLLBACK"));
        }
        EXPECT_TRUE(db_->Usable());
    }
}

TEST_F(PostgresSqlTest, AKilledBackendIsABrokenConnection) {
    const std::int64_t pid = Count(*db_, "SELECT pg_backend_pid()");
    auto other = Open();
    SqlStatement kill(*other, "SELECT pg_terminate_backend(CAST(? AS INTEGER))");
    kill.BindInt(1, pid);
    ASSERT_TRUE(kill.Step()) << kill.Reason();
    ASSERT_EQ(kill.ColumnInt(0), 1);
    SqlStatement alive(*other, "SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS INTEGER)");
    for (int wait = 0; wait < 500; ++wait) {
        alive.Reset();
        alive.BindInt(1, pid);
        ASSERT_TRUE(alive.Step()) << alive.Reason();
        if (alive.ColumnInt(0) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    SqlStatement afterwards(*db_, "SELECT 1");
    EXPECT_FALSE(afterwards.Step());
    EXPECT_EQ(afterwards.Failure(), SqlFailure::Broken) << afterwards.Reason();
    EXPECT_FALSE(db_->Usable());
    EXPECT_FALSE(db_->Exec("SELECT 1")) << "a lost connection is not opened again behind the pool's back";
    EXPECT_TRUE(other->Usable());
}

TEST_F(PostgresSqlTest, AFailedConnectionNeverShowsThePassword) {
    // postgresql://user:PASSWORD@host:PORT/name
    const std::size_t colon = url_.find(':', url_.find("://") + 3), at = url_.find('@');
    const std::string password = url_.substr(colon + 1, at - colon - 1);
    ASSERT_FALSE(password.empty());
    const std::size_t port = url_.find(':', at) + 1, path = url_.find('/', at);
    const std::string wrongPassword = url_.substr(0, colon + 1) + password + "x" + url_.substr(at);
    const std::string nobodyListening = url_.substr(0, port) + "1" + url_.substr(path);
    for (const std::string& url : {wrongPassword, nobodyListening}) {
        SCOPED_TRACE(url == wrongPassword ? "wrong password" : "nobody listening");
        std::string error;
        EXPECT_FALSE(OpenPostgres(url, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find(password), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kav::server
