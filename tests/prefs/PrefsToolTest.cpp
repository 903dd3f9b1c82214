#include "app/PrefsTool.h"

#include "platform/prefs/EncryptedStore.h"

#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kav;
using namespace kav::test;

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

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
    ASSERT_EQ(Tool(dir.Path(), {"set", "Gold", "int", "2500"}).code, 0);
    struct Case {
        std::vector<std::string> args;
        const char* why;
    };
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
    EXPECT_EQ(list.out,
              "encrypted Engy7-3c float 0.25\n"
              "encrypted UniqueOpponents strings [\"u1\",\"u 2\"]\n"
              "cloud FacebookInfo string {\"id\":\"9\"}\n"
              "plain PlayMusic int 0\n");
}
