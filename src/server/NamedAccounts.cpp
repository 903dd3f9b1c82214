#include "server/NamedAccounts.h"

#include "platform/base/Log.h"
#include "platform/base/SqliteStatement.h"
#include "server/AccountNames.h"
#include "server/Accounts.h"
#include "server/Secrets.h"
#include "server/Tokens.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

// Whether a row answers `sql` with `text` bound; empty when the query failed.
std::optional<bool> Exists(sqlite3* db, const char* sql, const std::string& text) {
    SqliteStatement find(db, sql);
    find.BindText(1, text);
    const bool row = find.Step();
    if (!find.Ok() || find.Failed()) return std::nullopt;
    return row;
}

}  // namespace

NamedAccounts::Registered NamedAccounts::Register(std::string_view name, std::string_view password,
                                                  const std::optional<std::string>& player, std::int64_t now) {
    Registered result;
    const std::optional<std::string> key = AccountNames::Key(name);
    // Hashed before the write lock is taken: a hash takes tens of milliseconds.
    const std::optional<std::string> hash = passwords_.Hash(password);
    if (!key || !hash) return result;

    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    Transaction transaction(lease.Handle());
    if (!transaction.Began()) return result;
    auto taken = Exists(lease.Handle(), "SELECT 1 FROM accounts WHERE name_key = ?", *key);
    if (!taken) return result;
    if (*taken) {
        result.outcome = Outcome::NameTaken;
        return result;
    }
    if (player) {
        auto named = Exists(lease.Handle(), "SELECT 1 FROM accounts WHERE player_id = ?", *player);
        if (!named) return result;
        if (*named) {
            result.outcome = Outcome::PlayerAlreadyNamed;
            return result;
        }
        result.playerId = *player;
    } else {
        // No device knows this player: its device hash is random bytes.
        const std::string noDevice = Secrets::RandomHex(Secrets::Hash{}.size());
        auto made = Accounts::NewPlayer(lease.Handle(),
                                        {reinterpret_cast<const std::uint8_t*>(noDevice.data()), noDevice.size()}, now);
        if (!made) return result;
        result.playerId = *made;
    }
    SqliteStatement add(lease.Handle(),
                        "INSERT INTO accounts (player_id, name, name_key, password_hash, created) VALUES (?, ?, ?, ?, ?)");
    add.BindText(1, result.playerId);
    add.BindText(2, name);
    add.BindText(3, *key);
    add.BindText(4, *hash);
    add.BindInt(5, now);
    auto token = add.Run() ? Tokens::Issue(lease.Handle(), result.playerId, now) : std::nullopt;
    if (!token || !transaction.Commit()) {
        Log::Error("Register: the account could not be stored");
        return result;
    }
    result.outcome = Outcome::Made;
    result.token = *token;
    return result;
}

std::optional<NamedAccounts::Registered> NamedAccounts::Login(std::string_view name, std::string_view password,
                                                              std::int64_t now, bool& failed) {
    failed = false;
    std::optional<std::string> playerId;
    std::string stored;
    if (auto key = AccountNames::Key(name)) {
        auto lease = db_.Borrow();
        SqliteStatement find(lease.Handle(), "SELECT player_id, password_hash FROM accounts WHERE name_key = ?");
        find.BindText(1, *key);
        if (find.Step()) {
            playerId = std::string(find.ColumnText(0));
            stored = std::string(find.ColumnText(1));
        }
        failed = !find.Ok() || find.Failed();
    }
    if (failed) return std::nullopt;
    if (!playerId) {
        passwords_.MatchNobody(password);
        return std::nullopt;
    }
    if (!passwords_.Matches(stored, password)) return std::nullopt;

    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    Transaction transaction(lease.Handle());
    auto token = transaction.Began() ? Tokens::Issue(lease.Handle(), *playerId, now) : std::nullopt;
    if (!token || !transaction.Commit()) {
        Log::Error("Login: the token could not be stored");
        failed = true;
        return std::nullopt;
    }
    return Registered{Outcome::Made, *playerId, *token};
}

std::optional<std::string> NamedAccounts::NameOf(const std::string& playerId) {
    auto lease = db_.Borrow();
    SqliteStatement find(lease.Handle(), "SELECT name FROM accounts WHERE player_id = ?");
    find.BindText(1, playerId);
    if (!find.Step()) return std::nullopt;
    return std::string(find.ColumnText(0));
}

}  // namespace kav::server
