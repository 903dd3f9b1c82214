#include "server/Transaction.h"

#include "platform/base/Log.h"

namespace kav::server::Writes {

namespace {

bool Retrying(SqlConnection& db, const Write& write) {
    for (int run = 1;; ++run) {
        db.ForgetFailures();
        if (write(db)) return true;
        if (db.FirstFailure() != SqlFailure::Retry || run == MAX_TRIES) return false;
        Log::Info("A write was given up for another one: running it again ({} of {})", run + 1, MAX_TRIES);
    }
}

}  // namespace

bool InTransaction(ServerDatabase& database, const Write& write) {
    auto lease = database.Borrow();
    auto lock = database.WriteLock();
    return Retrying(lease.Db(), [&write](SqlConnection& db) {
        Transaction transaction(db);
        return transaction.Began() && write(db) && transaction.Commit();
    });
}

bool OneStatement(ServerDatabase& database, const Write& write) {
    auto lease = database.Borrow();
    auto lock = database.WriteLock();
    return Retrying(lease.Db(), write);
}

}  // namespace kav::server::Writes
