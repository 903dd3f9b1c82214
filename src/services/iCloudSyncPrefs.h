#pragma once
// iCloudSyncPrefs: the preferences meant to follow the player across devices
// (the game keeps only "FacebookInfo" there, the raw social profile reply).
// This platform has no cloud key-value service, so every operation does the
// same on the plain store, through its cloud facade (Prefs::Cloud()).
//
// Main thread only.

#include <cstdint>
#include <string>

namespace kav {

class iCloudSyncPrefs {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    /// Writes the store out; false when that fails.
    static bool Save();
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetFloat(const std::string& key, float value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
};

}  // namespace kav
