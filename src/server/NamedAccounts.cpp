#include "server/NamedAccounts.h"

#include "platform/base/Log.h"
#include "server/AccountNames.h"
#include "server/Accounts.h"
#include "server/Secrets.h"
#include "server/Tokens.h"
#include "server/Transaction.h"

namespace kav::server {

namespace {

// Whether a row answers `sql` with `text` bound; empty when the query failed.
std::optional<bool> Exists(SqlConnection& db, const char* sql, const std::string& text) {
    SqlStatement find(db, sql);
    find.BindText(1, text);
    const bool row = find.Step();
    if (find.Failed()) return std::nullopt;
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

    const bool stored = Writes::InTransaction(db_, [&](SqlConnection& db) {
        result = {};
        auto taken = Exists(db, "SELECT 1 FROM accounts WHERE name_key = ?", *key);
        if (!taken) return false;
        if (*taken) {
            result.outcome = Outcome::NameTaken;
            return false;
        }
        if (player) {
            auto named = Exists(db, "SELECT 1 FROM accounts WHERE player_id = ?", *player);
            if (!named) return false;
            if (*named) {
                result.outcome = Outcome::PlayerAlreadyNamed;
                return false;
            }
            result.playerId = *player;
        } else {
            // No device knows this player: its device hash is random bytes.
            const std::string noDevice = Secrets::RandomHex(Secrets::Hash{}.size());
            auto made = Accounts::NewPlayer(
                db, {reinterpret_cast<const std::uint8_t*>(noDevice.data()), noDevice.size()}, now);
            if (!made) return false;
            result.playerId = *made;
        }
        // A name or a player named by another server a moment ago is found
        // here: the insert waits for that one's commit and skips.
        SqlStatement add(db, "INSERT INTO accounts (player_id, name, name_key, password_hash, created) "
                             "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
        add.BindText(1, result.playerId);
        add.BindText(2, name);
        add.BindText(3, *key);
        add.BindText(4, *hash);
        add.BindInt(5, now);
        if (!add.Run()) return false;
        if (add.Changes() == 0) {
            auto taken = Exists(db, "SELECT 1 FROM accounts WHERE name_key = ?", *key);
            if (taken) result.outcome = *taken ? Outcome::NameTaken : Outcome::PlayerAlreadyNamed;
            return false;
        }
        auto token = Tokens::Issue(db, result.playerId, now);
        if (!token) return false;
        result.token = *token;
        result.outcome = Outcome::Made;
        return true;
    });
    if (!stored && result.outcome == Outcome::Made) result.outcome = Outcome::Failed;
    if (result.outcome == Outcome::Failed) Log::Error("Register: the account could not be stored");
    if (result.outcome != Outcome::Made) result.playerId.clear();
    return result;
}

std::optional<NamedAccounts::Registered> NamedAccounts::Login(std::string_view name, std::string_view password,
                                                              std::int64_t now, bool& failed) {
    failed = false;
    std::optional<std::string> playerId;
    std::string stored;
    if (auto key = AccountNames::Key(name)) {
        auto lease = db_.Borrow();
        SqlStatement find(lease.Db(), "SELECT player_id, password_hash FROM accounts WHERE name_key = ?");
        find.BindText(1, *key);
        if (find.Step()) {
            playerId = std::string(find.ColumnText(0));
            stored = std::string(find.ColumnText(1));
        }
        failed = find.Failed();
    }
    if (failed) return std::nullopt;
    if (!playerId) {
        passwords_.MatchNobody(password);
        return std::nullopt;
    }
    if (!passwords_.Matches(stored, password)) return std::nullopt;

    std::optional<std::string> token;
    const bool issued = Writes::InTransaction(db_, [&](SqlConnection& db) {
        token = Tokens::Issue(db, *playerId, now);
        return token.has_value();
    });
    if (!issued) {
        Log::Error("Login: the token could not be stored");
        failed = true;
        return std::nullopt;
    }
    return Registered{Outcome::Made, *playerId, *token};
}

std::optional<std::string> NamedAccounts::NameOf(const std::string& playerId) {
    auto lease = db_.Borrow();
    SqlStatement find(lease.Db(), "SELECT name FROM accounts WHERE player_id = ?");
    find.BindText(1, playerId);
    if (!find.Step()) return std::nullopt;
    return std::string(find.ColumnText(0));
}

}  // namespace kav::server
