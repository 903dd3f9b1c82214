/*
 * Forwards each call unchanged to the plain store it was given and holds no values itself, so
 * reads see whatever that store currently has.
 */
#include "platform/prefs/CloudPrefs.h"

#include "platform/prefs/PlainStore.h"

namespace kav {

bool CloudPrefs::HasKey(const std::string& key) const { return store_->HasKey(key); }
std::int32_t CloudPrefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return store_->GetInt(key, defaultValue);
}
float CloudPrefs::GetFloat(const std::string& key, float defaultValue) const {
    return store_->GetFloat(key, defaultValue);
}
std::string CloudPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    return store_->GetString(key, defaultValue);
}
// The key is passed on without a prefix, so a key used both here and directly on the plain store
// names the same value, and the later write wins.
void CloudPrefs::SetInt(const std::string& key, std::int32_t value) { store_->SetInt(key, value); }
void CloudPrefs::SetFloat(const std::string& key, float value) { store_->SetFloat(key, value); }
void CloudPrefs::SetString(const std::string& key, const std::string& value) { store_->SetString(key, value); }
void CloudPrefs::DeleteKey(const std::string& key) { store_->DeleteKey(key); }
void CloudPrefs::DeleteAll() { store_->DeleteAll(); }
bool CloudPrefs::Save() { return store_->Save(); }

}  // namespace kav
