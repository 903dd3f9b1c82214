#include "server/Pictures.h"

#include "platform/base/Log.h"

namespace kav::server {

bool Pictures::Store(const std::string& playerId, const std::string& png) {
    auto lease = db_.Borrow();
    auto write = db_.WriteLock();
    SqlStatement put(lease.Db(),
                     "INSERT INTO pictures (player_id, png) VALUES (?1, ?2) "
                     "ON CONFLICT(player_id) DO UPDATE SET png = ?2");
    put.BindText(1, playerId);
    put.BindBlob(2, {reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    if (!put.Run()) {
        Log::Error("Picture: cannot store the picture of {}: {}", playerId, put.Reason());
        return false;
    }
    return true;
}

std::optional<std::string> Pictures::OfPlayer(const std::string& playerId) {
    auto lease = db_.Borrow();
    SqlStatement find(lease.Db(), "SELECT png FROM pictures WHERE player_id = ?");
    find.BindText(1, playerId);
    if (!find.Step()) return std::nullopt;
    auto bytes = find.ColumnBlob(0);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::string> Pictures::UploadedFor(const std::string& id) {
    if (auto own = OfPlayer(id)) return own;
    // Looked up one after the other so no two connections are held at once.
    if (auto player = profiles_.PlayerListedAs(id)) return OfPlayer(*player);
    return std::nullopt;
}

}  // namespace kav::server
