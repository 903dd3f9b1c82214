// Leaderboards and achievements against a real kavrona-server: two players
// ranked on the five boards (ties share a rank, the endless board counts
// this week only), the top bar's badge showing the best of them, an endless
// run's cracks on the board and in the achievement — and a game whose server
// is gone, which logs the failed sign-in once and plays on.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "../fight/FightHarness.h"
#include "app/OnlineServices.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/LeaderBoardMiniHandler.h"
#include "menus/LeaderboardScreen.h"
#include "menus/MainMenuHandler.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "server/ServerTestSupport.h"
#include "services/GameCenterManager.h"

namespace kav::test {
namespace {

using nlohmann::json;
using GCM = GameCenterManager;
using Scope = GameService::TimeScope;

class BoardsOnline : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        online.reset();
        GCM::ResetStaticsForTests();
        MatchManager::ResetStaticsForTests();
    }

    /// The game against the server, signed in to `accountToken`'s account
    /// (none: as the device's player).
    void StartGame(const std::string& accountToken = "") {
        online = std::make_unique<OnlineServices>(HttpServiceSettings{.baseUrl = server.Url()});
        h = std::make_unique<FightHarness>();
        if (!accountToken.empty()) Prefs::Encrypted().SetString(HttpGameService::ACCOUNT_TOKEN_KEY, accountToken);
    }
    /// Frames as the game runs them (the HTTP client is polled by each)
    /// until `done` or `seconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            h->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static GCM& Manager() { return *GCM::TryInstance(); }
    static bool Idle() { return GCM::TryInstance() && !GCM::TryInstance()->ScoreLoading; }
    int Post(const std::string& board, const Player& p, std::int64_t value) {
        return client.Post("/boards/" + board + "/scores", json{{"value", value}}.dump(), p.token).status;
    }
    /// A board as the game's service reads it.
    std::optional<GameService::BoardPage> Page(const std::string& board, Scope scope) {
        std::optional<GameService::BoardPage> page;
        bool answered = false;
        GameService::Current().LoadScores(board, scope, 50, [&](std::optional<GameService::BoardPage> p) {
            page = std::move(p);
            answered = true;
        });
        EXPECT_TRUE(RunUntil([&] { return answered; })) << board;
        return page;
    }

    // Sunday of the week before the one the game plays in.
    TestClock clock{UnixTime(2026, 12, 20, 18)};
    ServerProcess server{clock.ServerArgs()};
    ServerClient client{server};
    std::unique_ptr<OnlineServices> online;
    std::unique_ptr<FightHarness> h;
};

TEST_F(BoardsOnline, TwoAccountsAreRankedWithTiesAndTheWeekAndTheBadgeShowsTheBest) {
    Player rival = client.Account("Rival");
    ASSERT_EQ(Post(GCM::EndlessLeaderboard, rival, 90), 200);  // last week
    ASSERT_EQ(Post(GCM::MostWinLeaderboard, rival, 3), 200);
    ASSERT_EQ(Post(GCM::LevelLeaderboard, rival, 50), 200);
    ASSERT_EQ(Post(GCM::WealtiestLeaderboard, rival, 1000000), 200);
    clock.Set(UnixTime(2026, 12, 23, 12));  // Wednesday: a new week
    Player me = client.Account("Çağla_Öz");
    StartGame(me.token);

    ASSERT_TRUE(RunUntil([] { return GCM::RankingReady; })) << "the start-up chain never finished";
    EXPECT_EQ(GameService::Current().LocalUser().userName, "Çağla_Öz");
    EXPECT_EQ(GameService::Current().LocalUser().id, me.playerId);
    EXPECT_EQ(Manager().MostWinScore, GCM::NO_RANK) << "no score yet: no rank";

    PlayerLevel::Set(20);
    UserManager::SetGoldCount(500);
    MatchManager::LastWinnerWasUser = true;
    MatchManager::GameEnded.Raise();
    Manager().SendEndlessScore(37);
    ASSERT_TRUE(RunUntil([] {
        const GCM& m = Manager();
        return Idle() && m.LevelScore != GCM::NO_RANK && m.WealthScore != GCM::NO_RANK &&
               m.MostWinScore != GCM::NO_RANK && m.EndlessScore != GCM::NO_RANK;
    }));
    EXPECT_EQ(Manager().LevelScore, 2);
    EXPECT_EQ(Manager().WealthScore, 2);
    EXPECT_EQ(Manager().MostWinScore, 2);
    EXPECT_EQ(Manager().EndlessScore, 1) << "the rival's 90 was last week";
    EXPECT_EQ(Manager().LocalPlayerScore, GCM::NO_RANK);

    auto week = Page(GCM::EndlessLeaderboard, Scope::Week);
    ASSERT_TRUE(week);
    ASSERT_EQ(week->entries.size(), 1u);
    EXPECT_EQ(week->entries[0].name, "Çağla_Öz");
    EXPECT_EQ(week->entries[0].value, 37);
    auto allTime = Page(GCM::EndlessLeaderboard, Scope::AllTime);
    ASSERT_TRUE(allTime && allTime->entries.size() == 2u);
    EXPECT_EQ(allTime->entries[0].playerId, rival.playerId);
    EXPECT_EQ(allTime->entries[1].rank, 2);
    ASSERT_TRUE(allTime->me);
    EXPECT_EQ(allTime->me->rank, 2);

    // The level draws level with the rival's: both are first.
    PlayerLevel::Set(50);
    ASSERT_TRUE(RunUntil([] { return Idle() && Manager().LevelScore == 1; }));
    auto level = Page(GCM::LevelLeaderboard, Scope::AllTime);
    ASSERT_TRUE(level && level->entries.size() == 2u);
    EXPECT_EQ(level->entries[0].rank, 1);
    EXPECT_EQ(level->entries[1].rank, 1);

    // Level 1 and endless 1: the tie goes to the later rule, the endless board.
    MainMenuHandler::FirstTimeMenu = true;  // the title screen, with the leaderboard button
    ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
    LeaderBoardMiniHandler* badge = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        badge = Singleton<LeaderBoardMiniHandler>::TryInstance();
        return badge && badge->LeaderBoardIsOpen;
    }));
    EXPECT_EQ(badge->LeaderBoardLabel->text(), "#1 in endless this week");
    EXPECT_EQ(Manager().highestLeaderBoard, GCM::EndlessLeaderboard);
    EXPECT_FLOAT_EQ(badge->GoldenIcon->color.a, 1.f);

    // The menu's leaderboard button opens the board screen on that board.
    h->input().TapNamed("LeaderboardButton");
    LeaderboardScreen* screen = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        screen = Singleton<LeaderboardScreen>::TryInstance();
        return screen && screen->state() == LeaderboardScreen::State::Shown;
    }));
    EXPECT_EQ(screen->board(), GCM::EndlessLeaderboard);
    ASSERT_EQ(screen->rows().size(), 1u);
    EXPECT_EQ(screen->rows()[0].name, "Çağla_Öz");

    Reply achievements = client.Get("/achievements", me.token);
    ASSERT_EQ(achievements.status, 200) << achievements.text;
    ASSERT_EQ(achievements.body["achievements"].size(), 1u);
    EXPECT_EQ(achievements.body["achievements"][0]["id"], GCM::CrackCountAchievement);
    EXPECT_DOUBLE_EQ(achievements.body["achievements"][0]["percent"].get<double>(), 37.0);
}

TEST_F(BoardsOnline, TheDevicesPlayerPlaysWhenNoAccountIsSignedInItsStaleTokenRenewed) {
    StartGame();
    // A token of an earlier run the server no longer knows.
    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, std::string(64, 'a'));
    ASSERT_TRUE(RunUntil([] { return GCM::RankingReady; }));
    const std::string id = GameService::Current().LocalUser().id;
    EXPECT_FALSE(id.empty());
    Manager().SendEndlessScore(37);
    ASSERT_TRUE(RunUntil([] { return Idle() && Manager().EndlessScore == 1; }));
    auto week = Page(GCM::EndlessLeaderboard, Scope::Week);
    ASSERT_TRUE(week && week->entries.size() == 1u);
    EXPECT_EQ(week->entries[0].playerId, id);
    EXPECT_EQ(week->entries[0].value, 37);
}

TEST_F(BoardsOnline, WithTheServerGoneTheSignInFailsOnceAndTheGamePlaysOn) {
    server.Stop();
    StartGame();
    // The menu's top bar asks for the same sign-in as the manager.
    MainMenuHandler::FirstTimeMenu = true;
    ASSERT_TRUE(h->Load(MainMenuHandler::SCENE_NAME));
    ASSERT_TRUE(RunUntil([] { return Log::CapturedContains("Authentication failed"); }));
    PlayerLevel::Set(4);
    UserManager::SetGoldCount(900);
    MatchManager::LastWinnerWasUser = true;
    MatchManager::GameEnded.Raise();
    Manager().SendEndlessScore(12);
    h->input().TapNamed("LeaderboardButton");
    h->RunFor(3);
    const auto lines = Log::Captured();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Authentication failed")), 1);
    EXPECT_FALSE(Log::CapturedContains("Problem at sending score")) << "nothing is reported without a sign-in";
    EXPECT_FALSE(GCM::RankingReady);
    LeaderboardScreen* screen = Singleton<LeaderboardScreen>::TryInstance();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->state(), LeaderboardScreen::State::Offline);
}

}  // namespace
}  // namespace kav::test
