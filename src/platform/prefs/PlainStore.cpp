/*
 * Keeps small typed values in a sorted map and mirrors them to one SQLite table. Open, and a Save
 * that finds no writable file, go through Attach, whose LoadRows fills the map; getters then read
 * the map alone. Setters and deletes change the map at once and record the difference in dirty
 * slots, deleted_ and deleteAll_, which WritePending turns into one transaction. Save clears that
 * record only after a commit. memoryOnly_ and readOnly_ keep Save away from the file, and Close
 * resets this state.
 */
#include "platform/prefs/PlainStore.h"

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/base/SqliteFile.h"
#include "platform/base/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kav {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps an integer, a float or a text as it was
// bound. LoadRows relies on this when it compares the storage kind with the type tag.
const std::string SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (name TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Room for a whole row of the longest name and value; anything longer is
// refused by SQLite before it is read.
constexpr std::size_t ROW_LENGTH_LIMIT = 2 * MAX_STORED_VALUE_BYTES + 1024;

// These are the types that LoadRows accepts and WritePending can bind; a new one has to be added
// in all three places.
bool IsPlainType(PrefType type) {
    return type == PrefType::Int || type == PrefType::Float || type == PrefType::String;
}

}  // namespace

PlainStore::PlainStore() : file_(std::make_unique<SqliteFile>()) {
    file_->SetLengthLimit(static_cast<int>(ROW_LENGTH_LIMIT));
}

// Defined here because the header only declares SqliteFile, and unique_ptr needs the full type to
// delete it.
PlainStore::~PlainStore() = default;

bool PlainStore::Open(const std::string& dir) {
    Close();
    dir_ = dir;
    std::string why;
    if (Attach(why)) return true;
    if (memoryOnly_)
        Log::Warn("Plain store in {} cannot be used ({}); its file is left as it is and this session's changes stay "
                  "in memory, unsaved",
                  dir_, why);
    else
        Log::Warn("Plain store in {} cannot be used ({}); {} readable value(s) kept, changes stay in memory until a "
                  "save succeeds",
                  dir_, why, values_.size());
    return false;
}

bool PlainStore::OpenReadOnly(const std::string& dir) {
    Close();
    dir_ = dir;
    readOnly_ = true;
    const std::string dbPath = (fs::path(dir_) / DATABASE_FILE).string();
    // No file is a valid empty store, so there is nothing to copy or report.
    if (RegularFile::LookAt(dbPath).kind == RegularFile::Kind::Missing) return true;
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
    // The reason is taken from file_ before it is closed. The values are in the map by then, so
    // the copy is no longer needed.
    const bool loaded = LoadRows();
    if (!loaded) problem_ = dbPath + " cannot be read: " + file_->LastError();
    file_->Close();
    return loaded;
}

void PlainStore::Close() {
    file_->Close();
    values_.clear();
    deleted_.clear();
    deleteAll_ = false;
    dirtyCount_ = 0;
    failing_ = false;
    memoryOnly_ = false;
    readOnly_ = false;
    problem_.clear();
    typeWarned_.clear();
    dir_.clear();
}

// Runs with an empty map from Open, but from Save the map may hold unsaved changes, which LoadRows
// leaves in place. On failure `why` is filled for the caller's log line.
bool PlainStore::Attach(std::string& why) {
    std::error_code ec;
    // The error is not checked here: if the folder is missing, opening the database below fails
    // and supplies the reason.
    fs::create_directories(dir_, ec);
    const std::string dbPath = (fs::path(dir_) / DATABASE_FILE).string();
    if (!file_->Open(dbPath, SCHEMA)) {
        why = dbPath + ": " + file_->LastError();
        bool read = false;
        // A file that cannot be opened for writing may still be readable, as in a read-only
        // folder, so its values are loaded for this session.
        if (file_->OpenReadOnly(dbPath)) {
            read = LoadRows();
            file_->Close();
        }
        // A later save would replace stored values this session never saw.
        if (!read && RegularFile::LookAt(dbPath).size > 0) memoryOnly_ = true;
        return false;
    }
    if (!LoadRows()) {
        why = dbPath + ": " + file_->LastError();
        file_->Close();
        return false;
    }
    return true;
}

// Stored rows fill in what memory does not hold; changes made while the file
// could not be reached win, deletes included.
bool PlainStore::LoadRows() {
    // The pending wipe will remove the stored rows, so loading them would bring deleted values
    // back.
    if (deleteAll_) return true;
    int skipped = 0;
    int oversized = 0;
    // A field over the file's length limit stops the statement (SQLITE_TOOBIG)
    // before any of it is read; the walk then starts again past that row.
    for (std::int64_t offset = 0;;) {
        // The fixed order by name makes an offset mean the same row after a restart. LIMIT -1
        // means no limit; SQLite accepts OFFSET only after a LIMIT.
        SqliteStatement rows(file_->Handle(), "SELECT name, type, value FROM prefs ORDER BY name LIMIT -1 OFFSET ?1");
        rows.BindInt(1, offset);
        while (rows.Step()) {
            ++offset;
            // Text is fetched only from a text column, since asking SQLite for the text of a
            // number converts it. The view points into the current row, so the value is copied
            // before the next Step.
            const std::string_view text = rows.ColumnKind(2) == SQLITE_TEXT ? rows.ColumnText(2) : std::string_view();
            // Rows between this limit and the larger one set on the file do get read, and are
            // dropped here.
            if (rows.ColumnText(0).size() > MAX_STORED_VALUE_BYTES || text.size() > MAX_STORED_VALUE_BYTES) {
                ++oversized;
                continue;
            }
            std::string name(rows.ColumnText(0));
            if (deleted_.contains(name) || values_.contains(name)) continue;
            auto type = PrefTypeFromTag(static_cast<std::uint8_t>(rows.ColumnInt(1)));
            int kind = rows.ColumnKind(2);
            PrefValue value;
            // The tag and the storage kind must agree. A float is also accepted from an integer
            // column, so a stored 2 reads as 2.0.
            if (type == PrefType::Int && kind == SQLITE_INTEGER) {
                value = static_cast<std::int32_t>(rows.ColumnInt(2));
            } else if (type == PrefType::Float && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
                value = static_cast<float>(rows.ColumnDouble(2));
            } else if (type == PrefType::String && kind == SQLITE_TEXT) {
                value = std::string(text);
            } else {
                ++skipped;
                continue;
            }
            // Loaded values start clean and are not counted in dirtyCount_, so a save does not
            // write them back.
            values_.emplace(std::move(name), Slot{std::move(value), false});
        }
        if (!rows.Failed()) break;
        // The mask reduces an extended result code to its primary one. Another error ends the
        // load, but an oversized row is stepped over: with row 2 too large, rows 0 and 1 leave the
        // offset at 2, and the next statement starts at 3.
        if ((rows.ResultCode() & 0xFF) != SQLITE_TOOBIG) return false;
        ++oversized;
        ++offset;
    }
    if (oversized > 0)
        Log::Warn("{}: {} stored value(s) larger than {} bytes, more than the game ever writes, were skipped unread "
                  "and read as absent",
                  file_->Path(), oversized, MAX_STORED_VALUE_BYTES);
    if (skipped > 0) Log::Warn("{}: {} stored value(s) have no usable type and read as absent", file_->Path(), skipped);
    return true;
}

template <typename T>
T PlainStore::Get(const std::string& key, const T& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second.value)) return *value;
    // insert() reports true only for a new name, which limits the log to one line per key until
    // Set changes the value. The empty PrefValue of type T serves just to name the requested type.
    if (typeWarned_.insert(key).second)
        Log::Warn("Plain saved value {} is a {}, read as a {}: using the default", key,
                  PrefTypeName(TypeOf(it->second.value)), PrefTypeName(TypeOf(PrefValue(std::in_place_type<T>))));
    return defaultValue;
}

bool PlainStore::HasKey(const std::string& key) const { return values_.contains(key); }

std::int32_t PlainStore::GetInt(const std::string& key, std::int32_t defaultValue) const {
    return Get(key, defaultValue);
}
float PlainStore::GetFloat(const std::string& key, float defaultValue) const { return Get(key, defaultValue); }
std::string PlainStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

const PrefValue* PlainStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second.value;
}

void PlainStore::Set(const std::string& key, PrefValue value) {
    if (!IsPlainType(TypeOf(value))) {
        Log::Warn("The plain store holds no {} values; {} not stored", PrefTypeName(TypeOf(value)), key);
        return;
    }
    const auto* text = std::get_if<std::string>(&value);
    if (key.size() > MAX_STORED_VALUE_BYTES || (text && text->size() > MAX_STORED_VALUE_BYTES)) {
        // The name is cut to 40 characters because it may itself be what is too long.
        Log::Warn("Plain saved value {:.40} would take {} bytes, more than the store keeps ({}); not stored", key,
                  std::max(key.size(), text ? text->size() : 0), MAX_STORED_VALUE_BYTES);
        return;
    }
    // A name is in values_ or in deleted_, not in both. If it stayed here, the next LoadRows would
    // skip it, and the save would delete a row only to insert it again.
    deleted_.erase(key);
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, Slot{std::move(value), true});
        ++dirtyCount_;
        return;
    }
    // Values of different types compare unequal, so replacing the int 1 with the float 1.0 still
    // counts as a change.
    if (it->second.value == value) return;
    it->second.value = std::move(value);
    // dirtyCount_ is the number of dirty slots, so two changes to one key before a save count
    // once.
    if (!it->second.dirty) ++dirtyCount_;
    it->second.dirty = true;
    // A new value may have another type, so a mismatch on it is worth logging again.
    typeWarned_.erase(key);
}

void PlainStore::SetInt(const std::string& key, std::int32_t value) { Set(key, value); }
void PlainStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlainStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

// An unsaved value takes its share of dirtyCount_ with it. After DeleteAll no name is recorded,
// since the wipe covers whatever the file holds.
void PlainStore::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second.dirty) --dirtyCount_;
        values_.erase(it);
    }
    // Recorded even when the key is not in memory: the file may hold it.
    if (!deleteAll_) deleted_.insert(key);
}

// The wipe replaces earlier single deletes. Values set afterwards become dirty slots and are
// written after it in the same transaction.
void PlainStore::DeleteAll() {
    values_.clear();
    deleted_.clear();
    dirtyCount_ = 0;
    deleteAll_ = true;
}

bool PlainStore::Save() {
    if (!IsDirty()) return true;
    // Without a folder there is nowhere to write, so the changes simply count as saved.
    if (dir_.empty()) {
        for (auto& [name, slot] : values_) slot.dirty = false;
        dirtyCount_ = 0;
        deleted_.clear();
        deleteAll_ = false;
        return true;
    }
    if (readOnly_ || memoryOnly_) return false;
    std::string why;
    // Retries a store that could not be opened for writing before. A successful Attach also brings
    // in stored values the map lacks, without undoing pending changes.
    if (!file_->IsWritable() && !Attach(why)) return SaveFailed(why);
    int code = 0;
    bool ok = WritePending(why, code);
    if (!ok && SqliteFile::IsDamage(code)) {
        // Memory holds every value (deletes are already applied to it), so a
        // fresh file written from memory loses nothing.
        if (!file_->ResetKeepingCopy(SCHEMA, "was found damaged by a save (" + why + ")")) return SaveFailed(why);
        // The fresh file is empty, so clean values must be written too. With 5 values of which 2
        // are dirty, the loop adds 3 and the count becomes 5.
        for (auto& [name, slot] : values_) {
            if (!slot.dirty) ++dirtyCount_;
            slot.dirty = true;
        }
        deleted_.clear();
        deleteAll_ = false;
        ok = WritePending(why, code);
    }
    if (!ok) return SaveFailed(why);
    // Reached only after a commit; clearing the marks earlier would lose the changes if the write
    // failed.
    for (auto& [name, slot] : values_) slot.dirty = false;
    dirtyCount_ = 0;
    deleted_.clear();
    deleteAll_ = false;
    if (failing_) Log::Info("Plain store in {} saved again", dir_);
    failing_ = false;
    return true;
}

// One transaction with every pending change; false (rolled back, with
// SQLite's reason and result code) when it could not be committed.
bool PlainStore::WritePending(std::string& why, int& code) {
    // IMMEDIATE takes the write lock at the start, so a competing writer makes this fail before
    // anything is changed.
    bool ok = file_->Exec("BEGIN IMMEDIATE");
    // The order matters: the wipe and the deletes come before the inserts, or a value set after
    // DeleteAll would be removed again.
    if (ok && deleteAll_) ok = file_->Exec("DELETE FROM prefs");
    if (ok) {
        SqliteStatement remove(file_->Handle(), "DELETE FROM prefs WHERE name = ?1");
        ok = remove.Ok();
        for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) {
            remove.BindText(1, *it);
            ok = remove.Run();
            // SQLite refuses new bindings on a statement that has run until it is reset.
            remove.Reset();
        }
    }
    if (ok) {
        SqliteStatement put(file_->Handle(), "INSERT OR REPLACE INTO prefs (name, type, value) VALUES (?1, ?2, ?3)");
        ok = put.Ok();
        for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
            const auto& [name, slot] = *it;
            if (!slot.dirty) continue;
            put.BindText(1, name);
            put.BindInt(2, static_cast<std::int64_t>(TypeOf(slot.value)));
            // Set and LoadRows admit just these three types, so exactly one of the three tests
            // binds the value.
            if (const auto* i = std::get_if<std::int32_t>(&slot.value)) put.BindInt(3, *i);
            if (const auto* f = std::get_if<float>(&slot.value)) put.BindDouble(3, *f);
            if (const auto* t = std::get_if<std::string>(&slot.value)) put.BindText(3, *t);
            ok = put.Run();
            put.Reset();
        }
    }
    // A commit can fail too, for example on a full disk, and then takes the same rollback path as
    // a failed write.
    if (ok) ok = file_->Exec("COMMIT");
    if (!ok) {
        // Taken before the rollback, which would replace them.
        why = file_->LastError();
        code = file_->LastErrorCode();
        file_->Exec("ROLLBACK");
    }
    return ok;
}

// Returns false so that Save can return its result directly. failing_ silences repeats until a
// save succeeds or the store is closed.
bool PlainStore::SaveFailed(const std::string& why) {
    if (!failing_)
        Log::Warn("Cannot save the plain store in {} ({}); the changes are kept in memory for a later save", dir_, why);
    failing_ = true;
    return false;
}

// The map's own order gives the sorting. The entries are copies and include changes not yet saved.
std::vector<PrefEntry> PlainStore::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [name, slot] : values_) entries.push_back({name, slot.value});
    return entries;
}

}  // namespace kav
