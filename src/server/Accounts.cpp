#include "server/Accounts.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
#include "server/Secrets.h"
#include "server/ServerIds.h"
#include "server/Tokens.h"

namespace kav::server {

namespace {

constexpr std::string_view DEVICE_PURPOSE = "kavrona device id";
/// Random bytes of a new player id ("p" and their hex).
constexpr std::size_t PLAYER_ID_BYTES = 12;

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

}  // namespace

bool Accounts::IsDeviceId(std::string_view text) { return ServerIds::IsId(text, 16, 128); }

std::optional<Accounts::SignedIn> Accounts::SignIn(std::string_view deviceId) {
    const Secrets::Hash device = Secrets::HashOf(DEVICE_PURPOSE, deviceId);
    SignedIn result;
    const std::int64_t now = std::time(nullptr);

    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqliteStatement begin(lease.Handle(), "BEGIN IMMEDIATE");
    if (!begin.Run()) {
        Log::Error("Sign-in: cannot start a transaction");
        return std::nullopt;
    }
    bool ok = true;
    {
        SqliteStatement find(lease.Handle(), "SELECT player_id FROM players WHERE device_hash = ?");
        find.BindBlob(1, Bytes(device));
        if (find.Step()) result.playerId = std::string(find.ColumnText(0));
        ok = find.Ok() && !find.Failed();
    }
    if (ok && result.playerId.empty()) {
        auto made = NewPlayer(lease.Handle(), Bytes(device), now);
        ok = made.has_value();
        if (ok) result.playerId = *made;
        result.newPlayer = true;
    }
    if (ok) {
        auto token = Tokens::Issue(lease.Handle(), result.playerId, now);
        ok = token.has_value();
        if (ok) result.token = *token;
    }
    SqliteStatement end(lease.Handle(), ok ? "COMMIT" : "ROLLBACK");
    if (!end.Run() || !ok) {
        Log::Error("Sign-in: the database refused the change (code {})", end.ResultCode());
        if (ok) SqliteStatement(lease.Handle(), "ROLLBACK").Run();
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> Accounts::NewPlayer(sqlite3* db, std::span<const std::uint8_t> deviceHash,
                                               std::int64_t now) {
    std::string playerId = "p" + Secrets::RandomHex(PLAYER_ID_BYTES);
    SqliteStatement add(db, "INSERT INTO players (player_id, device_hash, created) VALUES (?, ?, ?)");
    add.BindText(1, playerId);
    add.BindBlob(2, deviceHash);
    add.BindInt(3, now);
    if (!add.Run()) return std::nullopt;
    return playerId;
}

std::optional<std::string> Accounts::PlayerOf(std::string_view token) { return Tokens::PlayerOf(db_, token); }

}  // namespace kav::server
