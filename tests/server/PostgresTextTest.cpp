// What the PostgreSQL driver does to text before the database sees it: our
// `?` parameters become `$N`, and a password never leaves in an address.

#include <gtest/gtest.h>

#include "server/PostgresAddress.h"
#include "server/PostgresParameters.h"

namespace kav::server {
namespace {

TEST(PostgresParametersTest, QuestionMarksBecomeNumberedParameters) {
    struct Case {
        const char* sql;
        const char* rewritten;
        int count;
    };
    for (const Case& c : {
             Case{"SELECT 1", "SELECT 1", 0},
             Case{"a = ? AND b = ?", "a = $1 AND b = $2", 2},
             Case{"a = ?2 OR b = ?1 OR c = ?2", "a = $2 OR b = $1 OR c = $2", 2},
             // A bare ? follows the largest number used so far.
             Case{"(?3, ?, ?1, ?)", "($3, $4, $1, $5)", 5},
             Case{"x = '?' AND y = ?", "x = '?' AND y = $1", 1},
             Case{"x = 'it''s ?' || ?", "x = 'it''s ?' || $1", 1},
             Case{"SELECT \"odd ? name\", ?", "SELECT \"odd ? name\", $1", 1},
             Case{"SELECT ? -- why ?\n, ?", "SELECT $1 -- why ?\n, $2", 2},
             Case{"SELECT /* a /* nested ? */ ? */ ?", "SELECT /* a /* nested ? */ ? */ $1", 1},
             Case{"x = 'never closed ?", "x = 'never closed ?", 0},
             Case{"x = ?12", "x = $12", 12},
         }) {
        PostgresParameters out = RewriteParameters(c.sql);
        EXPECT_EQ(out.sql, c.rewritten) << c.sql;
        EXPECT_EQ(out.count, c.count) << c.sql;
        EXPECT_TRUE(out.ok) << c.sql;
    }
}

TEST(PostgresParametersTest, WritesAreToldFromReads) {
    for (const char* sql : {"INSERT INTO t VALUES (1)", "  update t SET a = 1", "-- why\n/* how */ DELETE FROM t"}) {
        EXPECT_TRUE(RewriteParameters(sql).writes) << sql;
    }
    for (const char* sql : {"SELECT 1", "INSERTED", "BEGIN", ""}) EXPECT_FALSE(RewriteParameters(sql).writes) << sql;
}

TEST(PostgresParametersTest, NumbersOutOfRangeAreRefused) {
    for (const char* sql : {"x = ?0", "x = ?65536", "x = ?99999999999999999999"}) {
        EXPECT_FALSE(RewriteParameters(sql).ok) << sql;
    }
    EXPECT_TRUE(RewriteParameters("x = ?65535").ok);
}

TEST(PostgresAddressTest, ThePasswordIsFoundAndHidden) {
    struct Case {
        const char* url;
        const char* password;
        const char* shown;
    };
    for (const Case& c : {
             Case{"postgresql://kavrona:s3cret@127.0.0.1:5432/db", "s3cret", "postgresql://kavrona:***@127.0.0.1:5432/db"},
             Case{"postgres://u:p%40ss%3Aword@h/db", "p@ss:word", "postgres://u:***@h/db"},
             Case{"postgresql://kavrona@127.0.0.1/db", "", "postgresql://kavrona@127.0.0.1/db"},
             Case{"postgresql://127.0.0.1/db?user=a", "", "postgresql://127.0.0.1/db?user=a"},
             Case{"postgresql://h/db@x:y", "", "postgresql://h/db@x:y"},
         }) {
        EXPECT_EQ(PostgresAddress::Password(c.url), c.password) << c.url;
        EXPECT_EQ(PostgresAddress::WithoutPassword(c.url), c.shown) << c.url;
    }
    const char* url = "postgres://u:p%40ss@h/db";
    EXPECT_EQ(PostgresAddress::Scrubbed("auth failed for p@ss (p%40ss) at h", url), "auth failed for *** (***) at h");
    EXPECT_EQ(PostgresAddress::Scrubbed("nothing to hide", "postgresql://h/db"), "nothing to hide");
}

TEST(PostgresAddressTest, AConnectionGivesUpInTime) {
    EXPECT_EQ(PostgresAddress::WithDefaults("postgresql://h/db"), "postgresql://h/db?connect_timeout=5");
    EXPECT_EQ(PostgresAddress::WithDefaults("postgresql://h/db?sslmode=disable"),
              "postgresql://h/db?sslmode=disable&connect_timeout=5");
    EXPECT_EQ(PostgresAddress::WithDefaults("postgresql://h/db?connect_timeout=1"), "postgresql://h/db?connect_timeout=1");
}

}  // namespace
}  // namespace kav::server
