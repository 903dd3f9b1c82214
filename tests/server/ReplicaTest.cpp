// Reads from a PostgreSQL standby: a server started with --db-read serves
// opponents, top lists and standings from the standby, writes go to the
// primary, and with the standby gone the reads fall back to the primary.
// Each test makes a standby of its own from the test cluster's primary.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>

#include "server/ServerTestSupport.h"
#include "server/TestStore.h"

namespace kav::test {
namespace {

using nlohmann::json;

constexpr const char* LEVEL = "/boards/LevelLeaderboard";
constexpr int REPLAY_TIMEOUT_MS = 15000;

// Runs pg-cluster.sh with `args`; its output when it fails.
std::string PgCluster(const std::string& args) {
    const std::string command = std::string("\"") + KAVRONA_PG_CLUSTER_SCRIPT + "\" " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "cannot run pg-cluster.sh";
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    return ::pclose(pipe) == 0 ? "" : "pg-cluster.sh " + args + " failed: " + output;
}

std::string MakeTempDir(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    return ::mkdtemp(pattern.data()) == nullptr ? "" : pattern;
}

std::set<std::string> NamesOf(const json& players) {
    std::set<std::string> names;
    for (const auto& p : players) names.insert(p.value("name", ""));
    return names;
}

class Replica : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPostgres()) GTEST_SKIP() << "replication is PostgreSQL's";
        dataDir_ = MakeTempDir("kavrona-replica-data");
        replicaDir_ = MakeTempDir("kavrona-replica");
        ASSERT_FALSE(dataDir_.empty() || replicaDir_.empty()) << "cannot make temporary folders";
        primary_ = StoreAddressFor(dataDir_);
        PgAddress address;
        ASSERT_TRUE(PgAddress::Parse(primary_, address));
        database_ = address.database;
        const std::string failure = PgCluster("start-replica \"" + PgClusterDir() + "\" \"" + replicaDir_ + "\"");
        ASSERT_EQ(failure, "");
        replicaServer_ = ReadFirstLine(replicaDir_ + "/replica.url");
        ASSERT_FALSE(replicaServer_.empty());
        replica_ = PgUrlWithDatabase(replicaServer_, database_);
        server_ = std::make_unique<ServerProcess>(Args({"--db", primary_, "--db-read", replica_}), dataDir_);
        client_ = std::make_unique<ServerClient>(*server_);
        ASSERT_TRUE(server_->Started()) << server_->StartError();
    }

    void TearDown() override {
        client_.reset();
        server_.reset();
        if (!replicaDir_.empty()) {
            EXPECT_EQ(PgCluster("stop \"" + replicaDir_ + "\""), "");
            std::error_code ec;
            std::filesystem::remove_all(replicaDir_, ec);
        }
        if (!dataDir_.empty()) {
            DropStoreFor(dataDir_);
            std::error_code ec;
            std::filesystem::remove_all(dataDir_, ec);
        }
    }

    std::vector<std::string> Args(std::vector<std::string> more) const {
        std::vector<std::string> args = clock_.ServerArgs();
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }

    /// Waits until the standby has replayed everything the primary wrote so
    /// far; false when it does not within REPLAY_TIMEOUT_MS.
    bool WaitForReplay() {
        const std::string written = RunSql(primary_, "SELECT pg_current_wal_insert_lsn()");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLAY_TIMEOUT_MS);
        while (std::chrono::steady_clock::now() < deadline) {
            if (RunSql(replica_, "SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn") == "t") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void PauseReplay(bool paused) {
        RunSql(replicaServer_, paused ? "SELECT pg_wal_replay_pause()" : "SELECT pg_wal_replay_resume()");
        const std::string state = paused ? "paused" : "not paused";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(REPLAY_TIMEOUT_MS);
        while (RunSql(replicaServer_, "SELECT pg_get_wal_replay_pause_state()") != state) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the standby's replay is not " << state;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    int Score(const Player& p, std::int64_t value) {
        return client_->Post(std::string(LEVEL) + "/scores", json{{"value", value}}.dump(), p.token).status;
    }

    /// (playerId, value) of the top list, best first, as `client` reads it.
    static std::vector<std::pair<std::string, int>> Top(ServerClient& client, const Player& asker) {
        Reply r = client.Get(LEVEL, asker.token);
        EXPECT_EQ(r.status, 200) << r.text;
        std::vector<std::pair<std::string, int>> top;
        for (const auto& e : r.body["entries"]) top.emplace_back(e["playerId"], e["value"]);
        return top;
    }

    static json Standing(ServerClient& client, const Player& p) {
        Reply r = client.Get(std::string(LEVEL) + "/me", p.token);
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body;
    }

    TestClock clock_{UnixTime(2026, 12, 23, 12)};
    std::string dataDir_, replicaDir_;
    std::string primary_, replica_, replicaServer_, database_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<ServerClient> client_;
};

TEST_F(Replica, ReadsComeFromTheStandbyOnceItHasReplayedTheWrites) {
    Player a = client_->Account("Alp"), b = client_->Account("Bora");
    ASSERT_EQ(client_->Upload(a, "Alp", 12), 200);
    ASSERT_EQ(Score(a, 30), 200);
    ASSERT_TRUE(WaitForReplay());
    EXPECT_EQ(Top(*client_, b), (std::vector<std::pair<std::string, int>>{{a.playerId, 30}}));
    EXPECT_EQ(Standing(*client_, a), (json{{"rank", 1}, {"value", 30}, {"total", 1}}));
    EXPECT_EQ(NamesOf(client_->Players(b, 10, 20)), (std::set<std::string>{"Alp"}));

    // Held at this point, the standby does not see what the primary takes
    // next: the server that reads from it answers as before, while a server
    // on the primary alone already answers with the new rows.
    PauseReplay(true);
    ASSERT_EQ(client_->Upload(b, "Bora", 15), 200);
    ASSERT_EQ(Score(b, 50), 200);
    ServerProcess onPrimary(Args({"--db", primary_}), dataDir_);
    ServerClient primaryClient(onPrimary);
    EXPECT_EQ(Top(primaryClient, a), (std::vector<std::pair<std::string, int>>{{b.playerId, 50}, {a.playerId, 30}}));
    EXPECT_EQ(NamesOf(primaryClient.Players(a, 10, 20)), (std::set<std::string>{"Bora"}));

    EXPECT_EQ(Top(*client_, a), (std::vector<std::pair<std::string, int>>{{a.playerId, 30}}));
    EXPECT_EQ(Standing(*client_, a), (json{{"rank", 1}, {"value", 30}, {"total", 1}}));
    EXPECT_TRUE(client_->Players(a, 10, 20).empty());

    PauseReplay(false);
    ASSERT_TRUE(WaitForReplay());
    EXPECT_EQ(Top(*client_, a), (std::vector<std::pair<std::string, int>>{{b.playerId, 50}, {a.playerId, 30}}));
    EXPECT_EQ(Standing(*client_, a), (json{{"rank", 2}, {"value", 30}, {"total", 2}}));
    EXPECT_EQ(NamesOf(client_->Players(a, 10, 20)), (std::set<std::string>{"Bora"}));
}

TEST_F(Replica, WithTheStandbyDownReadsAndWritesGoOnOnThePrimary) {
    Player a = client_->Account("Alp"), b = client_->Account("Bora");
    ASSERT_EQ(client_->Upload(b, "Bora", 15), 200);
    ASSERT_EQ(Score(a, 30), 200);
    ASSERT_TRUE(WaitForReplay());
    ASSERT_EQ(Top(*client_, a).size(), 1u);

    ASSERT_EQ(PgCluster("stop \"" + replicaDir_ + "\""), "");
    // Every request answers, from the first one after the standby went.
    ASSERT_EQ(client_->Upload(b, "Bora", 18), 200);
    ASSERT_EQ(Score(b, 50), 200);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Top(*client_, a), (std::vector<std::pair<std::string, int>>{{b.playerId, 50}, {a.playerId, 30}}));
        EXPECT_EQ(Standing(*client_, a), (json{{"rank", 2}, {"value", 30}, {"total", 2}}));
        json players = client_->Players(a, 10, 20);
        ASSERT_EQ(players.size(), 1u);
        EXPECT_EQ(players[0]["level"], 18);
    }
    Player c = client_->Account("Cem");
    ASSERT_EQ(Score(c, 40), 200);
    EXPECT_EQ(Standing(*client_, c), (json{{"rank", 2}, {"value", 40}, {"total", 3}}));
}

}  // namespace
}  // namespace kav::test
