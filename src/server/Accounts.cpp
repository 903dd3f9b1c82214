#include "server/Accounts.h"

#include <algorithm>
#include <ctime>
#include <span>

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
#include "server/Secrets.h"
#include "server/ServerIds.h"

namespace kav::server {

namespace {

constexpr std::string_view DEVICE_PURPOSE = "kavrona device id";
constexpr std::string_view TOKEN_PURPOSE = "kavrona token";
/// Random bytes of a new player id ("p" and their hex).
constexpr std::size_t PLAYER_ID_BYTES = 12;

std::span<const std::uint8_t> Bytes(const Secrets::Hash& hash) { return {hash.data(), hash.size()}; }

}  // namespace

bool Accounts::IsDeviceId(std::string_view text) { return ServerIds::IsId(text, 16, 128); }

std::optional<Accounts::SignedIn> Accounts::SignIn(std::string_view deviceId) {
    const Secrets::Hash device = Secrets::HashOf(DEVICE_PURPOSE, deviceId);
    SignedIn result;
    result.token = Secrets::RandomHex(TOKEN_BYTES);
    const Secrets::Hash token = Secrets::HashOf(TOKEN_PURPOSE, result.token);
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
        result.playerId = "p" + Secrets::RandomHex(PLAYER_ID_BYTES);
        result.newPlayer = true;
        SqliteStatement add(lease.Handle(), "INSERT INTO players (player_id, device_hash, created) VALUES (?, ?, ?)");
        add.BindText(1, result.playerId);
        add.BindBlob(2, Bytes(device));
        add.BindInt(3, now);
        ok = add.Run();
    }
    if (ok) {
        SqliteStatement add(lease.Handle(), "INSERT INTO tokens (token_hash, player_id, created) VALUES (?, ?, ?)");
        add.BindBlob(1, Bytes(token));
        add.BindText(2, result.playerId);
        add.BindInt(3, now);
        ok = add.Run();
    }
    if (ok) {
        SqliteStatement trim(lease.Handle(),
                             "DELETE FROM tokens WHERE player_id = ?1 AND rowid NOT IN "
                             "(SELECT rowid FROM tokens WHERE player_id = ?1 ORDER BY rowid DESC LIMIT ?2)");
        trim.BindText(1, result.playerId);
        trim.BindInt(2, MAX_TOKENS);
        ok = trim.Run();
    }
    SqliteStatement end(lease.Handle(), ok ? "COMMIT" : "ROLLBACK");
    if (!end.Run() || !ok) {
        Log::Error("Sign-in: the database refused the change (code {})", end.ResultCode());
        if (ok) SqliteStatement(lease.Handle(), "ROLLBACK").Run();
        return std::nullopt;
    }
    return result;
}

std::optional<std::string> Accounts::PlayerOf(std::string_view token) {
    if (!ServerIds::IsId(token, Accounts::TOKEN_BYTES * 2, Accounts::TOKEN_BYTES * 2)) return std::nullopt;
    const Secrets::Hash hash = Secrets::HashOf(TOKEN_PURPOSE, token);
    auto lease = db_.Borrow();
    SqliteStatement find(lease.Handle(), "SELECT token_hash, player_id FROM tokens WHERE token_hash = ?");
    find.BindBlob(1, Bytes(hash));
    if (!find.Step()) return std::nullopt;
    auto stored = find.ColumnBlob(0);
    Secrets::Hash found{};
    if (stored.size() != found.size()) return std::nullopt;
    std::copy(stored.begin(), stored.end(), found.begin());
    if (!Secrets::Same(found, hash)) return std::nullopt;
    return std::string(find.ColumnText(1));
}

}  // namespace kav::server
