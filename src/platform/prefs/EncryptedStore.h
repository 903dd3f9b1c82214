#pragma once
// The encrypted preference store: almost all saved state of the game.
//
// On disk, in the save folder: "prefs.db" (SQLite) and "prefs.key", the
// installation's random key (mode 0600, made on first open). A key name is
// stored only as its keyed hash and a value only sealed (see PrefCipher); the
// sealed plaintext carries the type, the name and the value (PrefCodec), so
// the store can be listed once opened.
//
// All values live in memory from Open on: reads never touch the disk and a
// write is visible to the next read at once. Save() writes what changed, in
// one transaction. A store that was never opened (unit tests that do not care)
// keeps its values in memory only, and Save() succeeds without writing.
//
// Failures never stop the game; each gives one log line:
// - a stored value that does not open (damaged, tampered, moved to another
//   key) reads as absent; so does one larger than MAX_STORED_VALUE_BYTES,
//   which is not even read;
// - a database file that cannot be used as it is (see SqliteFile: damaged,
//   not a database, an unsupported header, another program's tables, not a
//   regular file) is kept as "prefs.db.damaged-<unix time>" and a fresh store
//   is started; so is a database that holds values when the key file is
//   missing, is not a key (wrong size, not a regular file; it is moved aside
//   first) or does not fit it (a new key is made). Damage first found by a
//   save is handled the same way, and everything in memory is written to the
//   fresh store, so nothing of the session is lost;
// - a key file that is there but cannot be read now (permissions, a loop of
//   symbolic links, an I/O error) leaves both files as they are: the session
//   runs from memory and Save() writes nothing (it would replace progress it
//   never read), until the next Open;
// - a folder that cannot be written (read-only, full disk): the values that
//   can be read are, writes stay pending in memory, Save() returns false and a
//   later Save() tries again. When the database is there but nothing of it
//   could be read, the session runs from memory as for an unreadable key.
//
// Getters take the caller's default, returned when the key is absent and when
// it holds a value of another type (logged once per key). Setters replace any
// value of the key, whatever its type.
// Main thread only.

#include "platform/prefs/PrefEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kav {

class PrefCipher;
class SqliteFile;
class SqliteStatement;

class EncryptedStore {
public:
    static constexpr const char* DATABASE_FILE = "prefs.db";
    static constexpr const char* KEY_FILE = "prefs.key";

    EncryptedStore();
    ~EncryptedStore();  ///< drops unsaved writes: call Save() first
    EncryptedStore(const EncryptedStore&) = delete;
    EncryptedStore& operator=(const EncryptedStore&) = delete;

    /// Forgets everything in memory and loads the store kept in `dir` (made
    /// when missing). true when the store is on disk and writable; false
    /// (logged) when it is not, and then it runs from memory and Save() keeps
    /// trying.
    bool Open(const std::string& dir);
    /// Forgets everything in memory and loads the values of the store in
    /// `dir` without changing anything there, whatever it finds: the
    /// database is read through a private copy (SqliteFile::OpenCopy), the
    /// key file is not narrowed, damage is reported and not repaired, and
    /// Save() writes nothing. For tools that only look. true when the values
    /// were read (or there is no store); false when a store is there but
    /// could not be read, with the reason in Problem() (not logged).
    bool OpenReadOnly(const std::string& dir);
    /// Why the last OpenReadOnly could not read the store; empty when it could.
    const std::string& Problem() const { return problem_; }
    /// Forgets everything (without saving) and returns to memory only.
    void Close();

    bool HasKey(const std::string& key) const;
    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue) const;
    std::int64_t GetLong(const std::string& key, std::int64_t defaultValue) const;
    float GetFloat(const std::string& key, float defaultValue) const;
    bool GetBool(const std::string& key, bool defaultValue) const;
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    std::vector<std::string> GetStringArray(const std::string& key,
                                            const std::vector<std::string>& defaultValue) const;
    /// The stored value of any type; nullptr when absent. Valid until the next write.
    const PrefValue* Find(const std::string& key) const;

    void SetInt(const std::string& key, std::int32_t value);
    void SetLong(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value);
    void SetString(const std::string& key, const std::string& value);
    void SetStringArray(const std::string& key, const std::vector<std::string>& value);
    /// A value whose sealed form would be larger than MAX_STORED_VALUE_BYTES
    /// is refused (logged); the key keeps its old value.
    void Set(const std::string& key, PrefValue value);
    /// Adds one to an int (absent counts as 0; stops at the largest int) and
    /// returns the new value. A value of another type is left alone (logged)
    /// and 0 is returned.
    std::int32_t IncrementInt(const std::string& key);

    /// Commits every pending write in one transaction. true when nothing is
    /// pending afterwards; false (logged on the first failure of a run of
    /// failures) when the writes could not be committed: they stay pending.
    /// false without trying when the session runs from memory (see above) or
    /// the store was opened read-only.
    bool Save();
    bool IsDirty() const { return dirtyCount_ > 0; }

    /// Every readable value, sorted by name.
    std::vector<PrefEntry> Entries() const;
    /// Stored values that could not be opened at the last load.
    int UnreadableCount() const { return unreadable_; }
    /// The folder given to Open; empty before.
    const std::string& Folder() const { return dir_; }

private:
    struct Slot {
        PrefValue value;
        bool dirty = false;
    };
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;
    bool Attach(std::string& why);
    bool StartWithNewKey(const std::string& keyPath, bool moveOldKeyAside, std::string& why);
    bool LoadRows(bool& keyFitsNothing);
    bool WritePending(std::string& why, int& code);
    bool SaveFailed(const std::string& why);

    std::string dir_;
    std::unique_ptr<SqliteFile> file_;
    // The save's INSERT, prepared once for the open file (dropped whenever the
    // file is opened or closed, and after a failed save); declared after
    // file_ so that it is finalised first.
    std::unique_ptr<SqliteStatement> put_;
    std::unique_ptr<PrefCipher> cipher_;
    std::map<std::string, Slot, std::less<>> values_;
    int dirtyCount_ = 0;
    int unreadable_ = 0;
    bool failing_ = false;
    /// The stored state could not be read: nothing is written this session.
    bool memoryOnly_ = false;
    bool readOnly_ = false;
    std::string problem_;
    mutable std::set<std::string, std::less<>> typeWarned_;
};

}  // namespace kav
