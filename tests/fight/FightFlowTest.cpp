// A whole fight through the harness: scripted taps aimed at the opponent
// deal damage, an untouched round ends by time-out, and the fight report
// tells what happened.

#include "fight/FightHarness.h"

#include "app/FightReport.h"

namespace kav::test {
namespace {

// Dive toward the opponent (the right half of the screen), then kick at it.
std::string DiveAndKickScript(float from, int attacks) {
    std::string s;
    for (int i = 0; i < attacks; ++i) {
        const float t = from + 2.0f * static_cast<float>(i);
        s += std::to_string(t) + " tap 0.9 0.5\n";
        s += std::to_string(t + 0.3f) + " tap 0.72 0.15\n";
    }
    return s;
}

TEST(FightFlow, TapsAimedAtTheOpponentDealDamageAndLogIt) {
    FightHarnessOptions o;
    o.script = DiveAndKickScript(4.0f, 4);
    FightHarness h(o);
    ASSERT_TRUE(h.Load());
    h.RunFor(12);
    EggController* opponent = h.opponent();
    ASSERT_NE(opponent, nullptr);
    EXPECT_LT(opponent->Health(), opponent->MaxHealth);
    EXPECT_TRUE(Log::CapturedContains("Damage is "));
    // The player was not hurt by its own attacks.
    EXPECT_EQ(h.player()->Health(), h.player()->MaxHealth);
}

TEST(FightFlow, AnUntouchedRoundEndsByTimeOutForThePlayer) {
    FightHarness h;
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    ASSERT_TRUE(h.RunUntil([] { return !GameManager::GameInProgress; }, GameManager::TIME_ROUND + 1));
    MatchManager* m = h.match();
    ASSERT_EQ(m->roundResults.size(), 1u);
    EXPECT_EQ(m->roundResults[0].reason, MatchManager::RoundResult::Reason::TimeOut);
    EXPECT_TRUE(m->roundResults[0].userWon);
    EXPECT_FALSE(Log::CapturedContains("Damage is "));
}

TEST(FightReport, TellsTheHubTheMatchAndBothEggs) {
    FightHarness h;
    nlohmann::json before = FightReport::Build();
    EXPECT_TRUE(before["match"].is_null());
    EXPECT_TRUE(before["eggs"]["player"].is_null());

    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(1);
    h.opponent()->SetHealth(h.opponent()->MaxHealth * 0.5f);
    h.fight()->timeRemainig = 0.001f;
    h.Frame();

    nlohmann::json r = FightReport::Build();
    EXPECT_EQ(r["scene"], "GameScene01");
    EXPECT_EQ(r["gameState"], "GameRoundOver");
    EXPECT_EQ(r["gameInProgress"], false);
    EXPECT_EQ(r["match"]["mode"], "Single");
    EXPECT_EQ(r["match"]["round"], 2);
    EXPECT_EQ(r["match"]["playerWins"], 1);
    EXPECT_EQ(r["match"]["opponentWins"], 0);
    EXPECT_EQ(r["match"]["rounds"][0]["decidedBy"], "timeout");
    EXPECT_EQ(r["match"]["rounds"][0]["winner"], "player");

    const nlohmann::json& player = r["eggs"]["player"];
    const nlohmann::json& opponent = r["eggs"]["opponent"];
    EXPECT_EQ(player["name"], "Egg Player");
    EXPECT_FLOAT_EQ(player["health"].get<float>(), h.player()->MaxHealth);
    EXPECT_FLOAT_EQ(player["maxHealth"].get<float>(), h.player()->MaxHealth);
    EXPECT_FLOAT_EQ(opponent["health"].get<float>(), h.opponent()->MaxHealth * 0.5f);
    EXPECT_EQ(player["currentEggState"], "OnGroundEntered");
    EXPECT_EQ(player["CurrentFlyState"], "WillJump");
    EXPECT_EQ(player["race"], "Chicken");
    const Vector3 p = h.player()->transform().position();
    EXPECT_FLOAT_EQ(player["position"][0].get<float>(), p.x);
    EXPECT_FLOAT_EQ(player["position"][1].get<float>(), p.y);
}

// A run keeps rematching, so the report keeps the matches that ended: two
// rounds won on the clock close a 2 : 0 match for the player.
TEST(FightReport, ListsTheMatchesThatEnded) {
    FightReport::Track();
    FightReport::Track();  // a second call must not record each match twice
    const size_t before = FightReport::Build()["matchesPlayed"].size();
    FightHarness h;
    ASSERT_TRUE(h.Load());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(h.RunUntilRoundStarted(15));
        h.fight()->timeRemainig = 0.001f;
        h.Frame();
    }
    ASSERT_TRUE(h.RunUntil([&] { return FightReport::Build()["matchesPlayed"].size() > before; }, 10));
    const nlohmann::json played = FightReport::Build()["matchesPlayed"];
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_EQ(played.back()["winner"], "player");
    EXPECT_EQ(played.back()["playerWins"], 2);
    EXPECT_EQ(played.back()["opponentWins"], 0);
}

}  // namespace
}  // namespace kav::test
