// The analytics manager through the fight harness: the start counter and the
// first-start date, the match events in their order (with the powers of every
// round of the match), the objective events and their two figures.

#include "fight/FightHarness.h"

#include "core/EggGuyData.h"
#include "core/GameClock.h"
#include "core/GamePlayTime.h"
#include "fight/EggSuperPowerState.h"
#include "objectives/ObjManager.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "services/AnalyticsManager.h"

namespace kav::test {
namespace {

using Names = std::vector<std::string>;

Names CustomNames(const RecordingAnalytics& analytics) {
    Names names;
    for (const AnalyticsEvent* e : analytics.Find(Analytics::CUSTOM)) names.push_back(e->name);
    return names;
}

std::int64_t IntOf(const AnalyticsEvent& event, const std::string& parameter) {
    const AnalyticsEvent::Value* v = event.Find(parameter);
    return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : -1;
}

void KnockOutOpponent(FightHarness& h) { h.opponent()->SetReducedHealth(0); }

void NextRound(FightHarness& h) {
    Ref<GameManager> old(h.fight());
    ASSERT_TRUE(h.RunUntil([&] { return !old && h.fight() && GameManager::GameInProgress; }, 15));
}

void SetPowerUses(FightHarness& h, int uses) {
    EggSuperPowerState* powers = h.player()->SuperPowerController.get();
    ASSERT_NE(powers, nullptr);
    powers->SuperPowerUseCount = uses;
}

TEST(AnalyticsStart, TheFirstStartStoresTheDateAndCountsOneALaterStartCountsOnMoreAndKeepsTheDate) {
    RecordingAnalytics analytics;
    FightHarness h;
    h.Frame();
    EncryptedStore& store = Prefs::Encrypted();
    EXPECT_EQ(AnalyticsManager::NumberOfAppOpen, 1);
    EXPECT_EQ(store.GetInt(AnalyticsManager::APP_OPEN_KEY, 0), 1);
    const std::int64_t first = store.GetLong(AnalyticsManager::FIRST_OPEN_DATE_KEY, 0);
    EXPECT_EQ(first, GameClock::LocalNow().ticks);
    // Saved at start: a game killed now still counts this start.
    EXPECT_FALSE(store.IsDirty());

    // The next start, a day later: a new manager on a fresh object.
    GameObject::Destroy(AnalyticsManager::instance.get());
    h.Frame();
    ASSERT_EQ(AnalyticsManager::instance.get(), nullptr);
    h.clock().Advance(86400);
    GameObject::Create("NextStart")->AddComponent<AnalyticsManager>();
    h.Frame();
    EXPECT_EQ(AnalyticsManager::NumberOfAppOpen, 2);
    EXPECT_EQ(store.GetInt(AnalyticsManager::APP_OPEN_KEY, 0), 2);
    EXPECT_EQ(store.GetLong(AnalyticsManager::FIRST_OPEN_DATE_KEY, 0), first);
}

TEST(AnalyticsStart, ADesktopQuitStoresThePlayTimeAsGoingToTheBackgroundDoes) {
    FightHarness h;
    h.RunFor(2.5f);
    EXPECT_EQ(Prefs::Encrypted().GetLong(GamePlayTime::KEY, 0), 0);
    Engine::Get().PostAppEvent(AppEvent::QuitRequested);
    EXPECT_EQ(Prefs::Encrypted().GetLong(GamePlayTime::KEY, 0), 2);
    EXPECT_FALSE(Prefs::Encrypted().IsDirty());
}

TEST(AnalyticsMatch, AWonMatchReportsItsEventsInOrderWithThePowersOfEveryRound) {
    RecordingAnalytics analytics;
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    SetPowerUses(h, 2);
    KnockOutOpponent(h);
    NextRound(h);
    SetPowerUses(h, 1);
    KnockOutOpponent(h);
    const int egg = h.player()->SelectedEgg->indexAll;
    ASSERT_TRUE(h.RunUntil([&] { return !analytics.Find(Analytics::CUSTOM, "MatchEnded").empty(); }, 10));

    // Both rounds won at full health: the last one is a perfect finish.
    EXPECT_EQ(CustomNames(analytics),
              (Names{"MatchStarted", "PerfectFinish", "MatchEnded", "SuperPowerUsePerMatch", "EggUsedOnMatch"}));
    EXPECT_EQ(std::get<bool>(*analytics.Find(Analytics::CUSTOM, "MatchEnded")[0]->Find("DidWin")), true);
    // Each round's egg counts its own powers: the match's figure is their sum.
    EXPECT_EQ(IntOf(*analytics.Find(Analytics::CUSTOM, "SuperPowerUsePerMatch")[0], "PowerUsePerMatch"), 3);
    EXPECT_EQ(IntOf(*analytics.Find(Analytics::CUSTOM, "EggUsedOnMatch")[0], "EggIndex"), egg);
    // The match's start goes to the progression and attribution services too, once.
    EXPECT_EQ(analytics.Find(Analytics::PROGRESSION, "Fight Started").size(), 1u);
    EXPECT_EQ(analytics.Find(Analytics::ATTRIBUTION, "CheckoutStart").size(), 1u);
}

TEST(AnalyticsMatch, ALostMatchSaysSoAndAPowerCountStartsAgainWithTheNextMatch) {
    RecordingAnalytics analytics;
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    SetPowerUses(h, 4);
    h.player()->SetReducedHealth(0);
    NextRound(h);
    h.player()->SetReducedHealth(0);
    ASSERT_TRUE(h.RunUntil([&] { return !analytics.Find(Analytics::CUSTOM, "MatchEnded").empty(); }, 10));
    EXPECT_EQ(std::get<bool>(*analytics.Find(Analytics::CUSTOM, "MatchEnded")[0]->Find("DidWin")), false);
    EXPECT_TRUE(analytics.Find(Analytics::CUSTOM, "PerfectFinish").empty());
    EXPECT_EQ(IntOf(*analytics.Find(Analytics::CUSTOM, "SuperPowerUsePerMatch")[0], "PowerUsePerMatch"), 4);

    // The rematch (the arena loaded again) counts from nothing.
    analytics.Clear();
    ASSERT_TRUE(SceneManager::LoadScene("GameScene01"));
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_EQ(analytics.Find(Analytics::CUSTOM, "MatchStarted").size(), 1u);
    h.player()->SetReducedHealth(0);
    NextRound(h);
    h.player()->SetReducedHealth(0);
    ASSERT_TRUE(h.RunUntil([&] { return !analytics.Find(Analytics::CUSTOM, "MatchEnded").empty(); }, 10));
    EXPECT_EQ(IntOf(*analytics.Find(Analytics::CUSTOM, "SuperPowerUsePerMatch")[0], "PowerUsePerMatch"), 0);
}

TEST(AnalyticsTutorial, TheTutorialsEndIsReportedToTheAttributionServiceOnce) {
    RecordingAnalytics analytics;
    FightHarness h;
    h.Frame();
    TutorialManager::TutorialDone();
    EXPECT_EQ(analytics.Find(Analytics::ATTRIBUTION, "TutorialComplete").size(), 1u);
    EXPECT_EQ(analytics.events().size(), 1u);
}

TEST(AnalyticsAds, TheMediationsImpressionDataGoesOnToTheProgressionServiceFromTheStart) {
    RecordingAnalytics analytics;
    FightHarness h;
    const AnalyticsEvent::Parameters data{{"adUnit", std::string("RewardedVideo")}, {"revenue", 0.25}};
    AdService::ImpressionDataReady.Raise(data);
    EXPECT_TRUE(analytics.Find(Analytics::AD, "Impression").empty()) << "not before the manager starts";
    h.Frame();
    AdService::ImpressionDataReady.Raise(data);
    const auto impressions = analytics.Find(Analytics::AD, "Impression");
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(std::get<double>(*impressions[0]->Find("revenue")), 0.25);
    EXPECT_EQ(std::get<std::string>(*impressions[0]->Find("adUnit")), "RewardedVideo");
}

TEST(AnalyticsFigures, LevelRangeAndMinutesToComplete) {
    struct Range {
        std::int32_t level;
        std::int64_t range;
    };
    for (Range c : {Range{0, 0}, Range{7, 0}, Range{19, 0}, Range{20, 20}, Range{39, 20}, Range{45, 40}, Range{-3, 0}})
        EXPECT_EQ(AnalyticsManager::LevelRange(c.level), c.range) << c.level;
    struct Minutes {
        std::int64_t total, start, minutes;
    };
    for (Minutes c : {Minutes{600, 0, 10}, Minutes{659, 60, 9}, Minutes{660, 60, 10}, Minutes{30, 60, 0}})
        EXPECT_EQ(AnalyticsManager::MinutesToComplete(c.total, c.start), c.minutes) << c.total << " " << c.start;
}

TEST(AnalyticsObjectives, ACompletedAndASkippedObjectiveAreReportedByKindWithTheirFigures) {
    RecordingAnalytics analytics;
    FightHarness h;
    h.Frame();
    ObjectiveHolder done;
    done.Type = ObjManager::ObjTypes::WinFight;
    done.LevelStarted = 45;
    done.ObjectiveStartTime = GamePlayTime::Total() - 125;
    ObjectiveHolder skipped = done;
    skipped.Type = ObjManager::ObjTypes::CollectXCoins;
    skipped.LevelStarted = 7;
    skipped.ObjectiveStartTime = GamePlayTime::Total() + 30;  // a tampered start in the future
    analytics.Clear();
    ObjManager::LevelComplete.Raise(done);
    ObjManager::ObjSkipped.Raise(skipped);

    ASSERT_EQ(CustomNames(analytics), (Names{"ObjComplete:WinFight", "ObjSkip:CollectXCoins"}));
    const AnalyticsEvent& a = analytics.events()[0];
    EXPECT_EQ(IntOf(a, "levelrange"), 40);
    EXPECT_EQ(IntOf(a, "MinsToComplete"), 2);
    const AnalyticsEvent& b = analytics.events()[1];
    EXPECT_EQ(IntOf(b, "levelrange"), 0);
    EXPECT_EQ(IntOf(b, "MinsToComplete"), 0);
}

}  // namespace
}  // namespace kav::test
