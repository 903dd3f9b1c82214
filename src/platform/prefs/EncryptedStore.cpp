#include "platform/prefs/EncryptedStore.h"

#include "platform/base/Log.h"
#include "platform/base/DamagedCopy.h"
#include "platform/base/RegularFile.h"
#include "platform/base/Saturating.h"
#include "platform/prefs/InstallationKey.h"
#include "platform/prefs/PrefCipher.h"
#include "platform/prefs/PrefCodec.h"
#include "platform/base/SqliteFile.h"
#include "platform/base/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kav {

namespace fs = std::filesystem;

namespace {

const std::string SCHEMA =
    "CREATE TABLE IF NOT EXISTS sealed (id BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID";

// Room for a whole row of the largest value; anything longer is refused by
// SQLite before it is read.
constexpr std::size_t ROW_LENGTH_LIMIT = MAX_STORED_VALUE_BYTES + 1024;

}  // namespace

EncryptedStore::EncryptedStore() : file_(std::make_unique<SqliteFile>()) {
    file_->SetLengthLimit(static_cast<int>(ROW_LENGTH_LIMIT));
}

EncryptedStore::~EncryptedStore() = default;

bool EncryptedStore::Open(const std::string& dir) {
    Close();
    dir_ = dir;
    std::string why;
    if (Attach(why)) return true;
    if (memoryOnly_)
        Log::Warn("Encrypted store in {} cannot be used ({}); its files are left as they are and this session's "
                  "progress stays in memory, unsaved",
                  dir_, why);
    else
        Log::Warn("Encrypted store in {} cannot be used ({}); {} readable value(s) kept, writes stay in memory until "
                  "a save succeeds",
                  dir_, why, values_.size());
    return false;
}

bool EncryptedStore::OpenReadOnly(const std::string& dir) {
    Close();
    dir_ = dir;
    readOnly_ = true;
    const std::string dbPath = (fs::path(dir_) / DATABASE_FILE).string();
    const std::string keyPath = (fs::path(dir_) / KEY_FILE).string();
    if (RegularFile::LookAt(dbPath).kind == RegularFile::Kind::Missing) return true;
    if (!PrefCipher::SodiumReady()) {
        problem_ = "libsodium cannot start";
        return false;
    }
    auto key = InstallationKey::Read(keyPath, /*narrowToOwner=*/false);
    switch (file_->OpenCopy(dbPath, SCHEMA)) {
        case SqliteFile::Outcome::Opened: break;
        case SqliteFile::Outcome::Damaged:
            problem_ = dbPath + " cannot be used as it is (" + file_->LastError() +
                       "); the game will keep it aside and start afresh";
            return false;
        case SqliteFile::Outcome::Unavailable:
            problem_ = dbPath + " cannot be read: " + file_->LastError();
            return false;
    }
    if (key.status != InstallationKey::Status::Loaded) {
        SqliteStatement count(file_->Handle(), "SELECT count(*) FROM sealed");
        const bool holdsValues = count.Step() && count.ColumnInt(0) > 0;
        file_->Close();
        if (!holdsValues) return true;
        problem_ = key.status == InstallationKey::Status::Missing
                       ? keyPath + " is missing, so no stored value can be opened"
                       : keyPath + " cannot be used (" + key.problem + "), so no stored value can be opened";
        return false;
    }
    cipher_ = std::make_unique<PrefCipher>(key.key);
    bool keyFitsNothing = false;
    const bool loaded = LoadRows(keyFitsNothing);
    if (!loaded) problem_ = dbPath + " cannot be read: " + file_->LastError();
    file_->Close();
    cipher_.reset();
    if (loaded && keyFitsNothing) {
        problem_ = keyPath + " opens none of the stored values (another installation's key)";
        return false;
    }
    return loaded;
}

void EncryptedStore::Close() {
    put_.reset();
    file_->Close();
    cipher_.reset();
    values_.clear();
    dirtyCount_ = 0;
    unreadable_ = 0;
    failing_ = false;
    memoryOnly_ = false;
    readOnly_ = false;
    problem_.clear();
    typeWarned_.clear();
    dir_.clear();
}

// Connects the in-memory values to the files in dir_. Values already in
// memory win over stored ones: they are either the same or newer writes made
// while the files could not be reached.
bool EncryptedStore::Attach(std::string& why) {
    put_.reset();
    if (!PrefCipher::SodiumReady()) {
        why = "libsodium cannot start";
        return false;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string dbPath = (fs::path(dir_) / DATABASE_FILE).string();
    const std::string keyPath = (fs::path(dir_) / KEY_FILE).string();

    auto key = InstallationKey::Read(keyPath);
    if (key.status == InstallationKey::Status::Unavailable) {
        // The key may be readable again next time: the database is not even
        // opened, so nothing can reset it.
        why = keyPath + " cannot be read now: " + key.problem;
        memoryOnly_ = true;
        return false;
    }
    if (!file_->Open(dbPath, SCHEMA)) {
        why = dbPath + ": " + file_->LastError();
        // Keep the player's progress readable while the folder refuses writes.
        bool read = false;
        if (key.status == InstallationKey::Status::Loaded && file_->OpenReadOnly(dbPath)) {
            cipher_ = std::make_unique<PrefCipher>(key.key);
            bool keyFitsNothing = false;
            read = LoadRows(keyFitsNothing);
            file_->Close();
        }
        cipher_.reset();
        // A later save would replace stored progress that this session never
        // saw.
        if (!read && key.status == InstallationKey::Status::Loaded &&
            RegularFile::LookAt(dbPath).size > 0)
            memoryOnly_ = true;
        return false;
    }

    if (key.status != InstallationKey::Status::Loaded) {
        std::string keyProblem = key.status == InstallationKey::Status::Missing
                                     ? "the key file is missing"
                                     : "the key file is not a key (" + key.problem + ")";
        SqliteStatement count(file_->Handle(), "SELECT count(*) FROM sealed");
        if (!count.Step()) {
            why = dbPath + ": " + file_->LastError();
            file_->Close();
            return false;
        }
        if (count.ColumnInt(0) > 0 && !file_->ResetKeepingCopy(SCHEMA, "holds values but " + keyProblem)) {
            why = "cannot keep a copy of " + dbPath;
            return false;
        }
        return StartWithNewKey(keyPath, key.status == InstallationKey::Status::Damaged, why);
    }

    cipher_ = std::make_unique<PrefCipher>(key.key);
    bool keyFitsNothing = false;
    if (!LoadRows(keyFitsNothing)) {
        why = dbPath + ": " + file_->LastError();
        file_->Close();
        cipher_.reset();
        return false;
    }
    if (keyFitsNothing) {
        // Not one value opens: this is not the key the values were sealed with.
        cipher_.reset();
        if (!file_->ResetKeepingCopy(SCHEMA, "holds no value the key file opens")) {
            why = "cannot keep a copy of " + dbPath;
            return false;
        }
        unreadable_ = 0;
        return StartWithNewKey(keyPath, true, why);
    }
    return true;
}

bool EncryptedStore::StartWithNewKey(const std::string& keyPath, bool moveOldKeyAside, std::string& why) {
    if (moveOldKeyAside && DamagedCopy::MoveAside(keyPath).empty()) {
        why = "cannot move " + keyPath + " aside";
        file_->Close();
        return false;
    }
    auto newKey = PrefCipher::NewKey();
    if (!InstallationKey::Write(keyPath, newKey, why)) {
        file_->Close();
        return false;
    }
    cipher_ = std::make_unique<PrefCipher>(newKey);
    // Everything in memory must be written under the new key.
    for (auto& [name, slot] : values_) {
        if (!slot.dirty) ++dirtyCount_;
        slot.dirty = true;
    }
    return true;
}

bool EncryptedStore::LoadRows(bool& keyFitsNothing) {
    int total = 0;
    int bad = 0;
    int oversized = 0;
    // A field over the file's length limit stops the statement (SQLITE_TOOBIG)
    // before any of it is read; the walk then starts again past that row.
    for (std::int64_t offset = 0;;) {
        SqliteStatement rows(file_->Handle(), "SELECT id, box FROM sealed ORDER BY id LIMIT -1 OFFSET ?1");
        rows.BindInt(1, offset);
        while (rows.Step()) {
            ++offset;
            auto id = rows.ColumnBlob(0);
            auto box = rows.ColumnBlob(1);
            if (box.size() > MAX_STORED_VALUE_BYTES) {
                ++oversized;
                continue;
            }
            ++total;
            std::optional<PrefEntry> entry;
            if (auto plaintext = cipher_->Open(id, box)) entry = PrefCodec::Decode(*plaintext);
            // The name inside must hash to the row's id; anything else was not
            // written by this store.
            if (!entry || !std::ranges::equal(cipher_->HashName(entry->name), id)) {
                ++bad;
                continue;
            }
            values_.try_emplace(entry->name, Slot{std::move(entry->value), false});
        }
        if (!rows.Failed()) break;
        if ((rows.ResultCode() & 0xFF) != SQLITE_TOOBIG) return false;
        ++oversized;
        ++offset;
    }
    unreadable_ = bad + oversized;
    // Only values that were tried count toward "this is another key".
    keyFitsNothing = total > 0 && bad == total;
    if (oversized > 0)
        Log::Warn("{}: {} stored value(s) larger than {} bytes, more than the game ever writes, were skipped unread "
                  "and read as absent",
                  file_->Path(), oversized, MAX_STORED_VALUE_BYTES);
    if (bad > 0 && !keyFitsNothing)
        Log::Warn("{}: {} stored value(s) could not be opened (damaged or tampered) and read as absent",
                  file_->Path(), bad);
    return true;
}

template <typename T>
T EncryptedStore::Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second.value)) return *value;
    if (typeWarned_.insert(key).second)
        Log::Warn("Saved value {} is a {}, read as a {}: using the default", key,
                  PrefTypeName(TypeOf(it->second.value)), PrefTypeName(TypeOf(PrefValue(std::in_place_type<T>))));
    return defaultValue;
}

bool EncryptedStore::HasKey(const std::string& key) const { return values_.contains(key); }

std::int32_t EncryptedStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return Get(key, defaultValue);
}
std::int64_t EncryptedStore::GetLong(const std::string& key, std::int64_t defaultValue) const {
    return Get(key, defaultValue);
}
float EncryptedStore::GetFloat(const std::string& key, float defaultValue) const { return Get(key, defaultValue); }
bool EncryptedStore::GetBool(const std::string& key, bool defaultValue) const { return Get(key, defaultValue); }
std::string EncryptedStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}
std::vector<std::string> EncryptedStore::GetStringArray(const std::string& key,
                                                        const std::vector<std::string>& defaultValue) const {
    return Get(key, defaultValue);
}

const PrefValue* EncryptedStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

void EncryptedStore::Set(const std::string& key, PrefValue value) {
    auto it = values_.find(key);
    // Rewriting the same value is common (properties set every frame) and
    // must not cost a disk write.
    if (it != values_.end() && it->second.value == value) return;
    // A value that would be skipped when read back is not written at all.
    const std::size_t sealedBytes = PrefCodec::EncodedSize(key, value) + PrefCipher::NONCE_BYTES + PrefCipher::TAG_BYTES;
    if (sealedBytes > MAX_STORED_VALUE_BYTES) {
        Log::Warn("Saved value {:.40} would take {} bytes, more than the store keeps ({}); not stored", key, sealedBytes,
                  MAX_STORED_VALUE_BYTES);
        return;
    }
    if (it == values_.end()) {
        values_.emplace(key, Slot{std::move(value), true});
        ++dirtyCount_;
        return;
    }
    it->second.value = std::move(value);
    if (!it->second.dirty) ++dirtyCount_;
    it->second.dirty = true;
    typeWarned_.erase(key);
}

void EncryptedStore::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void EncryptedStore::SetLong(const std::string& key, std::int64_t value) { Set(key, value); }
void EncryptedStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void EncryptedStore::SetBool(const std::string& key, bool value) { Set(key, value); }
void EncryptedStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void EncryptedStore::SetStringArray(const std::string& key, const std::vector<std::string>& value) {
    Set(key, value);
}

std::int32_t EncryptedStore::IncrementInt(const std::string& key) {
    std::int32_t current = 0;
    if (const PrefValue* stored = Find(key)) {
        const auto* value = std::get_if<std::int32_t>(stored);
        if (!value) {
            Log::Warn("Cannot add one to saved value {}: it is a {}", key, PrefTypeName(TypeOf(*stored)));
            return 0;
        }
        current = *value;
    }
    std::int32_t next = SaturatingIncrement(current);
    SetInt(key, next);
    return next;
}

bool EncryptedStore::Save() {
    if (dirtyCount_ == 0) return true;
    if (dir_.empty()) {
        for (auto& [name, slot] : values_) slot.dirty = false;
        dirtyCount_ = 0;
        return true;
    }
    if (readOnly_ || memoryOnly_) return false;
    std::string why;
    if (!file_->IsWritable() && !Attach(why)) return SaveFailed(why);
    int code = 0;
    bool ok = WritePending(why, code);
    if (!ok && SqliteFile::IsDamage(code)) {
        // The file went bad under the open store (or was bad where the open
        // checks do not look). Memory holds every value, so a fresh file
        // loses nothing.
        if (!file_->ResetKeepingCopy(SCHEMA, "was found damaged by a save (" + why + ")")) return SaveFailed(why);
        for (auto& [name, slot] : values_) {
            if (!slot.dirty) ++dirtyCount_;
            slot.dirty = true;
        }
        ok = WritePending(why, code);
    }
    if (!ok) return SaveFailed(why);
    for (auto& [name, slot] : values_) slot.dirty = false;
    dirtyCount_ = 0;
    if (failing_) Log::Info("Encrypted store in {} saved again", dir_);
    failing_ = false;
    return true;
}

// One transaction with every dirty value; false (rolled back, with SQLite's
// reason and result code) when it could not be committed.
bool EncryptedStore::WritePending(std::string& why, int& code) {
    if (!file_->Exec("BEGIN IMMEDIATE")) {
        why = file_->LastError();
        code = file_->LastErrorCode();
        return false;
    }
    // Prepared once: a save comes at every flush point, and preparing the
    // statement each time is work the commit does not need.
    if (!put_) put_ = std::make_unique<SqliteStatement>(file_->Handle(), "INSERT OR REPLACE INTO sealed (id, box) VALUES (?1, ?2)");
    bool ok = put_->Ok();
    for (auto& [name, slot] : values_) {
        if (!ok) break;
        if (!slot.dirty) continue;
        auto id = cipher_->HashName(name);
        put_->BindBlob(1, id);
        put_->BindBlob(2, cipher_->Seal(id, PrefCodec::Encode(name, slot.value)));
        ok = put_->Run();
        put_->Reset();
    }
    if (ok) ok = file_->Exec("COMMIT");
    if (!ok) {
        // Taken before the rollback, which would replace them.
        why = file_->LastError();
        code = file_->LastErrorCode();
        put_.reset();
        file_->Exec("ROLLBACK");
    }
    return ok;
}

bool EncryptedStore::SaveFailed(const std::string& why) {
    // A full disk fails every retry; one line for the whole run of failures.
    if (!failing_)
        Log::Warn("Cannot save the encrypted store in {} ({}); {} change(s) kept in memory for a later save", dir_,
                  why, dirtyCount_);
    failing_ = true;
    return false;
}

std::vector<PrefEntry> EncryptedStore::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [name, slot] : values_) entries.push_back({name, slot.value});
    return entries;
}

}  // namespace kav
