#pragma once
// AvatarCache: the generated avatars served last, as PNG files, so the
// pictures a game asks for again and again (the same opponents, the same
// size) are drawn once. Holds at most CAPACITY pictures; the oldest goes
// first. Safe from any thread.

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kav::server {

class AvatarCache {
public:
    static constexpr std::size_t CAPACITY = 512;

    /// The PNG of `id`'s avatar at `width` × `height`, drawn when not kept.
    std::string PictureOf(const std::string& id, int width, int height);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> pictures_;
    std::deque<std::string> order_;  ///< keys, oldest first
};

}  // namespace kav::server
