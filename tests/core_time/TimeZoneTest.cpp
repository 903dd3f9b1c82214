/*
 * Checks TimeZone on three kinds of input: names looked up in the system's zone database, POSIX
 * rule strings, and zone file bytes, either read from disk or built in memory. The parsers,
 * FromTzif and FromPosixRule, answer bad input with an empty result and a reason, while Named and
 * Device fall back to UTC. The TZ variable, the default logger and the current zone belong to the
 * whole process, so tests change them through scopes that put the old value back. The machine must
 * have /usr/share/zoneinfo and /etc/localtime.
 */
#include "platform/base/TimeZone.h"

#include "core_time/LogCapture.h"
#include "prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using kav::TimeZone;
using kav::WallClock;

namespace {

std::int64_t Unix(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return std::chrono::floor<std::chrono::seconds>(WallClock::FromUtc(y, mo, d, h, mi, s)).time_since_epoch().count();
}

// Builds the bytes of a small zone file. Version '\0' writes 32-bit times only;
// '2' and up write an empty 32-bit block, the 64-bit block and the footer.
struct TzifFixture {
    char version = '2';
    // Unix seconds, in ascending order for a valid file. From transitions[i] on,
    // types[typeAfter[i]] is in force; the header carries one count for both lists, so they need
    // the same length or a reader takes later bytes for the wrong field.
    std::vector<std::int64_t> transitions;
    std::vector<std::uint8_t> typeAfter;
    std::vector<std::pair<std::int32_t, bool>> types{{0, false}};
    std::string footer;

    // Writes the low `bytes` bytes with the highest first, the order zone files use: 1000 in four
    // bytes is 00 00 03 E8.
    static void Put(std::string& out, std::uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    // 44 bytes: magic, version, 15 unused, then six counts. The three zeros are for UTC flags,
    // standard flags and leap seconds, which Block() doesn't write; the last count is the 4 bytes
    // of "ZZZ" and its NUL.
    static void Header(std::string& out, char version, std::size_t times, std::size_t types) {
        out += "TZif";
        out.push_back(version);
        out.append(15, '\0');
        for (std::size_t count : {std::size_t{0}, std::size_t{0}, std::size_t{0}, times, types, std::size_t{4}})
            Put(out, count, 4);
    }
    void Block(std::string& out, int timeBytes) const {
        for (std::int64_t t : transitions) Put(out, static_cast<std::uint64_t>(t), timeBytes);
        for (std::uint8_t i : typeAfter) out.push_back(static_cast<char>(i));
        for (auto [offset, dst] : types) {
            // Going through uint32_t keeps the two's complement bits of a negative offset. The two
            // bytes after it are the summer flag and an index of 0 into the names, so the types
            // share "ZZZ".
            Put(out, static_cast<std::uint32_t>(offset), 4);
            out.push_back(dst ? 1 : 0);
            out.push_back(0);
        }
        out.append("ZZZ\0", 4);
    }
    std::string Bytes() const {
        std::string out;
        if (version == '\0') {
            Header(out, version, transitions.size(), types.size());
            Block(out, 4);
            return out;
        }
        Header(out, version, 0, 1);
        // These bytes must match the counts in the header just written, 0 transitions and 1 type,
        // because a reader finds the second header by skipping what the first one counts.
        out.append(6, '\0');  // one type of offset 0
        out.append("ZZZ\0", 4);
        Header(out, version, transitions.size(), types.size());
        Block(out, 8);
        out += "\n" + footer + "\n";
        return out;
    }
};

// A file that can't be opened gives an empty string, so callers assert on the result before
// relying on it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets an environment variable for one scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        // Copied into a string first, since setenv may invalidate the pointer getenv returned. If
        // the variable did not exist, old_ stays without a value and the destructor removes the
        // variable instead of leaving it set to nothing.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvScope() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(TimeZone, DatabaseZonesGiveTheOffsetInForce) {
    struct Case { const char* zone; std::int64_t at; int offset; bool summer; };
    // summer is the zone's own flag, not a test for a non-zero offset: London in 1970 is an hour
    // ahead yet counts as standard time.
    const Case cases[] = {
        {"Europe/London", Unix(2024, 1, 15, 12), 0, false},
        {"Europe/London", Unix(2024, 7, 1, 12), 3600, true},
        {"Europe/London", Unix(1970, 1, 1), 3600, false},  // British Standard Time, all year 1968-71
        {"America/New_York", Unix(2024, 1, 15, 12), -18000, false},
        {"America/New_York", Unix(2024, 7, 1, 12), -14400, true},
        {"America/New_York", Unix(1970, 1, 1), -18000, false},
        {"Asia/Kolkata", Unix(2024, 7, 1), 19800, false},
        {"UTC", Unix(2024, 7, 1), 0, false},
        // Transitions, one second either side: London's spring and autumn 2024.
        {"Europe/London", Unix(2024, 3, 31, 0, 59, 59), 0, false},
        {"Europe/London", Unix(2024, 3, 31, 1, 0, 0), 3600, true},
        {"Europe/London", Unix(2024, 10, 27, 0, 59, 59), 3600, true},
        {"Europe/London", Unix(2024, 10, 27, 1, 0, 0), 0, false},
    };
    for (const Case& c : cases) {
        const TimeZone zone = TimeZone::Named(c.zone);
        EXPECT_EQ(zone.Name(), c.zone);
        EXPECT_EQ(zone.OffsetAt(c.at), c.offset) << c.zone << " at " << c.at;
        EXPECT_EQ(zone.IsSummerTimeAt(c.at), c.summer) << c.zone << " at " << c.at;
    }
}

TEST(TimeZone, FarFutureDatesFollowTheZonesYearlyRule) {
    // Past the last transition a zone file lists, its POSIX rule decides:
    // London last Sunday of March/October at 01:00 UTC, New York second Sunday
    // of March and first of November at 02:00 local, Sydney's summer spans the
    // new year.
    struct Case { const char* zone; std::int64_t at; int offset; };
    // New York's change at 02:00 local is 07:00 UTC in March, when it is 5 hours behind, and 06:00
    // UTC in November, when it is 4 behind.
    const Case cases[] = {
        {"Europe/London", Unix(2100, 7, 1), 3600},
        {"Europe/London", Unix(2100, 1, 1), 0},
        {"Europe/London", Unix(2100, 3, 28, 0, 59, 59), 0},
        {"Europe/London", Unix(2100, 3, 28, 1, 0, 0), 3600},
        {"Europe/London", Unix(2100, 10, 31, 0, 59, 59), 3600},
        {"Europe/London", Unix(2100, 10, 31, 1, 0, 0), 0},
        {"America/New_York", Unix(2100, 3, 14, 6, 59, 59), -18000},
        {"America/New_York", Unix(2100, 3, 14, 7, 0, 0), -14400},
        {"America/New_York", Unix(2100, 11, 7, 5, 59, 59), -14400},
        {"America/New_York", Unix(2100, 11, 7, 6, 0, 0), -18000},
        {"Australia/Sydney", Unix(2100, 1, 1), 39600},
        {"Australia/Sydney", Unix(2100, 7, 1), 36000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeZone::Named(c.zone).OffsetAt(c.at), c.offset) << c.zone << " at " << c.at;
}

TEST(TimeZone, AMissingZoneIsUtcAndLogged) {
    for (const char* name : {"Mars/Olympus_Mons", "../../etc/passwd", ""}) {
        kav::testing::LogCapture log;
        const TimeZone zone = TimeZone::Named(name);
        EXPECT_EQ(zone.Name(), "UTC");
        EXPECT_EQ(zone.OffsetAt(Unix(2024, 7, 1)), 0);
        EXPECT_GE(log.Count(), 1u) << "no log line for \"" << name << "\"";
        // Any logged line contains the empty string, so for that name the check would prove
        // nothing beyond the count.
        if (*name) {
            EXPECT_TRUE(log.Has(name)) << name;
        }
    }
}

TEST(TimeZone, PosixRules) {
    struct Case { const char* rule; std::int64_t at; int offset; };
    // POSIX offsets count westward, so the sign flips: -3:30 is 12600 seconds ahead of UTC and 3
    // is 10800 behind. J60 is 1 March in any year; a plain 59 counts from 0 and is 29 February in
    // 2024.
    const Case cases[] = {
        {"UTC0", Unix(2024, 7, 1), 0},
        {"<+0330>-3:30", Unix(2024, 7, 1), 12600},
        {"<-03>3", Unix(2024, 1, 1), -10800},
        {"EST5EDT,M3.2.0,M11.1.0", Unix(2024, 7, 1), -14400},
        {"EST5EDT,M3.2.0,M11.1.0", Unix(2024, 12, 1), -18000},
        {"EST5EDT", Unix(2024, 7, 1), -14400},  // no dates: the second Sunday of March to the first of November
        {"IST-1GMT0,M10.5.0,M3.5.0/1", Unix(2024, 1, 15), 0},  // negative summer time: Ireland's way of writing it
        {"IST-1GMT0,M10.5.0,M3.5.0/1", Unix(2024, 7, 15), 3600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", Unix(2024, 1, 15), 39600},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", Unix(2024, 7, 15), 36000},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", Unix(2024, 7, 1), -3600},  // negative transition time (v3)
        // Jn never counts 29 February; a plain n does.
        {"AAA0BBB,J60/0,J365/0", Unix(2024, 2, 29, 12), 0},
        {"AAA0BBB,J60/0,J365/0", Unix(2024, 3, 1), 3600},
        {"AAA0BBB,59/0,365/0", Unix(2024, 2, 28, 23, 59, 59), 0},
        {"AAA0BBB,59/0,365/0", Unix(2024, 2, 29), 3600},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto zone = TimeZone::FromPosixRule(c.rule, &why);
        ASSERT_TRUE(zone) << c.rule << ": " << why;
        EXPECT_EQ(zone->OffsetAt(c.at), c.offset) << c.rule << " at " << c.at;
    }
    // Each string breaks the grammar somewhere, such as month 13, week 6, weekday 7, minute 60 or
    // a start date without an end. Text left over after a complete rule, such as the x, is refused
    // too.
    for (const char* bad : {"", "5", "EST", "EST5EDT,M3.2.0", "EST5EDT,M13.2.0,M11.1.0", "EST5EDT,M3.6.0,M11.1.0",
                            "EST5EDT,M3.2.7,M11.1.0", "EST25", "<EST5", "EST5EDT,M3.2.0,M11.1.0x", "EST5:60"}) {
        std::string why;
        EXPECT_FALSE(TimeZone::FromPosixRule(bad, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(TimeZone, ZoneFilesOfEveryVersionAndTheirRules) {
    TzifFixture v1;
    v1.version = '\0';
    v1.transitions = {1000};
    v1.typeAfter = {1};
    v1.types = {{0, false}, {7200, true}};
    auto zone = TimeZone::FromTzif(v1.Bytes(), "v1");
    ASSERT_TRUE(zone);
    // A transition belongs to the new type from its own second on: 999 still has the old offset,
    // 1000 the new.
    EXPECT_EQ(zone->OffsetAt(999), 0);
    EXPECT_EQ(zone->OffsetAt(1000), 7200);
    EXPECT_EQ(zone->OffsetAt(Unix(2100, 1, 1)), 7200);  // no rule: the last type stays

    TzifFixture cet;
    cet.transitions = {Unix(2000, 1, 1)};
    cet.typeAfter = {1};
    // 1800 is an offset the rule can't give, so the 1999 check shows the first type at work; the
    // rule would give 7200 for that July.
    cet.types = {{1800, false}, {3600, false}};
    cet.footer = "CET-1CEST,M3.5.0,M10.5.0/3";
    zone = TimeZone::FromTzif(cet.Bytes(), "cet");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->OffsetAt(Unix(1999, 7, 1)), 1800);  // before the first transition: the first type
    EXPECT_EQ(zone->OffsetAt(Unix(2050, 1, 1)), 3600);
    EXPECT_EQ(zone->OffsetAt(Unix(2050, 7, 1)), 7200);

    TzifFixture ruleOnly;  // no transitions: the rule covers all time
    ruleOnly.footer = "CET-1CEST,M3.5.0,M10.5.0/3";
    zone = TimeZone::FromTzif(ruleOnly.Bytes(), "rule only");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->OffsetAt(Unix(1900, 7, 1)), 7200);

    kav::testing::LogCapture log;
    TzifFixture badRule = cet;
    badRule.footer = "CET-1CEST,M3.5.0";
    zone = TimeZone::FromTzif(badRule.Bytes(), "bad rule");
    ASSERT_TRUE(zone);  // the table is still good
    // With its rule dropped the zone stays at the last type, 3600; the full rule gives 7200 for
    // the same July.
    EXPECT_EQ(zone->OffsetAt(Unix(2050, 7, 1)), 3600);
    EXPECT_TRUE(log.Has("CET-1CEST,M3.5.0"));
}

TEST(TimeZone, BrokenZoneFilesAreRefused) {
    // The starting point for the broken copies below; it has to parse, or their refusals would
    // prove nothing about the change made to them.
    TzifFixture good;
    good.transitions = {10, 20};
    good.typeAfter = {1, 0};
    good.types = {{0, false}, {3600, true}};
    good.footer = "UTC0";
    ASSERT_TRUE(TimeZone::FromTzif(good.Bytes(), "good"));

    struct Case { const char* what; std::string bytes; };
    std::vector<Case> cases;
    auto unknownType = good;
    unknownType.typeAfter = {1, 2};
    cases.push_back({"unknown type", unknownType.Bytes()});
    auto backwards = good;
    backwards.transitions = {20, 10};
    cases.push_back({"transitions out of order", backwards.Bytes()});
    auto hugeOffset = good;
    // 360'000 seconds still fits the 32-bit field, so it takes a range check to refuse it.
    hugeOffset.types[1].first = 100 * 3600;
    cases.push_back({"offset out of range", hugeOffset.Bytes()});
    auto noTypes = good;
    // The transitions go as well, otherwise their type indexes would be out of range and could be
    // the reason for the refusal.
    noTypes.types.clear();
    noTypes.transitions.clear();
    noTypes.typeAfter.clear();
    cases.push_back({"no types", noTypes.Bytes()});
    std::string noFooter = good.Bytes();
    noFooter.pop_back();
    cases.push_back({"footer not closed", noFooter});
    cases.push_back({"not a zone file", "TZjf2 and then some bytes that are long enough to be a header...."});
    cases.push_back({"empty", ""});
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(TimeZone::FromTzif(c.bytes, "x", &why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }

    // Every cut of a real file is refused cleanly (or, for the whole file, read).
    const std::string london = ReadBytes("/usr/share/zoneinfo/Europe/London");
    // Without this, an unreadable file would leave the loop below with nothing to cut, and the
    // loop would pass without checking anything.
    ASSERT_GT(london.size(), 1000u);
    for (std::size_t size = 0; size < london.size(); ++size)
        EXPECT_FALSE(TimeZone::FromTzif(std::string_view(london).substr(0, size), "cut")) << size;
    EXPECT_TRUE(TimeZone::FromTzif(london, "Europe/London"));
}

TEST(TimeZone, DeviceZoneComesFromTzOrLocaltime) {
    struct Case { const char* tz; std::string name; int julyOffset; bool logged; };
    // A leading colon is dropped from the name, a path or rule is kept as the name, and an empty
    // TZ means UTC with no log line, unlike a name that isn't found.
    const Case cases[] = {
        {"America/New_York", "America/New_York", -14400, false},
        {":Europe/London", "Europe/London", 3600, false},
        {"/usr/share/zoneinfo/Asia/Kolkata", "/usr/share/zoneinfo/Asia/Kolkata", 19800, false},
        {"<-03>3", "<-03>3", -10800, false},
        {"", "UTC", 0, false},
        {"Nowhere/Land", "UTC", 0, true},
    };
    for (const Case& c : cases) {
        EnvScope tz("TZ", c.tz);
        kav::testing::LogCapture log;
        const TimeZone zone = TimeZone::Device();
        EXPECT_EQ(zone.Name(), c.name) << "TZ=" << c.tz;
        EXPECT_EQ(zone.OffsetAt(Unix(2024, 7, 1)), c.julyOffset) << "TZ=" << c.tz;
        EXPECT_EQ(log.Count() > 0, c.logged) << "TZ=" << c.tz;
    }
    EnvScope unset("TZ", nullptr);
    // With TZ unset the device zone comes from /etc/localtime. The machine's zone is not known
    // here, so the file is parsed directly and the offsets are compared in winter and summer.
    auto expected = TimeZone::FromTzif(ReadBytes("/etc/localtime"), "localtime");
    ASSERT_TRUE(expected);
    const TimeZone device = TimeZone::Device();
    for (std::int64_t at : {Unix(2024, 1, 15), Unix(2024, 7, 15)}) EXPECT_EQ(device.OffsetAt(at), expected->OffsetAt(at));
}

// TZ=:path may name anything; a FIFO there must not hold the game waiting for
// a writer (the check runs with an alarm, so a wait fails it).
TEST(TimeZone, AZoneFileThatIsNotAFileIsUtcAndNeverWaitedOn) {
    kav::test::TempDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    kav::test::MakeFifo(dir.File("zone"));
    const std::string tz = ":" + dir.File("zone");
    int status = kav::test::RunInChildWithin(20, [&] {
        EnvScope scope("TZ", tz.c_str());
        kav::testing::LogCapture log;
        EXPECT_EQ(TimeZone::Device().Name(), "UTC");
        EXPECT_EQ(log.Count(), 1);
    });
    EXPECT_EQ(status, 0);
}

TEST(TimeZone, TestScopesNestAndRestoreTheDeviceZone) {
    // Held by reference, so the last check compares addresses: the same object has to come back,
    // not just an equal zone.
    const TimeZone& device = TimeZone::Current();
    {
        TimeZone::TestScope london(TimeZone::Named("Europe/London"));
        EXPECT_EQ(TimeZone::Current().Name(), "Europe/London");
        {
            TimeZone::TestScope newYork(TimeZone::Named("America/New_York"));
            EXPECT_EQ(TimeZone::Current().OffsetAt(Unix(2024, 1, 1)), -18000);
        }
        EXPECT_EQ(TimeZone::Current().Name(), "Europe/London");
    }
    EXPECT_EQ(&TimeZone::Current(), &device);
}
