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
        // Gold through before failing.
        store.SetStringArray("UniqueOpponents", std::vector<std::string>(256, std::string(1024, 'u')));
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
        EXPECT_EQ(reopened.GetStringArray("UniqueOpponents", {}).size(), 256u);
    });
    EXPECT_EQ(status, 0);
}
