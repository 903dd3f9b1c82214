/*
 * Signs players in by device and resolves their tokens. SignIn hashes the device id, then looks up
 * or inserts the player and issues a token in one transaction, so a failure at any step fails the
 * whole sign-in. NewPlayer does only the insert and leaves the transaction to its caller, while
 * PlayerOf goes straight to the token lookup.
 */
#include "server/Accounts.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "platform/base/Log.h"
#include "server/Secrets.h"
#include "server/ServerIds.h"
#include "server/Tokens.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

// Goes into every device hash: under another text, known devices would no longer match their
// stored rows and would be given new players.
constexpr std::string_view DEVICE_PURPOSE = "kavrona device id";
/// Random bytes of a new player id ("p" and their hex).
constexpr std::size_t PLAYER_ID_BYTES = 12;

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

// The player of a device: "" when it has none yet, empty when the query failed.
std::optional<std::string> PlayerOfDevice(SqlConnection& db, const Secrets::Hash& device) {
    SqlStatement find(db, "SELECT player_id FROM players WHERE device_hash = ?");
    find.BindBlob(1, Bytes(device));
    std::string player;
    if (find.Step()) player = std::string(find.ColumnText(0));
    // Step gives no row both for an unknown device and for a failed query. Without this check a
    // database error would look like a first sign-in.
    if (find.Failed()) return std::nullopt;
    return player;
}

}  // namespace

bool Accounts::IsDeviceId(std::string_view text) { return ServerIds::IsId(text, 16, 128); }

std::optional<Accounts::SignedIn> Accounts::SignIn(std::string_view deviceId) {
    const Secrets::Hash device = Secrets::HashOf(DEVICE_PURPOSE, deviceId);
    const std::int64_t now = std::time(nullptr);
    SignedIn result;
    const bool stored = Writes::InTransaction(db_, [&](SqlConnection& db) {
        // Starts each run of the lambda empty, so nothing from an earlier attempt can be returned.
        result = {};
        auto player = PlayerOfDevice(db, device);
        if (player && player->empty()) {
            // The same device signing in elsewhere at this moment makes no
            // second player: the later insert waits for the first and skips.
            const std::string fresh = "p" + Secrets::RandomHex(PLAYER_ID_BYTES);
            SqlStatement add(db, "INSERT INTO players (player_id, device_hash, created) VALUES (?, ?, ?) "
                                 "ON CONFLICT (device_hash) DO NOTHING");
            add.BindText(1, fresh);
            add.BindBlob(2, Bytes(device));
            add.BindInt(3, now);
            if (!add.Run()) return false;
            result.newPlayer = add.Changes() == 1;
            // A skipped insert changes 0 rows: `fresh` is then dropped and the id stored by the
            // other sign-in is read instead.
            player = result.newPlayer ? fresh : PlayerOfDevice(db, device);
        }
        // Catches both a failed lookup and a device that still has no row.
        if (!player || player->empty()) return false;
        result.playerId = *player;
        auto token = Tokens::Issue(db, result.playerId, now);
        if (!token) return false;
        result.token = *token;
        return true;
    });
    if (!stored) {
        Log::Error("Sign-in: the database refused the change");
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> Accounts::NewPlayer(SqlConnection& db, std::span<const std::uint8_t> deviceHash,
                                               std::int64_t now) {
    std::string playerId = "p" + Secrets::RandomHex(PLAYER_ID_BYTES);
    // Has no ON CONFLICT clause, unlike SignIn: a device hash already stored makes the insert fail
    // and the result empty.
    SqlStatement add(db, "INSERT INTO players (player_id, device_hash, created) VALUES (?, ?, ?)");
    add.BindText(1, playerId);
    add.BindBlob(2, deviceHash);
    add.BindInt(3, now);
    if (!add.Run()) return std::nullopt;
    return playerId;
}

std::optional<std::string> Accounts::PlayerOf(std::string_view token) { return Tokens::PlayerOf(db_, token); }

}  // namespace kav::server
