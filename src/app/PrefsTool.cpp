/*
 * Lists, looks up and changes single saved values from the command line. RunPrefsTool picks the
 * command by its first word and word count. List and Get open both stores read-only through
 * Stores, while Set opens just the one store the key belongs to, for writing. The key table behind
 * FindKeyInfo steers it all: it names a key's store, its type and its default, and a key it lacks
 * can be looked up but not set.
 */
#include "app/PrefsTool.h"

#include "core/SavedStateKeys.h"
#include "platform/base/StopSignal.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"


namespace kav {

namespace {


constexpr int TOOL_OK = 0;
constexpr int TOOL_FAILED = 1;
constexpr int TOOL_REFUSED = 2;

constexpr const char* USAGE =
    "usage: prefs list | prefs get KEY | prefs set KEY TYPE VALUE\n"
    "TYPE: int, long, float, bool, string, strings (a JSON array of strings)\n";

// Looking changes nothing in the folder, whatever it finds there: no store is
// created where there is none, a damaged one is reported, not repaired.
struct Stores {
    EncryptedStore encrypted;
    PlainStore plain;
    // The two flags stay true unless the read-only open reports failure; List and Get turn them
    // into the exit status.
    bool encryptedRead = true;
    bool plainRead = true;

    // A failure in the first store does not stop the second from being opened, so whatever can be
    // read is still shown.
    void OpenReadOnly(const std::string& dir, std::ostream& err) {
        encryptedRead = encrypted.OpenReadOnly(dir);
        if (!encryptedRead) err << "encrypted store: " << encrypted.Problem() << '\n';
        plainRead = plain.OpenReadOnly(dir);
        if (!plainRead) err << "plain store: " << plain.Problem() << '\n';
    }
};

// Cloud keys are held in the plain store too, and just the printed name tells them apart. A key
// unknown to the table is shown under the plain store's name.
std::string_view PlainStoreName(const std::string& key) {
    const KeyInfo* keyInfo = FindKeyInfo(key);
    return SavedStateKeys::StoreName(keyInfo && keyInfo->store == KeyInfo::Store::Cloud ? KeyInfo::Store::Cloud
                                                                                  : KeyInfo::Store::Plain);
}

void PrintValue(std::ostream& out, std::string_view store, const std::string& key, const PrefValue& value) {
    out << store << ' ' << key << ' ' << PrefTypeName(TypeOf(value)) << ' ' << FormatPrefValue(value) << '\n';
}

// Prints what it could read even when a store failed, and then returns 1. Single encrypted values
// that could not be opened are counted on `err` but do not change the status.
int List(const std::string& dir, std::ostream& out, std::ostream& err) {
    Stores stores;
    stores.OpenReadOnly(dir, err);
    for (const auto& entry : stores.encrypted.Entries())
        PrintValue(out, SavedStateKeys::StoreName(KeyInfo::Store::Encrypted), entry.name, entry.value);
    for (const auto& entry : stores.plain.Entries()) PrintValue(out, PlainStoreName(entry.name), entry.name, entry.value);
    if (int unreadable = stores.encrypted.UnreadableCount(); unreadable > 0)
        err << unreadable << " encrypted value(s) could not be opened and are not listed\n";
    return stores.encryptedRead && stores.plainRead ? TOOL_OK : TOOL_FAILED;
}

int Get(const std::string& dir, const std::string& key, std::ostream& out, std::ostream& err) {
    const KeyInfo* keyInfo = FindKeyInfo(key);
    Stores stores;
    stores.OpenReadOnly(dir, err);
    // A key the table does not know may still be stored (an older version's);
    // then both stores are searched.
    const PrefValue* found = nullptr;
    std::string_view where;
    // A known key is looked for in its own store alone. An unknown one is tried in the encrypted
    // store first, and the plain store is searched if that finds nothing, so an encrypted value
    // wins when both hold the name.
    if (!keyInfo || keyInfo->store == KeyInfo::Store::Encrypted) {
        found = stores.encrypted.Find(key);
        where = SavedStateKeys::StoreName(KeyInfo::Store::Encrypted);
    }
    if (!found && (!keyInfo || keyInfo->store != KeyInfo::Store::Encrypted)) {
        found = stores.plain.Find(key);
        where = PlainStoreName(key);
    }
    if (found) {
        PrintValue(out, where, key, *found);
        // The value is still printed and the status is still 0; the note explains why the game
        // behaves as if the key were absent.
        if (keyInfo && TypeOf(*found) != keyInfo->type)
            err << "note: the game reads " << key << " as " << PrefTypeName(keyInfo->type) << ", so it sees the default\n";
        return TOOL_OK;
    }
    // An unreadable store may hold the key: "absent" would not be true.
    const bool searchedAll = keyInfo ? (keyInfo->store == KeyInfo::Store::Encrypted ? stores.encryptedRead
                                                                                    : stores.plainRead)
                                     : stores.encryptedRead && stores.plainRead;
    // Silent here because Stores::OpenReadOnly has already written the problem to `err`.
    if (!searchedAll) return TOOL_FAILED;
    if (!keyInfo) {
        err << key << " is not a key the game keeps, and neither store holds it\n";
        return TOOL_REFUSED;
    }
    out << SavedStateKeys::StoreName(keyInfo->store) << ' ' << key << ' ' << PrefTypeName(keyInfo->type) << ' ';
    if (keyInfo->defaultValue)
        out << FormatPrefValue(*keyInfo->defaultValue) << " (absent: the default)\n";
    else
        out << "(absent: no default)\n";
    return TOOL_OK;
}

// Key, type and value are all checked before a store is opened, so a refused command leaves the
// folder untouched.
int Set(const std::string& dir, const std::string& key, const std::string& typeName, const std::string& text,
        std::ostream& out, std::ostream& err) {
    const KeyInfo* keyInfo = FindKeyInfo(key);
    if (!keyInfo) {
        err << key << " is not a key the game keeps; refused\n";
        return TOOL_REFUSED;
    }
    auto type = PrefTypeFromName(typeName);
    if (!type) {
        err << "unknown type " << typeName << "\n" << USAGE;
        return TOOL_REFUSED;
    }
    // A value of another type would be stored but not seen: the game would read the default
    // instead, as the note in Get says.
    if (*type != keyInfo->type) {
        err << key << " is stored as " << PrefTypeName(keyInfo->type) << ", not " << typeName << "; refused\n";
        return TOOL_REFUSED;
    }
    auto value = ParsePrefValue(*type, text);
    if (!value) {
        err << "\"" << text << "\" is not a valid " << typeName << "; refused\n";
        return TOOL_REFUSED;
    }
    bool saved = false;
    if (keyInfo->store == KeyInfo::Store::Encrypted) {
        EncryptedStore store;
        store.Open(dir);
        store.Set(key, *value);
        saved = store.Save();
    } else {
        PlainStore store;
        store.Open(dir);
        store.Set(key, *value);
        saved = store.Save();
    }
    if (!saved) {
        err << "cannot save " << key << " in " << dir << " (see the log)\n";
        return TOOL_FAILED;
    }
    // Echoed after the save has succeeded, so a line on `out` means the value was written.
    PrintValue(out, SavedStateKeys::StoreName(keyInfo->store), key, *value);
    return TOOL_OK;
}

}  // namespace

int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                 std::ostream& err) {
    // A save stopped by the file-size limit fails (and says so) instead of
    // killing the tool.
    StopSignal::IgnoreFileSizeLimit();
    // The word count must match exactly. A VALUE with spaces has to arrive as one argument; split
    // in two it makes five words and ends in the usage text.
    if (args.size() == 1 && args[0] == "list") return List(dataDir, out, err);
    if (args.size() == 2 && args[0] == "get") return Get(dataDir, args[1], out, err);
    if (args.size() == 4 && args[0] == "set") return Set(dataDir, args[1], args[2], args[3], out, err);
    err << USAGE;
    return TOOL_REFUSED;
}

}  // namespace kav
