/*
 * Takes the plain store through a round trip over a real folder, and the cloud facade that sits on
 * top of it. The persistence cases write and save with one store object, let its scope end, then
 * open a second object on the same folder, so the later reads have to come from disk. The case
 * about types needs no folder and counts the refusals in the captured log.
 */
#include "platform/prefs/CloudPrefs.h"
#include "platform/prefs/PlainStore.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

using namespace kav;
using namespace kav::test;

TEST(PlainStore, ValuesDeletesAndDeleteAllLastAcrossReopening) {
    TempDir dir;
    {
        PlainStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        store.SetInt("ProfilePicWidth", 120);
        store.SetFloat("Volume", 0.25f);
        store.SetString("AppleUserId", "001234.abcd");
        store.SetString("InstagramCardReward", "true");
        ASSERT_TRUE(store.Save());
        // The Save above already committed this key, so the next Save has to remove a stored
        // entry, not just forget a pending write.
        store.DeleteKey("AppleUserId");
        EXPECT_FALSE(store.HasKey("AppleUserId"));
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.Save());
    }
    {
        PlainStore store;
        ASSERT_TRUE(store.Open(dir.Path()));
        // The fallbacks differ from the saved values (180 against 120), so a lost entry cannot
        // pass for a stored one.
        EXPECT_EQ(store.GetInt("ProfilePicWidth", 180), 120);
        EXPECT_EQ(store.GetFloat("Volume", 1), 0.25f);
        EXPECT_EQ(store.GetString("InstagramCardReward", ""), "true");
        EXPECT_FALSE(store.HasKey("AppleUserId"));
        EXPECT_EQ(store.GetFloat("ProfilePicWidth", -1), -1);  // an int is not a float

        // The delete gets no Save of its own: the one below must carry both the removal of three
        // stored keys and the later write.
        store.DeleteAll();
        store.SetInt("PlayMusic", 0);  // written after the delete: kept
        EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"PlayMusic", 0}}));
        ASSERT_TRUE(store.Save());
    }
    PlainStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.Entries(), (std::vector<PrefEntry>{{"PlayMusic", 0}}));
}

TEST(PlainStore, HoldsOnlyIntsFloatsAndStrings) {
    PlainStore store;
    LogCapture log;
    store.Set("Flag", true);
    store.Set("Big", std::int64_t{1});
    EXPECT_FALSE(store.HasKey("Flag"));
    EXPECT_FALSE(store.HasKey("Big"));
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST(CloudPrefs, KeepsItsValuesInThePlainStore) {
    TempDir dir;
    {
        PlainStore plain;
        ASSERT_TRUE(plain.Open(dir.Path()));
        CloudPrefs cloud(plain);
        cloud.SetString("FacebookInfo", R"({"id":"1"})");
        cloud.SetInt("Count", 2);
        cloud.SetFloat("Ratio", 0.5f);
        EXPECT_TRUE(plain.HasKey("FacebookInfo"));
        ASSERT_TRUE(cloud.Save());
    }
    PlainStore plain;
    ASSERT_TRUE(plain.Open(dir.Path()));
    CloudPrefs cloud(plain);
    EXPECT_EQ(cloud.GetString("FacebookInfo", ""), R"({"id":"1"})");
    EXPECT_EQ(cloud.GetInt("Count", 0), 2);
    EXPECT_EQ(cloud.GetFloat("Ratio", 0), 0.5f);
    cloud.DeleteKey("Count");
    EXPECT_FALSE(cloud.HasKey("Count"));
    // Cleared through the facade but checked on the store beneath, and without a Save in between.
    cloud.DeleteAll();
    EXPECT_FALSE(plain.HasKey("FacebookInfo"));
}
