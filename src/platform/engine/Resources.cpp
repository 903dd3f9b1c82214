/*
 * Finds a resource by type and name, trying the cache, then the loader registered for that name,
 * then the fallback for the type. Immediate and background loads both go through LoadRaw and so
 * share the cache. LoadAsyncRaw only queues a request; Update does the loading on a later frame.
 */
#include "platform/engine/Resources.h"

#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"

namespace kav {

namespace {
struct Pending {
    std::shared_ptr<ResourceRequest> request;
    std::type_index type;
    unsigned frame;
};
std::vector<Pending>& PendingLoads() {
    static std::vector<Pending> pending;
    return pending;
}
}  // namespace

std::map<Resources::Key, std::function<std::shared_ptr<void>()>>& Resources::Loaders() {
    static std::map<Key, std::function<std::shared_ptr<void>()>> m;
    return m;
}
std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Resources::Fallbacks() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> m;
    return m;
}
std::map<Resources::Key, std::shared_ptr<void>>& Resources::Cache() {
    static std::map<Key, std::shared_ptr<void>> m;
    return m;
}

std::shared_ptr<void> Resources::LoadRaw(std::type_index type, const std::string& name, bool logMissing) {
    Key key{type, name};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::shared_ptr<void> value;
    // The fallback is not tried when a registered loader returns null. A miss is not cached
    // either, so the next request tries again.
    if (auto it = Loaders().find(key); it != Loaders().end()) value = it->second();
    else if (auto f = Fallbacks().find(type); f != Fallbacks().end()) value = f->second(name);
    if (!value) {
        if (logMissing)
            Log::Error("Resource not found: {} ({})", name, detail::ReadableTypeName(type.name()));
        return nullptr;
    }
    Cache()[key] = value;
    return value;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncRaw(std::type_index type, const std::string& name) {
    auto req = std::make_shared<ResourceRequest>();
    req->name = name;
    PendingLoads().push_back({req, type, Time::frameCount});
    return req;
}

void Resources::Update() {
    // Taken out of the shared list first, because a completed callback may start another load,
    // which would add to the list while it is being walked.
    auto pending = std::move(PendingLoads());
    PendingLoads().clear();
    for (auto& p : pending) {
        if (p.frame >= Time::frameCount) {  // started this frame: done on a later one
            PendingLoads().push_back(p);
            continue;
        }
        // The load runs in full here; found and isDone are both set before the callback, which can
        // thus read the finished request.
        p.request->found = LoadRaw(p.type, p.request->name, true) != nullptr;
        p.request->isDone = true;
        if (p.request->completed) p.request->completed(p.request->found);
    }
}

void Resources::ClearCache() { Cache().clear(); }

int Resources::UnloadUnused() {
    int freed = 0;
    for (auto it = Cache().begin(); it != Cache().end();) {
        // A count of 1 means the cache holds the only reference.
        if (it->second.use_count() == 1) {
            it = Cache().erase(it);
            ++freed;
        } else {
            ++it;
        }
    }
    return freed;
}

void Resources::ClearAllForTests() {
    Cache().clear();
    Loaders().clear();
    Fallbacks().clear();
    PendingLoads().clear();
}

}  // namespace kav
