// The reminders planned when the player leaves the game, their texts and
// moments, and the come-back reward, on a fake clock in a zone with summer
// time (Berlin, UTC+2 in June).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../fight/FightHarness.h"
#include "RecordingNotifications.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "menus/MainMenuHandler.h"
#include "objectives/ObjManager.h"
#include "platform/input/AppEvent.h"
#include "platform/prefs/EncryptedStore.h"
#include "services/PushManager.h"

namespace kav::test {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using Reminder = LocalNotifications::Reminder;

constexpr int DAY = 86'400;

class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        // Until the objectives have set up the daily renewal.
        h->RunFor(ObjManager::DAILY_SETUP_DELAY + 0.1f);
        ASSERT_NE(push(), nullptr);
        // Read after the run above, as the base the expected moments are counted from.
        start = h->clock().Now();
        MainMenuHandler::EndlessIsFree = true;  // no endless reminder unless a test pays a run
    }
    void TearDown() override {
        h.reset();
        MainMenuHandler::EndlessIsFree = false;
    }
    static PushManager* push() { return Singleton<PushManager>::TryInstance(); }
    static ObjManager& objectives() { return *ObjManager::TryInstance(); }
    static std::vector<EggGuyData*>& eggs() { return EggTypeManager::TryInstance()->ListOfAllEggsTotal; }
    // Full heat makes the expected wait the whole of the race's MinutesNeededForFullFill.
    static void Heat(EggGuyData* egg) {
        egg->SetIsBought(true);
        egg->SetCurrentHeat(1.0f);
    }
    // Tests read the planned reminders straight after this without running a frame, so they rely
    // on the event being handled within the call.
    static void Leave() { Engine::Get().PostAppEvent(AppEvent::WillEnterBackground); }
    static void ComeBack() { Engine::Get().PostAppEvent(AppEvent::DidEnterForeground); }
    // Builds the expected text from the same localisation table as the game, with the race's
    // localised name filled in, so no wording is fixed here.
    static std::string Text(const std::string& key, const EggGuyData* egg) {
        return Localization::Format(Localization::Get(key), {Localization::Get(RaceTypeName(egg->Race->RaceType))});
    }
    // The pointer leads into shown.planned: the next Leave or ComeBack can change that list and
    // leave it dangling.
    const Reminder* Find(const std::string& body) const {
        for (const Reminder& r : shown.planned)
            if (r.body == body) return &r;
        return nullptr;
    }
    /// The egg reminder just planned for `egg`, whichever of its texts it uses.
    std::string EggBody(const EggGuyData* egg) const {
        // Tries each text of the rotation in turn; an empty result means that no reminder for this
        // egg's race is planned.
        for (int n = 0; n < PushManager::ROTATION; ++n)
            if (const Reminder* r = Find(Text("eggReadyPush" + std::to_string(n), egg))) return r->body;
        return "";
    }
    void OpenMainMenu() {
        // A failed ASSERT here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
        h->Frames(2);
    }

    // Declared before the harness, so it is already installed when the engine starts and still
    // there when the engine goes.
    RecordingNotifications shown;
    std::unique_ptr<FightHarness> h;
    WallClock::Instant start;
};

TEST_F(Reminders, OneTripAwayPlansEachKindAtItsMoment) {
    // Two hot eggs: only the one later in the catalogue gets a reminder.
    EggGuyData* earlier = eggs()[1];
    EggGuyData* later = eggs()[5];
    // The texts name the race, so two eggs of one race would have the same reminder and the test
    // could not tell which was planned.
    ASSERT_NE(earlier->Race, later->Race);
    Heat(earlier);
    Heat(later);
    // The daily objective is done: the next one comes at 17:00 local time.
    objectives().CurrentObjectiveList[0] = &objectives().DailyCompleteObj;
    // An endless run paid three hours ago.
    MainMenuHandler::EndlessIsFree = false;
    Prefs::Encrypted().SetLong(MainMenuHandler::LAST_ENDLESS_TIME_KEY, GameClock::GetEpochTime() - 3 * 3600);

    Leave();
    // One each for the egg, the daily objective, the endless run and the come-back; a fifth would
    // mean the earlier egg got its own.
    ASSERT_EQ(shown.planned.size(), 4u);

    const Reminder* egg = Find(Text("eggReadyPush0", later));
    ASSERT_NE(egg, nullptr) << EggBody(later);
    EXPECT_EQ(egg->fireAt, start + minutes(later->Race->MinutesNeededForFullFill));

    const Reminder* daily = Find(Localization::Get("dailyMissionPush0"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->fireAt, WallClock::FromUtc(2026, 6, 15, 15, 0, 0)) << "17:00 in Berlin";
    EXPECT_EQ(daily->localTime, "2026-06-15 17:00:00");

    const Reminder* endless = Find(Localization::Get("endlessPush0"));
    ASSERT_NE(endless, nullptr);
    // Paid 3 hours ago and due 24 hours after that, so 21 hours from now.
    EXPECT_EQ(endless->fireAt, start - hours(3) + hours(24)) << "a day after the paid run";

    const Reminder* comeBack = Find(Text("ComeBackPush", UserManager::ChoosenEggGuy()));
    ASSERT_NE(comeBack, nullptr);
    EXPECT_EQ(comeBack->fireAt, start + hours(24 * PushManager::COME_BACK_DAYS));
    // The date is kept as local-time ticks, unlike the endless time above, which is in epoch
    // seconds.
    EXPECT_EQ(Prefs::Encrypted().GetLong(PushManager::COME_BACK_DATE_KEY, 0),
              GameClock::LocalNow().AddSeconds(PushManager::COME_BACK_DAYS * DAY).ticks);
    EXPECT_FALSE(Prefs::Encrypted().IsDirty()) << "the come-back date is saved with the rest";
}

TEST_F(Reminders, NothingButTheComeBackWhenNoEggIsHotTheDailyIsOpenAndEndlessIsFree) {
    // These two check the starting state: a daily objective already complete would add a second
    // reminder and spoil the count below.
    ASSERT_NE(objectives().CurrentObjectiveList[0], nullptr);
    ASSERT_NE(objectives().CurrentObjectiveList[0]->Type, ObjectiveHolder::ObjTypes::DailyComplete);
    Leave();
    ASSERT_EQ(shown.planned.size(), 1u);
    EXPECT_EQ(shown.planned[0].body, Text("ComeBackPush", UserManager::ChoosenEggGuy()));
}

TEST_F(Reminders, AReminderLessThanThreeMinutesAheadIsDropped) {
    struct Case {
        int secondsAhead;
        bool planned;
    };
    // Three minutes is 180 seconds and the limit itself still counts: 179 is dropped, 180 planned,
    // and a moment already past is dropped as well.
    for (const Case c : {Case{179, false}, Case{180, true}, Case{-60, false}}) {
        SCOPED_TRACE(c.secondsAhead);
        // Each case counts from an empty list; otherwise the reminder planned at 180 would still
        // be there for the case at -60.
        shown.planned.clear();
        EXPECT_EQ(push()->SetLocalPush("Come and fight", GameClock::LocalNow().AddSeconds(c.secondsAhead)), c.planned);
        ASSERT_EQ(shown.planned.size(), c.planned ? 1u : 0u);
        if (c.planned) {
            EXPECT_EQ(shown.planned[0].fireAt, start + seconds(c.secondsAhead));
        }
    }
}

TEST_F(Reminders, TheEggTextsRotateAndADroppedReminderKeepsItsTurn) {
    EggGuyData* egg = eggs()[0];
    Heat(egg);
    // A reference into the race's own data, so the change reaches every egg of that race until the
    // authored value is put back.
    std::int32_t& fill = egg->Race->MinutesNeededForFullFill;
    const std::int32_t authored = fill;
    // Two minutes to cool: too soon to remind, so this trip uses no text.
    fill = 2;
    Leave();
    EXPECT_EQ(EggBody(egg), "");
    // The key must not exist at all: a dropped reminder does not even write the counter.
    EXPECT_FALSE(Prefs::Encrypted().HasKey(PushManager::EGG_COUNTER_KEY));
    fill = authored;
    // Text 0 comes first because the dropped trip used none; after text 5 the seventh trip starts
    // again at 0.
    for (int n : {0, 1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(n);
        // Without coming back first, the next Leave would belong to the same trip away and plan
        // nothing new.
        ComeBack();
        Leave();
        EXPECT_EQ(EggBody(egg), Text("eggReadyPush" + std::to_string(n), egg));
    }
}

TEST_F(Reminders, AnEndlessRunLongAgoGetsNoReminderAndKeepsItsTurn) {
    MainMenuHandler::EndlessIsFree = false;
    // A day after a run two days old is already a day in the past, so the reminder is dropped by
    // the three-minute rule.
    Prefs::Encrypted().SetLong(MainMenuHandler::LAST_ENDLESS_TIME_KEY, GameClock::GetEpochTime() - 2 * DAY);
    Leave();
    EXPECT_EQ(Find(Localization::Get("endlessPush0")), nullptr);
    EXPECT_FALSE(Prefs::Encrypted().HasKey(PushManager::ENDLESS_COUNTER_KEY));
}

TEST_F(Reminders, ComingBackWithdrawsThemAndQuittingIsLeavingOnce) {
    EggGuyData* egg = eggs()[0];
    Heat(egg);
    auto eggTurn = [] { return Prefs::Encrypted().GetInt(PushManager::EGG_COUNTER_KEY, 0); };
    Leave();
    // The egg's reminder and the come-back one.
    ASSERT_EQ(shown.planned.size(), 2u);
    ASSERT_EQ(eggTurn(), 1);
    // The window closed while minimised: the same trip away, planned already.
    const int clears = shown.clears;
    Engine::Get().PostAppEvent(AppEvent::QuitRequested);
    // The list would look much the same if it were planned again, so the count of clears and the
    // egg's turn are checked instead.
    EXPECT_EQ(shown.clears, clears);
    EXPECT_EQ(eggTurn(), 1);

    ComeBack();
    EXPECT_TRUE(shown.planned.empty()) << "a player who is back is not reminded";
    // Closing the desktop game is leaving it too.
    Engine::Get().PostAppEvent(AppEvent::QuitRequested);
    EXPECT_EQ(shown.planned.size(), 2u);
    // Text 1 shows that this quit counted as a second trip, while the quit during the first trip
    // took no turn.
    EXPECT_EQ(EggBody(egg), Text("eggReadyPush1", egg));
}

TEST_F(Reminders, TheComeBackRewardIsPaidOnceAfterTheWeek) {
    // This trip stores the come-back date that the steps below are measured against.
    Leave();
    ComeBack();
    const std::int32_t gold = UserManager::GoldCount();
    struct Step {
        int daysAway;
        std::int32_t goldAfter;
    };
    // Six days is too early, eight pays, and nine must leave the gold as it was after eight. The
    // plain 10000 in the last step also pins the value of COME_BACK_GOLD.
    for (const Step s : {Step{6, gold}, Step{8, gold + PushManager::COME_BACK_GOLD}, Step{9, gold + 10000}}) {
        SCOPED_TRACE(s.daysAway);
        // Set from the start each time, not added up: the clock stands at day 6, then 8, then 9.
        h->clock().Set(start + hours(24 * s.daysAway));
        // The reward is paid as the main menu loads. No leaving is posted between the steps, as
        // that could plan a new come-back date.
        OpenMainMenu();
        EXPECT_EQ(UserManager::GoldCount(), s.goldAfter);
    }
    EXPECT_TRUE(Prefs::Encrypted().GetBool(PushManager::COME_BACK_SENT_KEY, false));
    Leave();
    // No egg is hot, the daily is open and endless is free, so the come-back was the only reminder
    // left to plan.
    EXPECT_TRUE(shown.planned.empty()) << "no come-back reminder once it was paid";
}

}  // namespace
}  // namespace kav::test
