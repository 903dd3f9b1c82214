// What the stores do when their files are damaged, lost or cannot be
// written: keep what they could not use, go on with defaults, never crash.

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"
#include "platform/prefs/Prefs.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <functional>

using namespace kav;
using namespace kav::test;

namespace {

void SaveProgress(const std::string& dir) {
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Gold", 1234);
    store.SetInt("Level", 9);
    ASSERT_TRUE(store.Save());
}

// The store in `dir` is fresh and works: defaults, and a save that lasts.
void ExpectFreshWorkingStore(const std::string& dir, EncryptedStore& store) {
    EXPECT_EQ(store.GetInt("Gold", 1000), 1000);
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    store.SetInt("Energy", 4);
    ASSERT_TRUE(store.Save());
    EncryptedStore reopened;
    ASSERT_TRUE(reopened.Open(dir));
    EXPECT_EQ(reopened.GetInt("Energy", 3), 4);
    EXPECT_EQ(reopened.UnreadableCount(), 0);
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& dbPath)> damage;
};

}  // namespace

TEST(StoreFailure, ADamagedDatabaseIsKeptAsideAndAFreshOneStarted) {
    const DamageCase cases[] = {
        {"truncated to half", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"truncated inside the header", [](const std::string& p) { fs::resize_file(p, 50); }},
        {"not a database", [](const std::string& p) { WriteBytes(p, std::string(3000, 'x') + "not sqlite"); }},
        // SQLite opens these and only fails at the first write, or at the
        // first read of the schema.
        {"a write version SQLite does not write (header byte 18)", [](const std::string& p) { SetByte(p, 18, 3); }},
        {"a schema format SQLite does not know (header byte 47)", [](const std::string& p) { SetByte(p, 47, 5); }},
        {"a schema format outside the file format (header byte 44)", [](const std::string& p) { SetByte(p, 44, 1); }},
        {"another program's database",
         [](const std::string& p) {
             fs::remove(p);
             RawExec(p, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1)");
         }},
        {"the store's table in another shape",
         [](const std::string& p) {
             fs::remove(p);
             RawExec(p, "CREATE TABLE sealed (id INTEGER, note TEXT); INSERT INTO sealed VALUES (1, 'x')");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SaveProgress(dir.Path());
        c.damage(dir.File("prefs.db"));
        std::string damagedBytes = ReadBytes(dir.File("prefs.db"));

        LogCapture log;
        EncryptedStore store;
        EXPECT_TRUE(store.Open(dir.Path()));
        auto copies = dir.FilesStartingWith("prefs.db.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), damagedBytes);
        EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
        ExpectFreshWorkingStore(dir.Path(), store);
    }
}

// Every single-byte change of the header leaves a store that works: it
// either still reads the saved values or was kept aside and started afresh.
// Never one that cannot be used (and so never saves again).
TEST(StoreFailure, NoHeaderByteLeavesAStoreThatCannotBeUsed) {
    TempDir original;
    SaveProgress(original.Path());
    const std::string header = ReadBytes(original.File("prefs.db")).substr(0, 100);
    int keptAside = 0;
    for (std::size_t offset = 0; offset < header.size(); ++offset) {
        for (unsigned char value : {static_cast<unsigned char>(0x00), static_cast<unsigned char>(0xFF),
                                    static_cast<unsigned char>(header[offset] ^ 0x01)}) {
            if (value == static_cast<unsigned char>(header[offset])) continue;
            SCOPED_TRACE(::testing::Message() << "byte " << offset << " = " << int(value));
            TempDir dir;
            fs::copy_file(original.File("prefs.db"), dir.File("prefs.db"));
            fs::copy_file(original.File("prefs.key"), dir.File("prefs.key"));
            SetByte(dir.File("prefs.db"), offset, value);
            LogCapture log;
            {
                EncryptedStore store;
                ASSERT_TRUE(store.Open(dir.Path())) << log.Text();
                const bool afresh = !dir.FilesStartingWith("prefs.db.damaged-").empty();
                keptAside += afresh;
                EXPECT_EQ(store.GetInt("Gold", 1000), afresh ? 1000 : 1234);
                store.SetInt("Energy", 8);
                ASSERT_TRUE(store.Save()) << log.Text();
            }
            EncryptedStore reopened;
            ASSERT_TRUE(reopened.Open(dir.Path())) << log.Text();
            EXPECT_EQ(reopened.GetInt("Energy", 3), 8);
        }
    }
    // The magic text alone is 16 bytes of damage.
    EXPECT_GT(keptAside, 16);
}

// Damage that comes after the open (another program writing into the file
// while the game runs) is found by the next save: the fresh file gets every
// value the session holds, the ones it read included, so nothing is lost.
TEST(StoreFailure, DamageFoundByASaveStartsAfreshWithEverythingInMemory) {
    TempDir dir;
    SaveProgress(dir.Path());
    LogCapture log;
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetInt("Gold", 1000), 1234);
    // The table's root moved to a page that does not exist, announced to
    // every connection by a new schema version.
    RawExec(dir.File("prefs.db"),
            "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET rootpage=77 WHERE name='sealed'; "
            "PRAGMA schema_version=99;");
    store.SetInt("Energy", 6);
    EXPECT_TRUE(store.Save()) << log.Text();
    EXPECT_EQ(dir.FilesStartingWith("prefs.db.damaged-").size(), 1u);
    EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
    store.Close();
    EncryptedStore reopened;
    ASSERT_TRUE(reopened.Open(dir.Path()));
    EXPECT_EQ(reopened.GetInt("Gold", 1000), 1234);
    EXPECT_EQ(reopened.GetInt("Level", 1), 9);
    EXPECT_EQ(reopened.GetInt("Energy", 3), 6);
}

// Opening a FIFO for reading would wait for a writer forever; nothing that is
// not a regular file is opened. Each case runs with an alarm, so a wait fails
// the test instead of hanging it.
TEST(StoreFailure, WhatIsNotARegularFileIsMovedAsideUnopened) {
    struct Case {
        const char* name;
        const char* file;
        bool progressKept;  // only a companion file was in the way
    };
    const Case cases[] = {
        {"a FIFO as the encrypted database", "prefs.db", false},
        {"a folder as the encrypted database", "prefs.db", false},
        {"a FIFO as the encrypted database's log", "prefs.db-wal", true},
        {"a FIFO as the encrypted database's index", "prefs.db-shm", true},
        {"a FIFO as the plain database", "plain.db", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SaveProgress(dir.Path());
        {
            PlainStore plain;
            ASSERT_TRUE(plain.Open(dir.Path()));
            plain.SetInt("PlaySound", 0);
            ASSERT_TRUE(plain.Save());
        }
        const std::string path = dir.File(c.file);
        const bool folder = std::string(c.name).find("folder") != std::string::npos;
        fs::remove(path);
        if (folder) {
            fs::create_directory(path);
            WriteBytes(path + "/inside", "kept");
        } else {
            MakeFifo(path);
        }
        int status = RunInChildWithin(20, [&] {
            LogCapture log;
            EXPECT_TRUE(Prefs::Open(dir.Path())) << log.Text();
            auto aside = dir.FilesStartingWith(std::string(c.file) + ".damaged-");
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(folder ? fs::is_directory(aside[0]) : fs::is_fifo(aside[0]));
            EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
            const bool encryptedKept = c.progressKept || std::string(c.file) == "plain.db";
            EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), encryptedKept ? 1234 : 1000);
            Prefs::Encrypted().SetInt("Energy", 2);
            Prefs::Plain().SetInt("PlayMusic", 0);
            Prefs::Close();
            EncryptedStore encrypted;
            ASSERT_TRUE(encrypted.Open(dir.Path()));
            EXPECT_EQ(encrypted.GetInt("Energy", 3), 2);
            PlainStore plain;
            ASSERT_TRUE(plain.Open(dir.Path()));
            EXPECT_EQ(plain.GetInt("PlayMusic", 1), 0);
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(StoreFailure, ADamagedPlainDatabaseIsKeptAsideToo) {
    TempDir dir;
    {
        PlainStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("PlaySound", 0);
        ASSERT_TRUE(store.Save());
    }
    fs::resize_file(dir.File("plain.db"), 100);
    PlainStore store;
    EXPECT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(dir.FilesStartingWith("plain.db.damaged-").size(), 1u);
    EXPECT_EQ(store.GetInt("PlaySound", 1), 1);
    store.SetInt("PlayMusic", 0);
    EXPECT_TRUE(store.Save());
}

TEST(StoreFailure, ALostOrForeignKeyKeepsTheDatabaseAsideAndStartsWithANewKey) {
    struct KeyCase {
        const char* name;
        std::function<void(const std::string& keyPath)> damage;
        bool oldKeyKept;  // the old key file still exists (moved aside)
    };
    const KeyCase cases[] = {
        {"missing", [](const std::string& p) { fs::remove(p); }, false},
        {"not a key", [](const std::string& p) { WriteBytes(p, "short"); }, true},
        {"another installation's key", [](const std::string& p) { WriteBytes(p, std::string(32, '\x5a')); }, true},
        {"a folder", [](const std::string& p) { fs::remove(p); fs::create_directory(p); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SaveProgress(dir.Path());
        std::string oldKey = ReadBytes(dir.File("prefs.key"));
        std::string databaseBytes = ReadBytes(dir.File("prefs.db"));
        c.damage(dir.File("prefs.key"));

        LogCapture log;
        EncryptedStore store;
        EXPECT_TRUE(store.Open(dir.Path()));
        auto copies = dir.FilesStartingWith("prefs.db.damaged-");
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadBytes(copies[0]), databaseBytes);
        EXPECT_EQ(dir.FilesStartingWith("prefs.key.damaged-").size(), c.oldKeyKept ? 1u : 0u);
        std::string newKey = ReadBytes(dir.File("prefs.key"));
        EXPECT_EQ(newKey.size(), 32u);
        EXPECT_NE(newKey, oldKey);
        EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
        ExpectFreshWorkingStore(dir.Path(), store);
    }
}

// A key that is only out of reach for now must not cost the player the
// progress it opens: both files stay exactly as they were, the session runs
// from memory, and the next start with the key back reads everything.
TEST(StoreFailure, AKeyThatCannotBeReadNowLeavesBothFilesAsTheyAre) {
    struct KeyCase {
        const char* name;
        std::function<void(const std::string& keyPath)> hide;
        std::function<void(const std::string& keyPath, const std::string& realKey)> restore;
    };
    const KeyCase cases[] = {
        {"a symbolic link loop",
         [](const std::string& p) { fs::rename(p, p + ".real"); fs::create_symlink("prefs.key", p); },
         [](const std::string& p, const std::string&) { fs::remove(p); fs::rename(p + ".real", p); }},
        {"a link to a disk that is not there",
         [](const std::string& p) { fs::rename(p, p + ".real"); fs::create_symlink("/nonexistent-disk/prefs.key", p); },
         [](const std::string& p, const std::string&) { fs::remove(p); fs::rename(p + ".real", p); }},
        {"no read permission",
         [](const std::string& p) { ASSERT_EQ(::chmod(p.c_str(), 0), 0); },
         [](const std::string& p, const std::string&) { ASSERT_EQ(::chmod(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Without root, so that the permission applies.
        int status = RunInChild([&] {
            ASSERT_TRUE(DropRoot());
            SaveProgress(dir.Path());
            const std::string keyPath = dir.File("prefs.key");
            const std::string realKey = ReadBytes(keyPath);
            c.hide(keyPath);
            const auto before = FolderSnapshot(dir.Path());
            {
                LogCapture log;
                EncryptedStore store;
                EXPECT_FALSE(store.Open(dir.Path()));
                ASSERT_EQ(log.Problems().size(), 1u) << log.Text();
                EXPECT_NE(log.Problems()[0].find("prefs.key cannot be read now"), std::string::npos) << log.Text();
                store.SetInt("Gold", 5);
                EXPECT_EQ(store.GetInt("Gold", 1000), 5);
                EXPECT_FALSE(store.Save());
            }
            EXPECT_EQ(FolderSnapshot(dir.Path()), before);
            c.restore(keyPath, realKey);
            EncryptedStore back;
            ASSERT_TRUE(back.Open(dir.Path()));
            EXPECT_EQ(back.GetInt("Gold", 1000), 1234);
            EXPECT_EQ(back.GetInt("Level", 1), 9);
            EXPECT_EQ(ReadBytes(keyPath), realKey);
        });
        EXPECT_EQ(status, 0);
    }
}

TEST(StoreFailure, AMissingKeyWithAnEmptyDatabaseJustMakesANewKey) {
    TempDir dir;
    {
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
    }
    fs::remove(dir.File("prefs.key"));
    LogCapture log;
    EncryptedStore store;
    EXPECT_TRUE(store.Open(dir.Path()));
    EXPECT_TRUE(dir.FilesStartingWith("prefs.db.damaged-").empty());
    EXPECT_TRUE(log.Problems().empty()) << log.Text();
}

// Run in a child without root, so the folder's permissions apply.
TEST(StoreFailure, AFolderThatCannotBeWrittenKeepsWritesInMemoryUntilItCan) {
    TempDir dir;
    int status = RunInChild([&] {
        ASSERT_TRUE(DropRoot());
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);
        {
            LogCapture log;
            EXPECT_FALSE(Prefs::Open(dir.Path()));
            Prefs::Encrypted().SetInt("Gold", 5);
            Prefs::Plain().SetInt("PlaySound", 0);
            EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), 5);
            EXPECT_FALSE(Prefs::SaveAll());
            EXPECT_FALSE(Prefs::SaveAll());
            EXPECT_EQ(Prefs::Encrypted().GetInt("Gold", 1000), 5);
            EXPECT_TRUE(Prefs::Encrypted().IsDirty());
            // Opening (one line per store) and the first failed save of each
            // store (one line each); retries add nothing.
            EXPECT_EQ(log.Problems().size(), 4u) << log.Text();
        }
        // The folder becomes writable: the autosave's retry gets it through.
        Prefs::Autosave(10.0);
        Prefs::Autosave(10.5);  // fails: still read-only
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
        Prefs::Autosave(10.9);  // waits for the retry
        EXPECT_TRUE(Prefs::Encrypted().IsDirty());
        Prefs::Autosave(11.5);
        EXPECT_FALSE(Prefs::Encrypted().IsDirty());
        EXPECT_FALSE(Prefs::Plain().IsDirty());
        Prefs::Close();

        EncryptedStore encrypted;
        ASSERT_TRUE(encrypted.Open(dir.Path()));
        EXPECT_EQ(encrypted.GetInt("Gold", 1000), 5);
        PlainStore plain;
        ASSERT_TRUE(plain.Open(dir.Path()));
        EXPECT_EQ(plain.GetInt("PlaySound", 1), 0);
    });
    EXPECT_EQ(status, 0);
}

TEST(StoreFailure, AStoreWhoseFolderTurnedReadOnlyStillReadsItsValues) {
    TempDir dir;
    int status = RunInChild([&] {
        ASSERT_TRUE(DropRoot());
        SaveProgress(dir.Path());
        for (const char* file : {"prefs.db", "prefs.key"}) ASSERT_EQ(::chmod(dir.File(file).c_str(), 0400), 0);
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0500), 0);

        EncryptedStore store;
        EXPECT_FALSE(store.Open(dir.Path()));
        EXPECT_EQ(store.GetInt("Gold", 1000), 1234);
        store.SetInt("Energy", 9);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(dir.FilesStartingWith("prefs.db.damaged-").empty());

        ASSERT_EQ(::chmod(dir.Path().c_str(), 0700), 0);
        ASSERT_EQ(::chmod(dir.File("prefs.db").c_str(), 0600), 0);
        EXPECT_TRUE(store.Save());
        EncryptedStore reopened;
        ASSERT_TRUE(reopened.Open(dir.Path()));
        EXPECT_EQ(reopened.GetInt("Gold", 1000), 1234);
        EXPECT_EQ(reopened.GetInt("Energy", 3), 9);
    });
    EXPECT_EQ(status, 0);
}

// A full disk, made with a file-size limit in a child.
TEST(StoreFailure, AFullDiskFailsTheWholeSaveAndALaterSaveGetsThrough) {
    TempDir dir;
    int status = RunInChild([&] {
        SaveProgress(dir.Path());
        EncryptedStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = 64 * 1024;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

        store.SetInt("Gold", 77);
        // Sorted after "Gold", so a save that commits key by key would get
        // Gold through before failing. Each is within the largest value a
        // store keeps; together they pass the limit.
        const std::vector<std::string> opponents(48, std::string(1000, 'u'));
        store.SetStringArray("UniqueOpponents", opponents);
        store.SetStringArray("UniqueOpponentsAll", opponents);
        {
            LogCapture log;
            EXPECT_FALSE(store.Save());
            EXPECT_FALSE(store.Save());
            EXPECT_EQ(log.Problems().size(), 1u) << log.Text();
        }
        EXPECT_EQ(store.GetInt("Gold", 1000), 77);
        EXPECT_TRUE(store.IsDirty());
        {
            // One transaction: the small write did not get through alone.
            EncryptedStore other;
            other.Open(dir.Path());
            EXPECT_EQ(other.GetInt("Gold", 1000), 1234);
        }

        limit.rlim_cur = unlimited;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        EXPECT_TRUE(store.Save());
        EncryptedStore reopened;
        ASSERT_TRUE(reopened.Open(dir.Path()));
        EXPECT_EQ(reopened.GetInt("Gold", 1000), 77);
        EXPECT_EQ(reopened.GetStringArray("UniqueOpponents", {}), opponents);
        EXPECT_EQ(reopened.GetStringArray("UniqueOpponentsAll", {}), opponents);
    });
    EXPECT_EQ(status, 0);
}

// A value no game writes (a tampered file, another tool's) costs neither the
// memory nor the time of reading it: it is skipped by its length alone.
TEST(StoreFailure, AValueLargerThanTheGameWritesIsSkippedUnread) {
    // 1 MB, and one larger than SQLite's page caches of both stores together
    // (2 MB each), so that reading it whole would show in SQLite's peak.
    for (std::size_t hugeBytes : {std::size_t{1} << 20, std::size_t{8} << 20}) {
        SCOPED_TRACE(hugeBytes);
        TempDir dir;
        SaveProgress(dir.Path());
        {
            PlainStore plain;
            ASSERT_TRUE(plain.Open(dir.Path()));
            plain.SetInt("PlaySound", 0);
            ASSERT_TRUE(plain.Save());
        }
        {
            RawDatabase db(dir.File("prefs.db"));
            db.SetBox(StoredIdOf(dir.Path(), "Gold"), std::vector<std::uint8_t>(hugeBytes, 0x42));
        }
        RawExec(dir.File("plain.db"), "INSERT INTO prefs VALUES ('FacebookInfo', " +
                                          std::to_string(static_cast<int>(PrefType::String)) + ", '" +
                                          std::string(hugeBytes, 'f') + "')");

        LogCapture log;
        sqlite3_memory_highwater(/*reset=*/1);
        EncryptedStore encrypted;
        ASSERT_TRUE(encrypted.Open(dir.Path()));
        PlainStore plain;
        ASSERT_TRUE(plain.Open(dir.Path()));
        EXPECT_LT(sqlite3_memory_highwater(0), static_cast<sqlite3_int64>(5 << 20));
        EXPECT_FALSE(encrypted.HasKey("Gold"));
        EXPECT_EQ(encrypted.GetInt("Level", 1), 9);
        EXPECT_FALSE(plain.HasKey("FacebookInfo"));
        EXPECT_EQ(plain.GetInt("PlaySound", 1), 0);
        ASSERT_EQ(log.Problems().size(), 2u) << log.Text();
        for (const std::string& line : log.Problems()) EXPECT_NE(line.find("skipped unread"), std::string::npos) << line;
        EXPECT_TRUE(dir.FilesStartingWith("prefs.db.damaged-").empty());

        // Nor is such a value ever written: the old one stays.
        encrypted.SetString("FacebookInfo", "{}");
        encrypted.SetString("FacebookInfo", std::string(hugeBytes, 'x'));
        EXPECT_EQ(encrypted.GetString("FacebookInfo", ""), "{}");
        plain.SetString("FacebookInfo", std::string(hugeBytes, 'x'));
        EXPECT_FALSE(plain.HasKey("FacebookInfo"));
        EXPECT_EQ(log.Problems().size(), 4u) << log.Text();
    }
}
