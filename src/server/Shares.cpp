/*
 * Stores shared posts and reads them back for display, each under a random id that serves as its
 * key.
 */
#include "server/Shares.h"

#include "platform/base/Log.h"
#include "server/Secrets.h"

namespace kav::server {

bool Shares::IsLink(std::string_view link) {
    // Only plain web addresses: a "javascript:" or "data:" link on the page
    // would run in the reader's browser.
    return link.empty() || link.starts_with("https://") || link.starts_with("http://");
}

// Stores the link as given, so the caller runs IsLink first.
std::optional<std::string> Shares::Post(const std::string& playerId, const std::string& message,
                                        const std::string& link, std::int64_t now) {
    std::string id = Secrets::RandomHex(ID_BYTES);
    auto lease = db_.Borrow();
    // Taken after the lease, so a thread waiting for a free connection does not hold up other
    // writers.
    auto write = db_.WriteLock();
    SqlStatement put(lease.Db(),
                     "INSERT INTO shares (share_id, player_id, message, link, created) VALUES (?, ?, ?, ?, ?)");
    put.BindText(1, id);
    put.BindText(2, playerId);
    put.BindText(3, message);
    put.BindText(4, link);
    put.BindInt(5, now);
    if (!put.Run()) {
        Log::Error("Feed: the post of {} could not be stored: {}", playerId, put.Reason());
        return std::nullopt;
    }
    return id;
}

// The view has a row for each player, so the join keeps posts by nameless players, with an empty
// name.
std::optional<SharedPost> Shares::Find(const std::string& id) {
    auto lease = db_.Borrow();
    SqlStatement read(lease.Db(),
                      "SELECT s.player_id, n.name, s.message, s.link FROM shares s "
                      "JOIN player_names n ON n.player_id = s.player_id WHERE s.share_id = ?");
    read.BindText(1, id);
    if (!read.Step()) return std::nullopt;
    return SharedPost{id, std::string(read.ColumnText(0)), std::string(read.ColumnText(1)),
                      std::string(read.ColumnText(2)), std::string(read.ColumnText(3))};
}

}  // namespace kav::server
