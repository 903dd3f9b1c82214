#pragma once
// GroupCommit: writes of many request threads committed together. A thread
// hands its write in and waits; a waiting thread with no batch under way
// leads: it takes the database's write lock, runs the writes queued so far
// (at most MAX_BATCH) in one transaction, each inside a savepoint of its own
// so a failing write undoes only itself, commits once and wakes the others.
// Run returns only after the commit that holds its write: what a caller is
// told is stored is stored, as far as the database's synchronous level
// promises (ServerDatabase). Safe from any thread.
//
// On PostgreSQL there is no batch: each write runs in a transaction of its
// own on a leased connection (Writes::InTransaction), and PostgreSQL groups
// the commits of concurrent transactions itself.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "server/ServerDatabase.h"
#include "server/Sql.h"

namespace kav::server {

class GroupCommit {
public:
    static constexpr std::size_t MAX_BATCH = 64;
    /// One write on the leader's connection, inside the batch's transaction;
    /// false undoes it. Runs on the leader's thread while its caller waits.
    using Write = std::function<bool(SqlConnection& db)>;

    explicit GroupCommit(ServerDatabase& db) : db_(db) {}

    /// Runs `write` in the next batch: true when it succeeded and its batch
    /// was committed.
    bool Run(const Write& write);

private:
    struct Pending {
        const Write* write = nullptr;
        bool done = false;
        bool ok = false;
    };
    void Commit(const std::vector<Pending*>& batch, std::vector<bool>& results);

    ServerDatabase& db_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::vector<Pending*> queue_;
    bool leading_ = false;
};

}  // namespace kav::server
