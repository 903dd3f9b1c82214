#pragma once
// Shares: the posts players share (POST /me/feed), each opened as a page of
// its own (GET /share/{id}, SharePage). A post keeps its message and link as
// sent; the page shows the player's name and picture as they are when it is
// opened. Safe from any thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/ServerDatabase.h"

namespace kav::server {

struct SharedPost {
    std::string id;
    std::string playerId;
    std::string playerName;
    std::string message;
    std::string link;
};

class Shares {
public:
    static constexpr std::size_t MAX_MESSAGE_BYTES = 2000;
    static constexpr std::size_t MAX_LINK_BYTES = 1000;
    /// Random bytes of a post's id (its hex is the id).
    static constexpr std::size_t ID_BYTES = 16;

    explicit Shares(ServerDatabase& db) : db_(db) {}

    /// Whether `link` may stand on a page: empty, or an http(s) address.
    static bool IsLink(std::string_view link);

    /// Keeps the post: its id, or empty when the database failed (logged).
    std::optional<std::string> Post(const std::string& playerId, const std::string& message, const std::string& link,
                                    std::int64_t now);
    /// The post with `id`; empty when there is none.
    std::optional<SharedPost> Find(const std::string& id);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
