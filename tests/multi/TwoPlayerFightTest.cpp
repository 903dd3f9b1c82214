// The two-player match: each egg answers only its own player's keys, pad and
// half of the screen, a power steered by taps follows its owner, knock-outs
// decide the rounds and two won rounds the match, and nothing of the
// player's progress (wallet, heat, objectives, win ratio) moves.

#include "fight/FightHarness.h"

#include "app/SimRunner.h"
#include "core/EggGuyData.h"
#include "core/PlayerControls.h"
#include "core/UserManager.h"
#include "fight/MultiInputEggController.h"
#include "menus/TwoPlayerEndScreen.h"
#include "objectives/ObjManager.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/ui/UiLookup.h"
#include "powers/DuckTargetObject.h"

#include <map>
#include <string>
#include <vector>

namespace kav::test {
namespace {

using FlyState = EggController::FlyState;
constexpr float NEARLY_BROKEN = 8;

class TwoPlayerFight : public ::testing::Test {
protected:
    void TearDown() override {
        PlayerControls::ResetToDefaults();
        GameManager::StagedOpponentEgg = nullptr;
    }

    /// Loads the farm for a two-player match (a harness ends with the mode
    /// back at one player) and runs to the round's start.
    static void StartRound(FightHarness& h) {
        MatchManager::CurrentGameMode = MatchManager::GameType::Multi;
        ASSERT_TRUE(h.Load());
        ASSERT_TRUE(h.RunUntilRoundStarted());
    }

    static EggGuyData* Egg(const std::string& name) {
        std::string error;
        EggGuyData* egg = SimRunner::FindEgg(name, error);
        EXPECT_NE(egg, nullptr) << error;
        return egg;
    }
};

// Each line is pressed at a fresh round start; `moves` says whose egg took
// off (0 player one, 1 player two, −1 nobody).
TEST_F(TwoPlayerFight, EachEggDivesOnlyOnItsOwnPlayersInput) {
    struct Case {
        const char* line;
        int moves;
    } cases[] = {
        {"key space", 0},       {"key return", 1},       {"button a 0", 0},      {"button a 1", 1},
        {"tap 0.2 0.5", 0},     {"tap 0.8 0.5", 1},      {"key k", -1},          {"button a 2", -1},
    };
    for (const Case& c : cases) {
        FightHarness h;
        StartRound(h);
        h.RunFor(0.5f);  // the eggs settle on the floor
        ASSERT_TRUE(h.input().Parse(std::string("0 ") + c.line, "case"));
        h.RunFor(0.3f);
        EXPECT_EQ(h.player()->CurrentFlyState == FlyState::WillDash, c.moves == 0) << c.line;
        EXPECT_EQ(h.opponent()->CurrentFlyState == FlyState::WillDash, c.moves == 1) << c.line;
    }
}

TEST_F(TwoPlayerFight, TheSecondJumpKicksAndARebindingTakesEffect) {
    FightHarness h;  // the saved bindings are loaded as the managers start
    PlayerControls::Binding two = PlayerControls::Of(1);
    two.keys[static_cast<size_t>(PlayerControls::Action::Jump)] = Key::K;
    PlayerControls::Set(1, two);
    StartRound(h);
    h.RunFor(0.5f);
    h.input().PressKey(Key::Return);  // no longer player two's
    h.RunFor(0.3f);
    EXPECT_EQ(h.opponent()->CurrentFlyState, FlyState::WillJump);
    h.input().PressKey(Key::K);
    h.RunFor(0.3f);
    EXPECT_EQ(h.opponent()->CurrentFlyState, FlyState::WillDash);
    h.input().PressKey(Key::K);
    h.RunFor(0.1f);
    EXPECT_EQ(h.opponent()->CurrentFlyState, FlyState::AfterDash);
    EXPECT_EQ(h.opponent()->currentEggState, EggController::EggState::OnAirAfterSecondJump);
    EXPECT_EQ(h.player()->CurrentFlyState, FlyState::WillJump);
}

TEST_F(TwoPlayerFight, AKeyboardKickGoesAtTheOtherEggAndTheArrowsShiftIt) {
    // Player one is on the left: its kick points right (tilt below 180),
    // and holding the left arrow turns it further down toward the left.
    std::vector<float> tilts;
    for (bool shifted : {false, true}) {
        FightHarness h;
        StartRound(h);
        h.RunFor(0.5f);
        h.input().PressKey(Key::Space);
        h.RunFor(0.25f);
        if (shifted) h.input().KeyDown(Key::Left);
        h.input().PressKey(Key::Space);
        h.RunFor(0.12f);
        tilts.push_back(Mathf::Repeat360(h.player()->transform().rotationZ()));
    }
    EXPECT_LT(tilts[0], 180.f);
    EXPECT_GT(tilts[1], tilts[0] + 5.f);
}

TEST_F(TwoPlayerFight, TheDuckPowerSendsDucksOnItsOwnersInputOnly) {
    DuckTargetObject::NumberOfEggsHit = 0;
    FightHarness h;
    GameManager::StagedOpponentEgg = Egg("Duck");
    StartRound(h);
    h.RunFor(1.5f);
    h.input().PressKey(Key::I);  // player two's super: the bar is full at the round start
    h.RunFor(1.5f);
    for (int i = 0; i < 4; ++i) {
        h.input().PressKey(Key::Space);
        h.RunFor(0.4f);
    }
    h.RunFor(1.5f);
    EXPECT_EQ(DuckTargetObject::NumberOfEggsHit, 0) << "player one's key sent player two's ducks";
    for (int i = 0; i < 4; ++i) {
        h.input().PressKey(Key::Return);
        h.RunFor(0.4f);
    }
    h.RunFor(1.5f);
    EXPECT_GT(DuckTargetObject::NumberOfEggsHit, 0);
}

TEST_F(TwoPlayerFight, KnockOutsWinTheMatchAndNothingIsPaidOrCounted) {
    // Player one, on a strong egg, dives leaning toward player two and kicks
    // at it, over and over; player two, on the weakest, stands still.
    std::string script;
    for (int i = 0; i < 300; ++i) {
        const std::string t = std::to_string(4 + 1.2 * i);
        script += t + " keydown right\n" + t + " key space\n";
        script += std::to_string(4.25 + 1.2 * i) + " keyup right\n" + std::to_string(4.3 + 1.2 * i) + " key space\n";
    }
    FightHarnessOptions options;
    options.script = script;
    FightHarness h(options);
    MatchManager::CurrentGameMode = MatchManager::GameType::Multi;
    UserManager::SetChoosenEggGuy(Egg("Eagle:3"));
    GameManager::StagedOpponentEgg = Egg("Chicken:0");
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    ASSERT_NE(egg, nullptr);
    const float heat = egg->CurrentHeat();
    const std::int32_t gold = UserManager::GoldCount(), energy = UserManager::EnergyCount();
    std::map<int, std::int32_t> counters;
    for (int kind = 0; kind < 64; ++kind)
        if (auto type = ObjectiveHolder::TypeFromValue(kind)) counters[kind] = ObjManager::Counter(*type);

    ASSERT_TRUE(h.Load());
    // Player two's egg starts each round nearly broken, so the first few
    // blows that land knock it out.
    EggController* weakened = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
            if (GameManager::GameInProgress && h.opponent() && h.opponent() != weakened) {
                weakened = h.opponent();
                weakened->SetHealth(NEARLY_BROKEN);
            }
            return UiLookup::Find(TwoPlayerEndScreen::REMATCH_BUTTON).status == UiLookup::Status::Found;
        },
        300));
    MatchManager* match = h.match();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->Player1WinCount, 2);
    EXPECT_EQ(match->Player2WinCount, 0);
    ASSERT_EQ(match->roundResults.size(), 2u);
    for (const auto& r : match->roundResults)
        EXPECT_EQ(r.reason, MatchManager::RoundResult::Reason::KnockOut) << "round " << r.round;

    EXPECT_EQ(UserManager::GoldCount(), gold);
    EXPECT_EQ(UserManager::EnergyCount(), energy);
    EXPECT_FLOAT_EQ(egg->CurrentHeat(), heat);
    for (const auto& [kind, value] : counters)
        EXPECT_EQ(ObjManager::Counter(*ObjectiveHolder::TypeFromValue(kind)), value) << "objective kind " << kind;
    EXPECT_FALSE(Prefs::Encrypted().HasKey(MatchManager::TOTAL_MATCH_COUNT_KEY));
    EXPECT_EQ(UiLookup::Find("EndGamePanel").status, UiLookup::Status::Unknown) << "the paying screen came up";
    EXPECT_EQ(UiLookup::Find("Gold_Count").status, UiLookup::Status::Unknown) << "the player's top bar came up";
    const UiLookup::Result note = UiLookup::Find("NoRewardsNote");
    ASSERT_NE(note.widget, nullptr);
    EXPECT_EQ(UiLookup::HiddenReason(*note.widget), "");
}

TEST(TwoPlayerHalves, AHalfOfTheScreenStandsForTheWholeScreen) {
    struct Case {
        float x, wholeX;
    } cases[] = {{0, 0}, {160, 320}, {639, 1278}, {640, 0}, {960, 640}, {1280, 1280}};
    for (const Case& c : cases) {
        const Vector2 whole = MultiInputEggController::FromHalf({c.x, 300}, 1280);
        EXPECT_FLOAT_EQ(whole.x, c.wholeX) << c.x;
        EXPECT_FLOAT_EQ(whole.y, 300) << c.x;
    }
}

}  // namespace
}  // namespace kav::test
