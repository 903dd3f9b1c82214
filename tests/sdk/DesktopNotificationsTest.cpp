/*
 * Reminders are scheduled on a DesktopNotifications, a fake clock is moved by hand, and Pump()
 * shows what has fallen due. The results are read from three sides: the object's own counts, the
 * JSON plan on disk, and the log or a private notification daemon. The fixture's tests run with no
 * session bus; the last test stands outside the fixture because it needs one.
 */
#include "platform/sdk/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/WallClock.h"
#include "NotificationDaemon.h"
#include "prefs/PrefsTestSupport.h"

using namespace kav;

namespace {

// Takes an environment variable away for a test and puts it back.
class UnsetEnv {
public:
    explicit UnsetEnv(const char* name) : name_(name) {
        // Copied before the unset, since the pointer from getenv may not outlive a change to the
        // environment. A variable that was not set leaves saved_ empty, and the destructor then
        // leaves it unset.
        if (const char* v = std::getenv(name)) saved_ = v;
        ::unsetenv(name);
    }
    ~UnsetEnv() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::StartCapture(); }
    void TearDown() override { Log::StopCapture(); }
    // Reads the file afresh on each call, so it shows what is on disk at that moment; a missing or
    // broken file makes the parse throw.
    nlohmann::json Plan() const {
        std::ifstream in(data_.File(DesktopNotifications::PLAN_FILE_NAME));
        return nlohmann::json::parse(in);
    }
    static LocalNotifications::Reminder At(const std::string& body, WallClock::Instant when) {
        return {body, when, "local " + body};
    }

    kav::test::TempDir data_;
    // Members are built in this order: the clock starts from now_ and the scope refers to the
    // clock.
    const WallClock::Instant now_ = WallClock::FromUtc(2026, 6, 15, 12, 0, 0);
    WallClock::Fake clock_{now_};
    WallClock::TestScope clockScope_{clock_};
    // Headless, as in CI: no session bus to reach a notification daemon.
    UnsetEnv bus_{"DBUS_SESSION_BUS_ADDRESS"};
    // D-Bus clients may fall back to a socket in this folder when no address is set, so hiding the
    // address alone is not enough.
    UnsetEnv runtime_{"XDG_RUNTIME_DIR"};
};

TEST_F(DesktopNotificationsTest, ThePlanFileFollowsEveryChangeEarliestFirst) {
    DesktopNotifications n(data_.Path(), true);
    // Scheduled in the wrong order on purpose: 17:00 goes in before 12:04, and the plan must list
    // 12:04 first.
    n.Schedule(At("later", now_ + std::chrono::hours(5)));
    n.Schedule(At("sooner", now_ + std::chrono::minutes(4)));
    const nlohmann::json plan = Plan();
    ASSERT_EQ(plan["reminders"].size(), 2u);
    EXPECT_EQ(plan["reminders"][0]["body"], "sooner");
    EXPECT_EQ(plan["reminders"][0]["fireAt"], "2026-06-15T12:04:00Z");
    EXPECT_EQ(plan["reminders"][0]["localTime"], "local sooner");
    EXPECT_EQ(plan["reminders"][1]["fireAt"], "2026-06-15T17:00:00Z");
    EXPECT_EQ(plan["reminders"][1]["shown"], false);

    n.ClearAll();
    EXPECT_TRUE(Plan()["reminders"].empty());
    EXPECT_TRUE(n.Planned().empty());
}

TEST_F(DesktopNotificationsTest, AReminderFallsDueAtItsMomentAndAMissingBusIsLoggedOnce) {
    DesktopNotifications n(data_.Path(), true);
    n.Schedule(At("first", now_ + std::chrono::seconds(200)));
    n.Schedule(At("second", now_ + std::chrono::seconds(300)));
    // One second short of the 200 shows nothing; exactly 200 does, so the due moment itself
    // counts.
    clock_.Set(now_ + std::chrono::seconds(199));
    n.Pump();
    EXPECT_EQ(n.ShownCount(), 0);
    clock_.Set(now_ + std::chrono::seconds(200));
    n.Pump();
    EXPECT_EQ(n.ShownCount(), 1);
    ASSERT_EQ(n.Planned().size(), 1u);
    EXPECT_EQ(n.Planned()[0].body, "second");
    // A shown reminder leaves Planned() but stays in the file, marked as shown.
    EXPECT_EQ(Plan()["reminders"][0]["shown"], true);

    clock_.Set(now_ + std::chrono::hours(1));
    n.Pump();
    n.Pump();
    EXPECT_EQ(n.ShownCount(), 2) << "each reminder once";
    // Two reminders fell due without a bus, yet one line is logged, and both still count as shown.
    const auto lines = Log::Captured();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("no session bus") != std::string::npos; }),
              1);
}

}  // namespace

namespace {

TEST(DesktopNotificationsOnABus, ADueReminderReachesTheDaemonAndComingBackTakesItDown) {
    // Comes before the notifications object, because it sets the bus address that object has to
    // find.
    kav::test::NotificationDaemon daemon;
    ASSERT_TRUE(daemon.Serving());
    const WallClock::Instant now = WallClock::FromUtc(2026, 6, 15, 12, 0, 0);
    WallClock::Fake clock(now);
    WallClock::TestScope scope(clock);
    {
        DesktopNotifications n("", true);
        n.Schedule({"Your Duck egg is rested. Time for a fight!", now + std::chrono::minutes(45), ""});
        n.Pump();
        EXPECT_TRUE(daemon.Bodies().empty());
        clock.Set(now + std::chrono::minutes(45));
        n.Pump();
        EXPECT_EQ(daemon.Bodies(), std::vector<std::string>{"Your Duck egg is rested. Time for a fight!"});
        n.ClearAll();
        // The one close is for the reminder already on the desktop. The daemon's counts are read
        // without waiting, so the calls must have reached it when ClearAll() and Pump() return.
        EXPECT_EQ(daemon.Closed(), 1);
        n.Schedule({"Endless mode is free again!", now + std::chrono::minutes(50), ""});
        clock.Set(now + std::chrono::hours(1));
        n.Pump();
        ASSERT_EQ(daemon.Bodies().size(), 2u);
    }
    // Still the 1 from ClearAll(): destroying the object with the second reminder showing adds no
    // close.
    EXPECT_EQ(daemon.Closed(), 1) << "a reminder on the desktop stays there when the game ends";
}

}  // namespace
