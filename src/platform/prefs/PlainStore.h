#pragma once
// The plain preference store: the platform's own preferences, values in the
// clear (interface switches, picture size, the Apple user id, the Instagram
// flag, the finished-match count, and the cloud facade's values).
//
// On disk: "plain.db" (SQLite) in the save folder. Values are 32-bit ints,
// 32-bit floats and strings. As with the encrypted store, everything lives in
// memory from Open on, writes and deletes are visible at once, Save() commits
// them in one transaction, a store that was never opened works from memory
// only, a file that cannot be used as it is (SqliteFile) is copied aside
// ("plain.db.damaged-<unix time>") before a fresh one is started (damage
// first found by a save too, with every value in memory written to the fresh
// file), a value or name larger than MAX_STORED_VALUE_BYTES is refused when
// set and skipped unread when found, and a folder that cannot be written
// keeps changes pending (Save() returns false and a later Save() tries
// again). A file that is there but could not be read at all keeps the session
// in memory: Save() then writes nothing, since it would replace values it
// never read.
//
// Getters return the caller's default when the key is absent or holds another
// type (logged once per key). Main thread only.

#include "platform/prefs/PrefEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kav {

class SqliteFile;

class PlainStore {
public:
    static constexpr const char* DATABASE_FILE = "plain.db";

    PlainStore();
    ~PlainStore();  ///< drops unsaved changes: call Save() first
    PlainStore(const PlainStore&) = delete;
    PlainStore& operator=(const PlainStore&) = delete;

    /// Forgets everything in memory and loads the store kept in `dir` (made
    /// when missing). false (logged) when it cannot be written; it then runs
    /// from memory and Save() keeps trying.
    bool Open(const std::string& dir);
    /// Forgets everything in memory and loads the values in `dir` without
    /// changing anything there (see EncryptedStore::OpenReadOnly). true when
    /// they were read or there is no store; false with the reason in
    /// Problem() (not logged).
    bool OpenReadOnly(const std::string& dir);
    const std::string& Problem() const { return problem_; }
    /// Forgets everything (without saving) and returns to memory only.
    void Close();

    bool HasKey(const std::string& key) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    /// The stored value; nullptr when absent. Valid until the next change.
    const PrefValue* Find(const std::string& key) const;

    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    /// Only Int, Float and String values; anything else, and a name or string
    /// longer than MAX_STORED_VALUE_BYTES, is logged and skipped.
    void Set(const std::string& key, PrefValue value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    /// Commits every pending change in one transaction. true when nothing is
    /// pending afterwards; false (logged on the first of a run of failures)
    /// when the changes stay pending.
    bool Save();
    bool IsDirty() const { return dirtyCount_ > 0 || !deleted_.empty() || deleteAll_; }

    /// Every value, sorted by name.
    std::vector<PrefEntry> Entries() const;
    const std::string& Folder() const { return dir_; }

private:
    struct Slot {
        PrefValue value;
        bool dirty = false;
    };
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;
    bool Attach(std::string& why);
    bool LoadRows();
    bool WritePending(std::string& why, int& code);
    bool SaveFailed(const std::string& why);

    std::string dir_;
    std::unique_ptr<SqliteFile> file_;
    std::map<std::string, Slot, std::less<>> values_;
    std::set<std::string, std::less<>> deleted_;  ///< deletes not yet saved
    bool deleteAll_ = false;                      ///< a DeleteAll not yet saved
    int dirtyCount_ = 0;
    bool failing_ = false;
    /// The stored values could not be read: nothing is written this session.
    bool memoryOnly_ = false;
    bool readOnly_ = false;
    std::string problem_;
    mutable std::set<std::string, std::less<>> typeWarned_;
};

}  // namespace kav
