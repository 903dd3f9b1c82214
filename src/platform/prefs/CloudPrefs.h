#pragma once
// The cloud-synced preferences: values meant to follow the player across
// devices. On the desktop there is no cloud key-value service, so this is a
// thin facade over the plain store with the same operations and semantics
// (see PlainStore); the synchronisation can later sit behind it.
// Main thread only.

#include <cstdint>
#include <string>

namespace kav {

class PlainStore;

class CloudPrefs {
public:
    /// `store` must outlive the facade.
    explicit CloudPrefs(PlainStore& store) : store_(&store) {}

    bool HasKey(const std::string& key) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    /// Deletes every key of the underlying plain store, as the platform's
    /// own operation does.
    void DeleteAll();
    /// Saves the underlying plain store; false when that fails.
    bool Save();

private:
    PlainStore* store_;
};

}  // namespace kav
