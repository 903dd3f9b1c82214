// Matches, rounds and the endless mode through the harness: time-outs and
// knock-outs, a round decided once, the events and their order, the reload
// between rounds, the end of a match and the rematch, the saved totals and
// the win ratio.

#include "fight/FightHarness.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/Prefs.h"
#include "powers/EggSuperPowerController.h"

#include <limits>

namespace kav::test {
namespace {

std::vector<std::string> events;
void OnRoundEnded() { events.push_back("RoundEnded"); }
void OnMatchEnd() { events.push_back("MatchEnd"); }
void OnPerfectWin() { events.push_back("PerfectWin"); }
void OnSuperWin() { events.push_back("SuperWin"); }
void OnGameEnded() { events.push_back("GameEnded"); }
void OnGameStarted() { events.push_back("GameStarted"); }
void OnCameraFadeOut() { events.push_back("CameraFadeOut"); }
void OnNewOpponent() { events.push_back("NewSurvivalOpponentArrived"); }

// Records the match's and the hub's events for the life of a test.
class EventLog {
public:
    EventLog() {
        events.clear();
        MatchManager::RoundEnded.Subscribe(&OnRoundEnded);
        GameEventManager::MatchEnd.Subscribe(&OnMatchEnd);
        MatchManager::PerfectWin.Subscribe(&OnPerfectWin);
        MatchManager::SuperWin.Subscribe(&OnSuperWin);
        MatchManager::GameEnded.Subscribe(&OnGameEnded);
        MatchManager::GameStarted.Subscribe(&OnGameStarted);
        GameEventManager::CameraFadeOut.Subscribe(&OnCameraFadeOut);
        MatchManager::NewSurvivalOpponentArrived.Subscribe(&OnNewOpponent);
    }
    ~EventLog() {
        MatchManager::RoundEnded.Unsubscribe(&OnRoundEnded);
        GameEventManager::MatchEnd.Unsubscribe(&OnMatchEnd);
        MatchManager::PerfectWin.Unsubscribe(&OnPerfectWin);
        MatchManager::SuperWin.Unsubscribe(&OnSuperWin);
        MatchManager::GameEnded.Unsubscribe(&OnGameEnded);
        MatchManager::GameStarted.Unsubscribe(&OnGameStarted);
        GameEventManager::CameraFadeOut.Unsubscribe(&OnCameraFadeOut);
        MatchManager::NewSurvivalOpponentArrived.Unsubscribe(&OnNewOpponent);
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

using Strings = std::vector<std::string>;

// Starts the harness's fight and runs up to the start of round one.
void StartRound(FightHarness& h) {
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
}

// Ends the running round by the clock: the player keeps `playerRatio` of its
// health and the computer `computerRatio`.
void TimeOut(FightHarness& h, float playerRatio, float computerRatio) {
    h.player()->SetHealth(h.player()->MaxHealth * playerRatio);
    h.opponent()->SetHealth(h.opponent()->MaxHealth * computerRatio);
    h.fight()->timeRemainig = 0.001f;
    h.Frame();
}

// Breaks an egg the way a blow does.
void KnockOut(EggController* egg) { egg->SetReducedHealth(0); }

// Runs until the arena has been loaded again and its round has started.
// A new round builds a new fight object. The old one is recognised by its
// handle, not its address: the allocator may give the new one the same place.
void NextRound(FightHarness& h) {
    Ref<GameManager> old(h.fight());
    ASSERT_TRUE(h.RunUntil([&] { return !old && h.fight() && GameManager::GameInProgress; }, 15));
}

TEST(MatchTimeOut, TheHealthierRatioWinsAndEqualRatiosGoToThePlayer) {
    struct Case {
        float player, computer;
        bool userWins;
    };
    for (Case c : {Case{1, 1, true}, Case{0.5f, 0.5f, true}, Case{0.4f, 0.5f, false}, Case{0.6f, 0.5f, true}}) {
        SCOPED_TRACE(testing::Message() << c.player << " vs " << c.computer);
        FightHarness h;
        StartRound(h);
        TimeOut(h, c.player, c.computer);
        MatchManager* m = h.match();
        EXPECT_FALSE(GameManager::GameInProgress);
        EXPECT_EQ(m->Player1WinCount, c.userWins ? 1 : 0);
        EXPECT_EQ(m->Player2WinCount, c.userWins ? 0 : 1);
        EXPECT_EQ(MatchManager::LastWinnerWasUser, c.userWins);
        ASSERT_EQ(m->roundResults.size(), 1u);
        EXPECT_EQ(m->roundResults[0].reason, MatchManager::RoundResult::Reason::TimeOut);
    }
}

TEST(MatchRoundEnd, ARoundIsDecidedOnceWhenTheClockAndAKnockOutCoincide) {
    FightHarness h;
    EventLog log;
    StartRound(h);
    log.Take();
    // The clock runs out in the same moment as the computer's egg breaks.
    h.fight()->timeRemainig = 0;
    KnockOut(h.opponent());
    h.match()->MatchEndCalculation();
    h.Frame();
    MatchManager* m = h.match();
    EXPECT_EQ(m->Player1WinCount + m->Player2WinCount, 1);
    EXPECT_EQ(m->RoundCount, 2);
    EXPECT_EQ(m->roundResults.size(), 1u);
    const Strings ev = log.Take();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "RoundEnded"), 1);
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "MatchEnd"), 1);
}

TEST(MatchRoundEnd, TheFirstBreakDecidesWhenBothEggsBreak) {
    FightHarness h;
    StartRound(h);
    KnockOut(h.opponent());
    KnockOut(h.player());
    EXPECT_EQ(h.match()->Player1WinCount, 1);
    EXPECT_EQ(h.match()->Player2WinCount, 0);
    EXPECT_TRUE(MatchManager::LastWinnerWasUser);
}

TEST(MatchKnockOut, WhoWinsAndHowTheWinIsPraised) {
    struct Case {
        const char* name;
        float playerHealthRatio;  // before the knock-out
        bool playerBreaks;
        bool immune;
        Strings expected;  // match events, in order
    };
    const Case cases[] = {
        {"perfect", 1, false, false, {"PerfectWin", "RoundEnded", "MatchEnd", "CameraFadeOut"}},
        {"hurt", 0.5f, false, false, {"RoundEnded", "MatchEnd", "CameraFadeOut"}},
        {"super perfect", 1, false, true, {"SuperWin", "PerfectWin", "RoundEnded", "MatchEnd", "CameraFadeOut"}},
        {"player breaks", 1, true, false, {"RoundEnded", "MatchEnd", "CameraFadeOut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FightHarness h;
        EventLog log;
        StartRound(h);
        log.Take();
        EggController* player = h.player();
        player->SetHealth(player->MaxHealth * c.playerHealthRatio);
        if (c.immune) {
            auto* powers = player->gameObject()->GetComponent<EggSuperPowerController>();
            if (!powers) powers = player->gameObject()->AddComponent<EggSuperPowerController>();
            powers->PowerImmunityOn = true;
        }
        KnockOut(c.playerBreaks ? player : h.opponent());
        EXPECT_EQ(log.Take(), c.expected);
        MatchManager* m = h.match();
        EXPECT_EQ(m->Player1WinCount, c.playerBreaks ? 0 : 1);
        EXPECT_EQ(m->Player2WinCount, c.playerBreaks ? 1 : 0);
        EXPECT_EQ(m->PerfectFinish, !c.playerBreaks && c.playerHealthRatio == 1);
        EXPECT_EQ(m->SuperFinish, c.immune);
        EXPECT_TRUE(MatchManager::isGameEnd);
        EXPECT_EQ(GameEventManager::GameStateCurrent(), GameEventManager::GameState::GameRoundOver);
    }
}

TEST(MatchRounds, TheArenaReloadsFourSecondsAfterARoundAndTheMatchManagerSurvives) {
    FightHarness h;
    StartRound(h);
    MatchManager* m = h.match();
    GameManager* first = h.fight();
    TimeOut(h, 1, 1);
    const float endedAt = Time::time;
    h.RunFor(MatchManager::ROUND_END_DELAY - 0.1f);
    EXPECT_EQ(h.fight(), first);
    EXPECT_TRUE(MatchManager::isGameEnd);
    // By handle, not address: the new fight object may take the old one's place.
    Ref<GameManager> firstRef(first);
    ASSERT_TRUE(h.RunUntil([&] { return !firstRef && h.fight(); }, 1));
    EXPECT_NEAR(Time::time - endedAt, MatchManager::ROUND_END_DELAY, 0.05f);
    // The new load's copy removed itself; the match goes on in the same manager.
    EXPECT_EQ(h.match(), m);
    h.Frame();
    int managers = 0;
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        for (auto& o : s->objects())
            if (!o->isDestroying() && o->GetComponent<MatchManager>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_FALSE(MatchManager::isGameEnd);
    EXPECT_EQ(m->RoundCount, 2);
    EXPECT_EQ(m->Player1WinCount, 1);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_EQ(GameEventManager::GameStateCurrent(), GameEventManager::GameState::GameRoundStarted);
}

TEST(MatchRounds, OneWinEachPlaysAThirdRound) {
    FightHarness h;
    StartRound(h);
    TimeOut(h, 1, 0.5f);  // player
    NextRound(h);
    TimeOut(h, 0.2f, 0.5f);  // computer
    NextRound(h);
    MatchManager* m = h.match();
    EXPECT_EQ(m->RoundCount, 3);
    EXPECT_EQ(m->Player1WinCount, 1);
    EXPECT_EQ(m->Player2WinCount, 1);
    EXPECT_FALSE(m->toReset);
}

TEST(MatchEnd, TwoWinsEndTheMatchCountTheTotalsAndARematchStartsANewMatch) {
    FightHarness h;
    // An arena without the screens after a match rematches by itself.
    MatchManager::ShowScreensAfterMatch = false;
    EventLog log;
    StartRound(h);
    TimeOut(h, 1, 0.5f);
    NextRound(h);
    log.Take();
    TimeOut(h, 1, 0.5f);
    MatchManager* m = h.match();
    EXPECT_TRUE(m->DidUserWin());
    EXPECT_TRUE(m->toReset);
    // No fade: the match is over.
    EXPECT_EQ(log.Take(), (Strings{"RoundEnded", "MatchEnd"}));
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalWinCount", -1), 1);
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalMatchCount", -1), 1);
    EXPECT_FLOAT_EQ(MatchManager::GetWinRatio(), 1);

    h.RunFor(MatchManager::ROUND_END_DELAY - 0.1f);
    EXPECT_TRUE(log.Take().empty());
    h.RunFor(0.2f);
    EXPECT_EQ(log.Take(), Strings{"GameEnded"});

    // The rematch: the same arena, a new match in the same manager.
    Ref<GameManager> old(h.fight());
    ASSERT_TRUE(h.RunUntil([&] { return !old && h.fight(); }, MatchManager::REMATCH_DELAY + 1));
    h.Frame();
    EXPECT_EQ(h.match(), m);
    EXPECT_EQ(log.Take(), Strings{"GameStarted"});
    EXPECT_EQ(m->RoundCount, 1);
    EXPECT_EQ(m->Player1WinCount, 0);
    EXPECT_EQ(m->Player2WinCount, 0);
    EXPECT_FALSE(m->toReset);
    EXPECT_TRUE(m->roundResults.empty());
}

TEST(MatchEnd, ALostMatchCountsAMatchButNoWin) {
    FightHarness h;
    StartRound(h);
    EXPECT_FLOAT_EQ(MatchManager::GetWinRatio(), 0.5f);
    EXPECT_FALSE(Prefs::Encrypted().HasKey("TotalMatchCount"));
    KnockOut(h.player());
    NextRound(h);
    KnockOut(h.player());
    EXPECT_FALSE(h.match()->DidUserWin());
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalWinCount", 0), 0);
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalMatchCount", 0), 1);
    EXPECT_FLOAT_EQ(MatchManager::GetWinRatio(), 0);
}

TEST(MatchEnd, TotalsAtTheLargestIntStayThereInsteadOfWrapping) {
    constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
    FightHarness h;
    Prefs::Encrypted().SetInt("TotalWinCount", MAX);
    Prefs::Encrypted().SetInt("TotalMatchCount", MAX);
    StartRound(h);
    TimeOut(h, 1, 0.5f);
    NextRound(h);
    TimeOut(h, 1, 0.5f);
    ASSERT_TRUE(h.match()->DidUserWin());
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalWinCount", 0), MAX);
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalMatchCount", 0), MAX);
    EXPECT_FLOAT_EQ(MatchManager::GetWinRatio(), 1);
}

TEST(MatchWinRatio, ReadsTheSavedTotals) {
    struct Case {
        bool saved;
        int wins, matches;
        float ratio;
    };
    // A damaged count of no matches reads as no history instead of dividing by zero.
    for (Case c : {Case{false, 0, 0, 0.5f}, Case{true, 0, 1, 0}, Case{true, 3, 4, 0.75f}, Case{true, 2, 0, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.wins << "/" << c.matches);
        FightHarness h;
        if (c.saved) {
            Prefs::Encrypted().SetInt("TotalWinCount", c.wins);
            Prefs::Encrypted().SetInt("TotalMatchCount", c.matches);
        }
        EXPECT_FLOAT_EQ(MatchManager::GetWinRatio(), c.ratio);
    }
}

TEST(MatchEndless, BrokenOpponentsAreCountedAndReplacedUntilThePlayerBreaks) {
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    FightHarness h;
    EventLog log;
    StartRound(h);
    log.Take();
    MatchManager* m = h.match();
    for (int i = 1; i <= 3; ++i) {
        EggController* opponent = h.opponent();
        const int race = opponent->SelectedEgg->Race->Index;
        const int before = MatchManager::EndlessCrackCounts.at(static_cast<size_t>(race));
        KnockOut(opponent);
        EXPECT_EQ(MatchManager::EndlessTotalEggCount, i);
        EXPECT_EQ(MatchManager::EndlessCrackCounts[static_cast<size_t>(race)], before + 1);
        EXPECT_NE(h.opponent(), opponent);
        EXPECT_EQ(log.Take(), Strings{"NewSurvivalOpponentArrived"});
        // No round end, no slow motion of the match: the fight goes on.
        EXPECT_TRUE(GameManager::GameInProgress);
        h.RunFor(3);
    }
    KnockOut(h.player());
    EXPECT_EQ(m->Player1WinCount, 2);
    EXPECT_TRUE(MatchManager::LastWinnerWasUser);
    EXPECT_TRUE(m->DidUserWin());
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalWinCount", 0), 1);
    EXPECT_EQ(Prefs::Encrypted().GetInt("TotalMatchCount", 0), 1);
    EXPECT_EQ(m->roundResults.back().reason, MatchManager::RoundResult::Reason::EndlessOver);
}

TEST(MatchLifecycle, LoadingTheMainMenuEndsTheMatchManager) {
    FightHarness h;
    SceneManager::Register("MainMenu01", 2, [](Scene&) {});
    StartRound(h);
    ASSERT_NE(h.match(), nullptr);
    SceneManager::LoadScene("MainMenu01");
    h.Frames(2);
    EXPECT_EQ(h.match(), nullptr);
}

}  // namespace
}  // namespace kav::test
