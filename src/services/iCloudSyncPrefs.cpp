/*
 * Forwards every preference call unchanged to the store behind Prefs::Cloud() and keeps no state
 * of its own.
 */
#include "services/iCloudSyncPrefs.h"

#include "platform/prefs/Prefs.h"

namespace kav {

bool iCloudSyncPrefs::HasKey(const std::string& key) { return Prefs::Cloud().HasKey(key); }
void iCloudSyncPrefs::DeleteKey(const std::string& key) { Prefs::Cloud().DeleteKey(key); }
void iCloudSyncPrefs::DeleteAll() { Prefs::Cloud().DeleteAll(); }
// The setters and deletes above and below do not save by themselves, so a caller that needs its
// change written out must call this afterwards and look at the result.
bool iCloudSyncPrefs::Save() { return Prefs::Cloud().Save(); }
void iCloudSyncPrefs::SetInt(const std::string& key, std::int32_t value) { Prefs::Cloud().SetInt(key, value); }
void iCloudSyncPrefs::SetString(const std::string& key, const std::string& value) {
    Prefs::Cloud().SetString(key, value);
}
void iCloudSyncPrefs::SetFloat(const std::string& key, float value) { Prefs::Cloud().SetFloat(key, value); }
// The caller's default is handed on as it is; nothing is checked or converted here, and the same
// goes for the string and float getters.
std::int32_t iCloudSyncPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    return Prefs::Cloud().GetInt(key, defaultValue);
}
std::string iCloudSyncPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Prefs::Cloud().GetString(key, defaultValue);
}
float iCloudSyncPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Prefs::Cloud().GetFloat(key, defaultValue);
}

}  // namespace kav
