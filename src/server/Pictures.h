#pragma once
// Pictures: the profile pictures players upload (PUT /me/picture), one per
// player, served for its player id and for the user id its profile is
// listed under. A player without one is shown its generated avatar
// (AvatarPainter). Safe from any thread.

#include <optional>
#include <string>

#include "server/Profiles.h"
#include "server/ServerDatabase.h"

namespace kav::server {

class Pictures {
public:
    /// The largest picture a player may upload (bytes).
    static constexpr std::size_t MAX_BYTES = 64 * 1024;

    Pictures(ServerDatabase& db, Profiles& profiles) : db_(db), profiles_(profiles) {}

    /// Keeps `png` (already checked) as `playerId`'s picture. false when the
    /// database failed (logged).
    bool Store(const std::string& playerId, const std::string& png);
    /// The uploaded picture of the player with id `id` or listed as `id`.
    std::optional<std::string> UploadedFor(const std::string& id);

private:
    std::optional<std::string> OfPlayer(const std::string& playerId);

    ServerDatabase& db_;
    Profiles& profiles_;
};

}  // namespace kav::server
