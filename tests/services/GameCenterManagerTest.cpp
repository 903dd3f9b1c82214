// GameCenterManager over a scripted game service: the badge's choice of the
// best rank, the start-up chain of rank loads (queued, never dropped), the
// endless run's report and achievement, the saved win count, and a service
// that cannot sign the player in.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/CatalogueFixture.h"
#include "core/LeaderboardRanks.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/sdk/FakeGameService.h"
#include "services/GameCenterManager.h"

namespace kav::test {
namespace {

using Scope = GameService::TimeScope;
using GCM = GameCenterManager;

// Puts a scripted service and a small text table under the manager. Tests set the service's fields
// before Start, because sign-in and the first rank loads begin there.
class GameCenter : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        GameService::SetCurrent(&service);
        GCM::ResetStaticsForTests();
        // A table of its own keeps the expected strings independent of the game's texts. The rank
        // replaces {0}, so a level rank of 5 reads "#5 in level"; the Turkish column is filler.
        Localization::LoadText(
            "key,English,Turkish\nMostWinRank,#{0} in wins,x\nLevelRank,#{0} in level,x\nLocalPlayerRank,#{0} "
            "met,x\nWealthRank,#{0} in wealth,x\nEndlessRank,#{0} endless,x\n",
            "test table");
    }
    void TearDown() override {
        if (holder) GameObject::Destroy(holder);
        // One frame runs after Destroy with the service still registered, so the manager can go
        // before the things it uses are taken away. The base class is torn down last, in reverse
        // of SetUp.
        Frames(1);
        GameService::SetCurrent(nullptr);
        GCM::ResetStaticsForTests();
        MatchManager::ResetStaticsForTests();
        Localization::Clear();
        CatalogueTest::TearDown();
    }
    // With a service that answers at once, sign-in and the whole chain of loads are over when this
    // returns. With deferred set, the sign-in is still waiting for its answer.
    GCM* Start() {
        holder = GameObject::Create("Managers");
        holder->AddComponent<UserManager>();
        GCM* m = holder->AddComponent<GCM>();
        Frames(1);
        return m;
    }
    std::vector<std::string> LoadedBoards() const {
        std::vector<std::string> boards;
        for (const auto& load : service.rankLoads) boards.push_back(load.first);
        return boards;
    }

    FakeGameService service;
    GameObject* holder = nullptr;
};

TEST_F(GameCenter, TheBadgeTextComesFromTheBestRankTiesGoingToTheLaterRule) {
    struct Case {
        std::int32_t unique, wealth, level, mostWins, endless;
        const char* text;
        const char* board;
    };
    const std::int32_t N = GCM::NO_RANK;
    // A lower number is the better rank. Where level and most wins both stand at 5, level wins,
    // and where wealth and endless both stand at 7, endless wins. The order of the columns is not
    // the order of the rules.
    const Case cases[] = {
        {N, N, N, N, N, "", GCM::MostWinLeaderboard},  // no rank anywhere: nothing recorded
        {N, N, 5, 5, N, "#5 in level", GCM::LevelLeaderboard},
        {N, N, 9, 4, N, "#4 in wins", GCM::MostWinLeaderboard},
        {3, 7, N, N, N, "#3 met", GCM::LocalPlayerLeaderboard},
        {N, 7, N, N, 7, "#7 endless", GCM::EndlessLeaderboard},
        {N, 6, N, N, 7, "#6 in wealth", GCM::WealtiestLeaderboard},
        {N, N, N, N, 12, "#12 endless", GCM::EndlessLeaderboard},
    };
    GCM* m = Start();
    for (const Case& c : cases) {
        // The manager keeps its best board and rank between calls, so both are put back; otherwise
        // the rank 3 of one case could still beat the 7 of the next.
        m->highestLeaderBoard = GCM::MostWinLeaderboard;
        m->HighestRank = N;
        m->LocalPlayerScore = c.unique;
        m->WealthScore = c.wealth;
        m->LevelScore = c.level;
        m->MostWinScore = c.mostWins;
        m->EndlessScore = c.endless;
        EXPECT_EQ(m->GetFormatedHighestRank(), c.text) << c.text;
        EXPECT_EQ(m->highestLeaderBoard, c.board) << c.text;
        // The case with no rank has an empty text and is left out here, since it has nothing to
        // record.
        if (*c.text) {
            EXPECT_NE(m->HighestRank, N) << c.text;
        }
    }
}

TEST_F(GameCenter, TheStartUpChainLoadsEveryRankInTurnThenTheBadgeIsReady) {
    service.deferred = true;
    // The first number is the rank the manager takes over, as the later check of LevelScore
    // against 3 shows. Boards without an entry stand for a player with no score.
    service.ranks[GCM::LevelLeaderboard] = {3, 20, 9};
    service.ranks[GCM::EndlessLeaderboard] = {1, 37, 2};
    int changes = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&changes};
    LeaderboardRanks::RankingChanged.Subscribe(&counter, &Counter::Hit);
    GCM* m = Start();
    // The first answer waiting is the one to the sign-in. It releases a single load, which stays
    // unanswered, so the manager must still report that it is loading.
    service.AnswerNext();  // signed in: the first load goes out, alone
    EXPECT_EQ(LoadedBoards(), std::vector<std::string>{GCM::LocalPlayerLeaderboard});
    EXPECT_TRUE(m->ScoreLoading);
    // Each answer sends out the next load, so this has to go on through requests that were not yet
    // there when it was called.
    service.AnswerAll();
    // The counter lives on this function's stack and must be off the event before the function
    // ends.
    LeaderboardRanks::RankingChanged.Unsubscribe(&counter, &Counter::Hit);

    const std::vector<std::string> chain = {GCM::LocalPlayerLeaderboard, GCM::WealtiestLeaderboard,
                                            GCM::LevelLeaderboard, GCM::MostWinLeaderboard, GCM::EndlessLeaderboard};
    EXPECT_EQ(LoadedBoards(), chain);
    EXPECT_EQ(service.rankLoads.back().second, Scope::Week) << "the endless board ranks this week";
    EXPECT_EQ(service.rankLoads[2].second, Scope::AllTime);
    EXPECT_TRUE(GCM::RankingReady);
    // Listeners hear once that the ranking is ready, not once for each of the five loads.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m->LevelScore, 3);
    EXPECT_EQ(m->EndlessScore, 1);
    EXPECT_EQ(m->WealthScore, GCM::NO_RANK) << "rank 0 (no score) leaves no rank";
    // Endless at 1 beats level at 3; the other three boards gave no rank.
    EXPECT_EQ(LeaderboardRanks::Current().FormattedHighestRank(), "#1 endless");
    EXPECT_FALSE(m->ScoreLoading);
}

TEST_F(GameCenter, ALoadAskedForWhileOneRunsWaitsItsTurnAndItsCallbackRuns) {
    GCM* m = Start();  // the chain has run (answers at once)
    service.deferred = true;
    service.rankLoads.clear();
    std::vector<int> done;
    // This load goes out at once, and the two after it wait in the manager, not in the service.
    // Their callbacks write to a local list, so they must all have run before the test ends.
    m->LoadScoreFromLeaderboard(GCM::LevelLeaderboard, false, [&] { done.push_back(1); });
    m->LoadScoreFromLeaderboard(GCM::WealtiestLeaderboard, false, [&] { done.push_back(2); });
    m->LoadScoreFromLeaderboard(GCM::MostWinLeaderboard, false, [&] { done.push_back(3); });
    EXPECT_EQ(service.waiting(), 1u) << "one load at a time";
    // Offline covers exactly one answer, that of the level board. Its callback still runs, so 1
    // stands in the list, and the queue moves on to wealth and then to most wins.
    service.offline = true;  // a failed load still lets the next one go
    service.AnswerNext();
    service.offline = false;
    service.AnswerAll();
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(LoadedBoards(), (std::vector<std::string>{GCM::LevelLeaderboard, GCM::WealtiestLeaderboard,
                                                        GCM::MostWinLeaderboard}));
    EXPECT_TRUE(Log::CapturedContains("Problem at loadingScores of LevelLeaderboard"));
}

TEST_F(GameCenter, AnEndlessRunOf37ReportsItAndTheAchievementNeverGoesDown) {
    GCM* m = Start();
    // The start may have sent reports of its own, so the list is emptied to count from here.
    service.scoreReports.clear();
    m->SendEndlessScore(37);
    ASSERT_EQ(service.scoreReports.size(), 1u);
    EXPECT_EQ(service.scoreReports[0].board, GCM::EndlessLeaderboard);
    EXPECT_EQ(service.scoreReports[0].value, 37);
    ASSERT_EQ(service.achievementReports.size(), 1u);
    EXPECT_EQ(service.achievementReports[0].first, GCM::CrackCountAchievement);
    EXPECT_DOUBLE_EQ(service.achievementReports[0].second, 37.0);

    // Progress is the run's count as a percentage, capped at 100: 37 gives 37, 12 is lower and
    // sends no achievement report, and 250 gives 100.
    m->SendEndlessScore(12);  // a shorter run: the board hears it, the progress stays
    EXPECT_EQ(service.achievementReports.size(), 1u);
    EXPECT_DOUBLE_EQ(service.achievements[GCM::CrackCountAchievement], 37.0);
    m->SendEndlessScore(250);
    EXPECT_DOUBLE_EQ(service.achievementReports.back().second, 100.0);
}

TEST_F(GameCenter, TheEndOfAnEndlessRunReportsItsCracks) {
    Start();
    service.scoreReports.clear();
    GameObject* arena = GameObject::Create("MatchManager");
    MatchManager* match = arena->AddComponent<MatchManager>();
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    MatchManager::EndlessTotalEggCount = 37;
    // The round's result must be in the list before the event is raised, since the event itself
    // carries no data and the handler has to look at the match's state.
    match->roundResults.push_back({1, true, MatchManager::RoundResult::Reason::EndlessOver});
    MatchManager::RoundEnded.Raise();
    ASSERT_EQ(service.scoreReports.size(), 1u);
    EXPECT_EQ(service.scoreReports[0].value, 37);
    MatchManager::CurrentGameMode = MatchManager::GameType::Single;
    // The egg count is still 37 here, so it is the changed mode and reason that keep the handler
    // silent.
    match->roundResults.back().reason = MatchManager::RoundResult::Reason::KnockOut;
    MatchManager::RoundEnded.Raise();  // a round of a normal match reports nothing
    EXPECT_EQ(service.scoreReports.size(), 1u);
    GameObject::Destroy(arena);
}

TEST_F(GameCenter, OnlyTheFourRacesHaveUnlockAchievements) {
    GCM* m = Start();
    for (RaceTypes race : {RaceTypes::Chicken, RaceTypes::Duck, RaceTypes::Chameleon, RaceTypes::Parrot,
                           RaceTypes::Penguin, RaceTypes::Owl, RaceTypes::Eagle})
        m->SendRaceUnlockAchievement(race);
    using R = std::pair<std::string, double>;
    // 100 means fully unlocked. Chicken, Owl and Eagle were passed in as well and leave no entry,
    // and the rest stand in the order they were sent.
    EXPECT_EQ(service.achievementReports, (std::vector<R>{{GCM::DuckAchievement, 100}, {GCM::ChameleonAchievement, 100},
                                                          {GCM::ParrotAchievement, 100}, {GCM::PenguinAchievement, 100}}));
}

TEST_F(GameCenter, AWonMatchCountsInTotalWinsOnDiskAndOnTheBoard) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kavrona-gamecenter-wins";
    // An earlier run that broke off may have left its wins here, and the count has to begin at
    // zero.
    std::filesystem::remove_all(dir);
    // The preferences are opened on this folder before the manager starts, so the wins are read
    // from and written to it from the beginning.
    ASSERT_TRUE(Prefs::Open(dir.string()));
    Start();
    service.scoreReports.clear();
    MatchManager::LastWinnerWasUser = true;
    MatchManager::GameEnded.Raise();
    MatchManager::GameEnded.Raise();
    MatchManager::LastWinnerWasUser = false;
    MatchManager::GameEnded.Raise();  // a lost match counts nothing
    // A second store reads the folder while the first is still open, so it sees what has reached
    // the disk and not what the running game holds in memory.
    EncryptedStore onDisk;
    ASSERT_TRUE(onDisk.OpenReadOnly(dir.string()));
    EXPECT_EQ(onDisk.GetInt(GCM::TOTAL_WINS_KEY, 0), 2) << "saved as it is written, not at the next autosave";
    ASSERT_EQ(service.scoreReports.size(), 2u);
    // The board is sent the running total, so the second win reports 2 and not another 1.
    EXPECT_EQ(service.scoreReports[1].board, GCM::MostWinLeaderboard);
    EXPECT_EQ(service.scoreReports[1].value, 2);
    // Closed before the folder is removed, so the store no longer has its files there.
    Prefs::Close();
    std::filesystem::remove_all(dir);
}

TEST_F(GameCenter, TheWalletAndTheLevelGoToTheirBoardsAndReloadTheRank) {
    Start();
    service.scoreReports.clear();
    service.rankLoads.clear();
    // Set after Start, so the wealth rank of 8 can be known only through a reload that follows the
    // new gold count.
    service.ranks[GCM::WealtiestLeaderboard] = {8, 0, 10};
    UserManager::SetGoldCount(1234);
    PlayerLevel::Set(7);
    ASSERT_EQ(service.scoreReports.size(), 2u);
    EXPECT_EQ(service.scoreReports[0].board, GCM::WealtiestLeaderboard);
    EXPECT_EQ(service.scoreReports[0].value, 1234);
    EXPECT_EQ(service.scoreReports[1].board, GCM::LevelLeaderboard);
    EXPECT_EQ(service.scoreReports[1].value, 7);
    EXPECT_EQ(LoadedBoards(), (std::vector<std::string>{GCM::WealtiestLeaderboard, GCM::LevelLeaderboard}));
    // Despite its name, WealthScore holds the rank on the board: 8, not the 1234 gold that was
    // reported.
    EXPECT_EQ(GCM::TryInstance()->WealthScore, 8);
}

TEST_F(GameCenter, WithoutASignInNothingIsReportedAndTheFailureIsLoggedOnce) {
    // Refused from the start. Each call after it would send a report if the player were signed in,
    // so the empty lists show that every one of these routes checks the sign-in first.
    service.signInWorks = false;
    GCM* m = Start();
    UserManager::SetGoldCount(500);
    MatchManager::LastWinnerWasUser = true;
    MatchManager::GameEnded.Raise();
    m->SendEndlessScore(37);
    m->SendRaceUnlockAchievement(RaceTypes::Duck);
    // Several frames pass so that a repeated attempt would show up; the counts of one call and one
    // log line rule it out.
    Frames(10);
    EXPECT_TRUE(service.scoreReports.empty());
    EXPECT_TRUE(service.achievementReports.empty());
    EXPECT_TRUE(service.rankLoads.empty());
    EXPECT_FALSE(GCM::RankingReady);
    EXPECT_EQ(service.authenticateCalls, 1);
    const auto lines = Log::Captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Authentication failed")), 1);
}

}  // namespace
}  // namespace kav::test
