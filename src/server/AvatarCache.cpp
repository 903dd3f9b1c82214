#include "server/AvatarCache.h"

#include "server/AvatarPainter.h"

namespace kav::server {

std::string AvatarCache::PictureOf(const std::string& id, int width, int height) {
    const std::string key = id + "/" + std::to_string(width) + "x" + std::to_string(height);
    {
        std::lock_guard lock(mutex_);
        if (auto it = pictures_.find(key); it != pictures_.end()) return it->second;
    }
    // Drawn outside the lock: two threads may draw the same picture at once,
    // which costs a drawing, never a wrong picture.
    std::string png = Png::Encode(AvatarPainter::Paint(id, width, height));
    std::lock_guard lock(mutex_);
    if (pictures_.emplace(key, png).second) {
        order_.push_back(key);
        if (order_.size() > CAPACITY) {
            pictures_.erase(order_.front());
            order_.pop_front();
        }
    }
    return png;
}

}  // namespace kav::server
