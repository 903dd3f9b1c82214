/*
 * Runs the preferences tool as a function on a temporary folder and checks its exit code and both
 * output streams: 0 for success, 2 for a refused command, 1 when a store cannot be read. Values
 * are checked in both directions, set by the tool and read through the store classes, and saved by
 * the stores and read by the tool. The last case compares snapshots of the folder taken before and
 * after the commands that only look, and runs those commands in a child process so that a hang
 * becomes a failure.
 */
#include "app/PrefsTool.h"

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/PlainStore.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace kav;
using namespace kav::test;

namespace {

// The streams are kept apart so that a case can demand an empty output while it reads the error
// text.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// The arguments start at the command word, with no program name in front.
ToolRun Tool(const std::string& dir, std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunPrefsTool(args, dir, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(PrefsTool, GetOfAnAbsentKeyShowsTheTableDefaultAndSaysItIsAbsent) {
    TempDir dir;
    auto energy = Tool(dir.Path(), {"get", "Energy"});
    EXPECT_EQ(energy.code, 0);
    EXPECT_EQ(energy.out, "encrypted Energy int 3 (absent: the default)\n");
    // A key that is in the table without a default is still a known key: the tool says so and
    // exits with 0, while NoSuchKey below fails.
    auto slot = Tool(dir.Path(), {"get", "objType1"});
    EXPECT_EQ(slot.code, 0);
    EXPECT_EQ(slot.out, "encrypted objType1 int (absent: no default)\n");
    auto picture = Tool(dir.Path(), {"get", "ProfilePicWidth"});
    EXPECT_EQ(picture.out, "plain ProfilePicWidth int 180 (absent: the default)\n");
    // Looking creates nothing.
    EXPECT_TRUE(fs::is_empty(dir.Path()));
    EXPECT_NE(Tool(dir.Path(), {"get", "NoSuchKey"}).code, 0);
}

TEST(PrefsTool, SetRefusesUnknownKeysAndTypesOtherThanTheTables) {
    TempDir dir;
    // Stored first, so that the get at the end can show that no refused command changed it.
    ASSERT_EQ(Tool(dir.Path(), {"set", "Gold", "int", "2500"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
    // The rows keep the checks apart. string and long are types the tool knows but Gold does not
    // have, while number is no type at all. 4294967296 is 2 to the power 32, which cut down to 32
    // bits would quietly become 0. Golden merely begins like a key, and RaceBought02 has a leading
    // zero.
    const Case refused[] = {
        {{"set", "Gold", "string", "2500"}, "Gold is stored as int, not string"},
        {{"set", "Gold", "long", "2500"}, "Gold is stored as int, not long"},
        {{"set", "Gold", "int", "lots"}, "is not a valid int"},
        {{"set", "Gold", "int", "4294967296"}, "is not a valid int"},
        {{"set", "Gold", "number", "1"}, "unknown type"},
        {{"set", "Golden", "int", "1"}, "not a key the game keeps"},
        {{"set", "RaceBought02", "bool", "true"}, "not a key the game keeps"},
        {{"set", "Gold", "int"}, "usage"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        auto run = Tool(dir.Path(), c.args);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.why), std::string::npos) << run.err;
    }
    EXPECT_EQ(Tool(dir.Path(), {"get", "Gold"}).out, "encrypted Gold int 2500\n");
}

TEST(PrefsTool, SetValuesReadBackThroughTheStoresAndTheList) {
    TempDir dir;
    // The list is one argument holding a JSON array; the blank inside "u 2" shows that elements
    // are not split at spaces.
    EXPECT_EQ(Tool(dir.Path(), {"set", "UniqueOpponents", "strings", R"(["u1","u 2"])"}).code, 0);
    EXPECT_EQ(Tool(dir.Path(), {"set", "Engy7-3c", "float", "0.25"}).code, 0);
    EXPECT_EQ(Tool(dir.Path(), {"set", "PlayMusic", "int", "0"}).code, 0);
    EXPECT_EQ(Tool(dir.Path(), {"set", "FacebookInfo", "string", R"({"id":"9"})"}).code, 0);

    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir.Path()));
    EXPECT_EQ(store.GetStringArray("UniqueOpponents", {}), (std::vector<std::string>{"u1", "u 2"}));
    EXPECT_EQ(store.GetFloat("Engy7-3c", 0), 0.25f);
    store.Close();

    auto list = Tool(dir.Path(), {"list"});
    EXPECT_EQ(list.code, 0);
    // The whole text is compared, so order counts: encrypted, then cloud, then plain. Engy7-3c
    // comes before UniqueOpponents although it was set later. FacebookInfo is kept in the plain
    // store but is listed once, under cloud.
    EXPECT_EQ(list.out,
              "encrypted Engy7-3c float 0.25\n"
              "encrypted UniqueOpponents strings [\"u1\",\"u 2\"]\n"
              "cloud FacebookInfo string {\"id\":\"9\"}\n"
              "plain PlayMusic int 0\n");
}

namespace {

// Both stores are destroyed on return, so a case can then damage files that no store object holds
// open. A failed ASSERT leaves only this function, not the case that called it.
void SaveGold(const std::string& dir, std::int32_t gold) {
    EncryptedStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetInt("Gold", gold);
    ASSERT_TRUE(store.Save());
    PlainStore plain;
    ASSERT_TRUE(plain.Open(dir));
    plain.SetInt("PlayMusic", 0);
    ASSERT_TRUE(plain.Save());
}

}  // namespace

// list and get only look: whatever they find (damage the game would repair, a
// key it would replace, a key file others may read, a log a kill left), the
// folder is exactly as it was, and what cannot be read is said, not hidden.
TEST(PrefsTool, ListAndGetChangeNothingInTheFolderWhateverTheyFind) {
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> setUp;
        // Speaks of the encrypted store only. It selects the expected exit code, 0 or 1, and
        // whether Gold or an error text must appear.
        bool readable;
        const char* said;  // in the error output
    };
    const Case cases[] = {
        {"sound stores", [](const TempDir& d) { SaveGold(d.Path(), 2500); }, true, ""},
        {"a key file others may read",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             // The snapshot records modes, so a tool that tightened this one back to the owner
             // alone would fail the case.
             ASSERT_EQ(::chmod(d.File("prefs.key").c_str(), 0644), 0);
         },
         true, ""},
        {"commits a kill left in the log",
         [](const TempDir& d) {
             // An orderly close of the last connection would move the commits into prefs.db and
             // delete the log. The kill leaves them in prefs.db-wal, which the assertion after it
             // confirms.
             ASSERT_TRUE(RunThenKill([&] {
                 // Left open for the kill, as a running game holds them.
                 auto* store = new EncryptedStore;
                 auto* plain = new PlainStore;
                 store->Open(d.Path());
                 plain->Open(d.Path());
                 store->SetInt("Gold", 2500);
                 plain->SetInt("PlayMusic", 0);
                 if (!store->Save() || !plain->Save()) ::_exit(4);
             }));
             ASSERT_TRUE(fs::exists(d.File("prefs.db-wal")));
         },
         true, ""},
        {"a header the game keeps aside",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             // One byte of the header changes and the rows stay whole. The tool has to report what
             // the game would do with such a file without moving it itself.
             SetByte(d.File("prefs.db"), 18, 3);
         },
         false, "keep it aside"},
        {"a FIFO as the database",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             fs::remove(d.File("prefs.db"));
             // Nothing is at the other end, so opening or reading this path could wait forever.
             MakeFifo(d.File("prefs.db"));
         },
         false, "a FIFO"},
        {"values but no key",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             // A replacement key made while looking would show up in the snapshot as a new file.
             fs::remove(d.File("prefs.key"));
         },
         false, "prefs.key is missing"},
        {"a key that cannot be read now",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             fs::remove(d.File("prefs.key"));
             // A link to itself: the name exists but opening it fails, even for root, whom file
             // modes would not stop. That sets this case apart from the missing key above.
             fs::create_symlink("prefs.key", d.File("prefs.key"));
         },
         false, "prefs.key cannot be used"},
        {"another installation's key",
         [](const TempDir& d) {
             SaveGold(d.Path(), 2500);
             // The file can be read, so the fault to report is that its key does not fit the
             // stored values.
             WriteBytes(d.File("prefs.key"), std::string(32, '\x5a'));
         },
         false, "another installation's key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.setUp(dir);
        // Taken after setUp, so the damage itself is part of what must stay unchanged.
        const auto before = FolderSnapshot(dir.Path());
        // In a child with an alarm: a FIFO that was opened would never answer.
        int status = RunInChildWithin(20, [&] {
            auto list = Tool(dir.Path(), {"list"});
            auto get = Tool(dir.Path(), {"get", "Gold"});
            EXPECT_EQ(list.code, c.readable ? 0 : 1) << list.err;
            EXPECT_EQ(get.code, c.readable ? 0 : 1) << get.err;
            // The plain store is sound in every case.
            EXPECT_NE(list.out.find("plain PlayMusic int 0\n"), std::string::npos) << list.out;
            if (c.readable) {
                EXPECT_EQ(get.out, "encrypted Gold int 2500\n");
                EXPECT_NE(list.out.find("encrypted Gold int 2500\n"), std::string::npos) << list.out;
            } else {
                // Printing the default 1000 here would look like a real answer.
                EXPECT_EQ(get.out, "");
                EXPECT_NE(get.err.find(c.said), std::string::npos) << get.err;
            }
        });
        // Failed expectations in the child reach this process only as status 1; a child ended by
        // the alarm gives 128 plus the signal number.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FolderSnapshot(dir.Path()), before);
    }
}
