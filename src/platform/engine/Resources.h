#pragma once
// Resources found by name: templates, textures, clips, text assets. A type
// registers a loader per name (or a fallback loader for any name, e.g. a
// folder of files); Load caches what it loads. LoadAsync completes on a later
// frame and warms the same cache, so a later Load does not stall.
//
// A missing resource logs "Resource not found: <name> (<type>)" and gives null.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace kav {

struct ResourceRequest {
    std::string name;
    bool isDone = false;
    bool found = false;
    std::function<void(bool found)> completed;  ///< called once, when done
};

class Resources {
public:
    template <typename T>
    static void Register(const std::string& name, std::function<std::shared_ptr<T>()> loader) {
        Loaders()[{typeid(T), name}] = [loader] { return std::static_pointer_cast<void>(loader()); };
    }
    /// A loader asked for any name of that type that has no loader of its own.
    template <typename T>
    static void RegisterFallback(std::function<std::shared_ptr<T>(const std::string&)> loader) {
        Fallbacks()[typeid(T)] = [loader](const std::string& n) { return std::static_pointer_cast<void>(loader(n)); };
    }
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(T), name, true));
    }
    /// Like Load, silent when missing.
    template <typename T>
    static std::shared_ptr<T> TryLoad(const std::string& name) {
        return std::static_pointer_cast<T>(LoadRaw(typeid(T), name, false));
    }
    template <typename T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& name) {
        return LoadAsyncRaw(typeid(T), name);
    }
    template <typename T>
    static bool IsCached(const std::string& name) {
        return Cache().count({typeid(T), name}) > 0;
    }

    /// Completes the background loads started before this frame (engine use).
    static void Update();
    static void ClearCache();
    /// Drops every cached resource nobody else holds (a later Load loads it
    /// again); returns how many were dropped.
    static int UnloadUnused();
    static void ClearAllForTests();

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::function<std::shared_ptr<void>()>>& Loaders();
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>>& Fallbacks();
    static std::map<Key, std::shared_ptr<void>>& Cache();
    static std::shared_ptr<void> LoadRaw(std::type_index type, const std::string& name, bool logMissing);
    static std::shared_ptr<ResourceRequest> LoadAsyncRaw(std::type_index type, const std::string& name);
};

}  // namespace kav
