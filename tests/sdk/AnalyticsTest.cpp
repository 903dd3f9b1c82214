/*
 * Reports go in through the Analytics interface and are read back from a RecordingAnalytics as
 * events with a service, a name, a time and typed parameters. A recorder becomes the current sink
 * by being constructed and gives way to the one before it when its scope ends, so it has to exist
 * before the reports are made. A fake clock, put in place first, makes the time stamps exact.
 */
#include "platform/sdk/Analytics.h"
#include "platform/sdk/RecordingAnalytics.h"

#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

using namespace kav;

namespace {

using Status = Analytics::ProgressionStatus;

/// The value of parameter `name` of `e` as its own type, or a failure.
template <typename T> T ValueOf(const AnalyticsEvent& e, const std::string& name) {
    const AnalyticsEvent::Value* v = e.Find(name);
    // Checked before std::get, which would throw on another type. The failure is not fatal: the
    // caller gets an empty T and the remaining checks still run.
    if (!v || !std::holds_alternative<T>(*v)) {
        ADD_FAILURE() << e.name << " has no " << name << " of the expected type";
        return T{};
    }
    return std::get<T>(*v);
}

}  // namespace

TEST(Analytics, EachReportBecomesOneStampedEventOfItsService) {
    // An eighth of a second has an exact binary form, so the stamp can be compared with
    // 1767225600.125, which is midnight UTC on that day plus the fraction.
    WallClock::Fake clock(WallClock::FromUtc(2026, 1, 1, 0, 0, 0.125));
    WallClock::TestScope clockScope(clock);
    RecordingAnalytics recorded;
    Analytics& analytics = Analytics::Current();
    ASSERT_EQ(&analytics, &recorded);

    analytics.CustomEvent("MatchEnded", {{"DidWin", true}});
    analytics.UserGender("female");
    analytics.Progression(Status::Start, "Fight Started");
    analytics.Progression(Status::Fail, "Endless Fight Started");
    analytics.Ad(Analytics::AdAction::Show, Analytics::AdType::RewardedVideo, "Rewarded Ad", "Ad finished and Reward was given");
    analytics.AdImpression({{"revenue", 0.002}, {"network", "house"}});
    analytics.Attribution(Analytics::AttributionType::TutorialComplete);
    analytics.FacebookAppEvent("fb_mobile_level_achieved", {{"fb_level", 4}});

    const auto& e = recorded.events();
    ASSERT_EQ(e.size(), 8u);
    struct Expected {
        const char* service;
        const char* name;
        std::size_t parameters;
    };
    // Same order as the calls above, as the loop pairs them by index. The ad has 3 parameters
    // because its type, SDK name and placement become parameters while the action becomes the
    // event's name; the attribution has its type as the name and nothing else.
    const Expected expected[] = {
        {"custom", "MatchEnded", 1},      {"user", "Gender", 1},   {"progression", "Fight Started", 1},
        {"progression", "Endless Fight Started", 1}, {"ad", "Show", 3}, {"ad", "Impression", 2},
        {"attribution", "TutorialComplete", 0},      {"facebook", "fb_mobile_level_achieved", 1},
    };
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].service, expected[i].service) << i;
        EXPECT_EQ(e[i].name, expected[i].name) << i;
        EXPECT_EQ(e[i].parameters.size(), expected[i].parameters) << i;
        EXPECT_DOUBLE_EQ(e[i].time, 1767225600.125) << i;
    }
    EXPECT_TRUE(ValueOf<bool>(e[0], "DidWin"));
    EXPECT_EQ(ValueOf<std::string>(e[1], "gender"), "female");
    EXPECT_EQ(ValueOf<std::string>(e[2], "status"), "Start");
    EXPECT_EQ(ValueOf<std::string>(e[3], "status"), "Fail");
    EXPECT_EQ(ValueOf<std::string>(e[4], "adType"), "RewardedVideo");
    EXPECT_EQ(ValueOf<std::string>(e[4], "adSdkName"), "Rewarded Ad");
    EXPECT_EQ(ValueOf<std::string>(e[4], "placement"), "Ad finished and Reward was given");
    EXPECT_DOUBLE_EQ(ValueOf<double>(e[5], "revenue"), 0.002);
    // The plain int 4 is held as a 64-bit integer, so it must be asked for as one.
    EXPECT_EQ(ValueOf<std::int64_t>(e[7], "fb_level"), 4);
    // The service alone matches both the Start and the Fail report; adding the name leaves one.
    EXPECT_EQ(recorded.Find("progression").size(), 2u);
    EXPECT_EQ(recorded.Find("progression", "Fight Started").size(), 1u);
}

TEST(Analytics, ParameterValuesKeepTheTypeTheyWereGiven) {
    // Text must not turn into a bool, nor a whole number into a fraction.
    const AnalyticsEvent::Parameters p{
        {"flag", false}, {"int", 7}, {"long", std::int64_t{1} << 40}, {"float", 0.5f}, {"text", "Owl"},
        {"string", std::string("Duck")}};
    // The literal "Owl" is the delicate case: C++ prefers turning a char pointer into a bool over
    // building a std::string. The shifted value, 2 to the 40th, would not fit in 32 bits, and the
    // float is widened to a double.
    EXPECT_TRUE(std::holds_alternative<bool>(p[0].value));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(p[1].value));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(p[2].value));
    EXPECT_TRUE(std::holds_alternative<double>(p[3].value));
    EXPECT_TRUE(std::holds_alternative<std::string>(p[4].value));
    EXPECT_TRUE(std::holds_alternative<std::string>(p[5].value));
}

TEST(Analytics, WithNoSinkEventsAreDroppedAndScopesNest) {
    // Kept so that its address can be compared at the end, when both recorders are gone.
    Analytics& none = Analytics::Current();
    none.CustomEvent("Nobody");  // no sink: nothing happens, nothing breaks
    {
        RecordingAnalytics outer;
        {
            RecordingAnalytics inner;
            Analytics::Current().CustomEvent("Inner");
            EXPECT_EQ(inner.events().size(), 1u);
        }
        Analytics::Current().CustomEvent("Outer");
        // Exactly one event shows two things: "Inner" did not reach the outer recorder as well,
        // and the outer one took over again when the inner one ended.
        ASSERT_EQ(outer.events().size(), 1u);
        EXPECT_EQ(outer.events()[0].name, "Outer");
    }
    EXPECT_EQ(&Analytics::Current(), &none);
}
