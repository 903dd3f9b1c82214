/*
 * Runs queued writes in shared transactions, led by one of the waiting threads. The queue holds
 * pointers to Pending records on the callers' stacks, valid because Run does not return until its
 * record is done. mutex_ guards the queue, leading_ and the records' flags, but is released during
 * Commit so that further writes can gather.
 */
#include "server/GroupCommit.h"

#include <exception>

#include "platform/base/Log.h"
#include "server/Transaction.h"

namespace kav::server {

bool GroupCommit::Run(const Write& write) {
    if (db_.Kind() != SqlKind::Sqlite) return Writes::InTransaction(db_, write);
    Pending mine{&write};
    std::unique_lock lock(mutex_);
    queue_.push_back(&mine);
    // A leader may have to lead again: with 70 writes queued and its own last, the first batch
    // takes 64 and its own waits for the next.
    while (!mine.done) {
        if (leading_) {
            finished_.wait(lock);
            continue;
        }
        leading_ = true;
        const std::size_t count = std::min(queue_.size(), MAX_BATCH);
        std::vector<Pending*> batch(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count));
        lock.unlock();
        std::vector<bool> results(batch.size(), false);
        Commit(batch, results);
        lock.lock();
        for (std::size_t i = 0; i < batch.size(); ++i) {
            batch[i]->ok = results[i];
            batch[i]->done = true;
        }
        leading_ = false;
        finished_.notify_all();
    }
    return mine.ok;
}

// Results start out false, so a transaction that never began or a savepoint that failed needs no
// extra marking.
void GroupCommit::Commit(const std::vector<Pending*>& batch, std::vector<bool>& results) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqlConnection& db = lease.Db();
    Transaction transaction(db);
    if (!transaction.Began()) {
        Log::Error("A batch of {} writes could not start its transaction", batch.size());
        return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!SqlStatement(db, "SAVEPOINT one_write").Run()) continue;
        // A write that throws fails alone: the leader must live to wake the others.
        try {
            results[i] = (*batch[i]->write)(db);
        } catch (const std::exception& e) {
            Log::Error("A write of a batch failed: {}", e.what());
            results[i] = false;
        }
        // ROLLBACK TO undoes the write but keeps the savepoint open, so the RELEASE below is
        // needed on both paths.
        if (!results[i]) SqlStatement(db, "ROLLBACK TO one_write").Run();
        SqlStatement(db, "RELEASE one_write").Run();
    }
    if (!transaction.Commit()) {
        Log::Error("A batch of {} writes could not be committed", batch.size());
        // Writes that succeeded in their savepoints are lost with the batch, so their callers must
        // hear false as well.
        results.assign(results.size(), false);
    }
}

}  // namespace kav::server
