/*
 * Issues bearer tokens and finds the player behind one. Issue stores a hash and returns the token
 * itself, which cannot be read back later; PlayerOf hashes what it is given the same way and looks
 * that up.
 */
#include "server/Tokens.h"

#include <algorithm>
#include <span>

#include "server/Secrets.h"
#include "server/ServerIds.h"

namespace kav::server {

namespace {

// Goes into the hash on both paths; changing it would leave all stored tokens unmatched.
constexpr std::string_view TOKEN_PURPOSE = "kavrona token";

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

}  // namespace

std::optional<std::string> Tokens::Issue(SqlConnection& db, const std::string& playerId, std::int64_t now) {
    std::string token = Secrets::RandomHex(TOKEN_BYTES);
    const Secrets::Hash hash = Secrets::HashOf(TOKEN_PURPOSE, token);
    SqlStatement add(db, "INSERT INTO tokens (token_hash, player_id, created) VALUES (?, ?, ?)");
    add.BindBlob(1, Bytes(hash));
    add.BindText(2, playerId);
    add.BindInt(3, now);
    if (!add.Run()) return std::nullopt;
    // Trimming after the insert counts the new token: with 8 stored, the insert makes 9 and the
    // lowest rowid goes. If this fails, the new row is already written, so the caller must roll
    // back.
    SqlStatement trim(db,
                      "DELETE FROM tokens WHERE player_id = ?1 AND rowid NOT IN "
                      "(SELECT rowid FROM tokens WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?2)");
    trim.BindText(1, playerId);
    trim.BindInt(2, MAX_TOKENS);
    if (!trim.Run()) return std::nullopt;
    return token;
}

std::optional<std::string> Tokens::PlayerOf(ServerDatabase& database, std::string_view token) {
    // Exactly 64 characters, two per byte; other lengths cost neither a hash nor a connection.
    if (!ServerIds::IsId(token, TOKEN_BYTES * 2, TOKEN_BYTES * 2)) return std::nullopt;
    const Secrets::Hash hash = Secrets::HashOf(TOKEN_PURPOSE, token);
    auto lease = database.Borrow();
    SqlStatement find(lease.Db(), "SELECT token_hash, player_id FROM tokens WHERE token_hash = ?");
    find.BindBlob(1, Bytes(hash));
    if (!find.Step()) return std::nullopt;
    auto stored = find.ColumnBlob(0);
    Secrets::Hash found{};
    // `found` has a fixed size, so a longer blob would be copied past its end.
    if (stored.size() != found.size()) return std::nullopt;
    std::copy(stored.begin(), stored.end(), found.begin());
    if (!Secrets::Same(found, hash)) return std::nullopt;
    return std::string(find.ColumnText(1));
}

}  // namespace kav::server
