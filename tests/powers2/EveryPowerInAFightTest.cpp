// Every race's power, fired by the player's egg and by the computer's, runs
// to its end in a real fight scene of either arena without a single error in
// the log, and leaves both eggs free.

#include <gtest/gtest.h>

#include <spdlog/sinks/base_sink.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "fight/FightHarness.h"
#include "fight/SmoothFollow2D.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "fight/hud/HudCloseingHelper.h"
#include "powers/EggSuperPowerController.h"

namespace kav::test {
namespace {

/// Keeps the error lines of the log.
class ErrorLines : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<std::string> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::err) lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

struct Case {
    RaceTypes race;
    bool byPlayer;
    const char* arena;
};

class EveryPower : public ::testing::TestWithParam<Case> {};

EggGuyData* EggOfRace(RaceTypes race) {
    EggTypeManager* catalogue = Singleton<EggTypeManager>::Instance();
    if (!catalogue) return nullptr;
    for (EggGuyData* egg : catalogue->ListOfAllEggsTotal)
        if (egg->Race && egg->Race->RaceType == race) return egg;
    return nullptr;
}

bool Free(EggController* egg) {
    auto* c = egg->gameObject()->GetComponent<EggSuperPowerController>();
    return c && !c->FrozenFromPower && !c->FrozenInAir && !c->PowerImmunityOn && !c->ShildEffectOn && !c->LostAIMode &&
           !c->DuckPowerActive && !c->SuperSpeedPossible && !c->EaglePowerActive && !c->SnakePowerActive &&
           c->JumpEffectsActive && !egg->body()->isKinematic();
}

/// Half the egg's size that must be on the screen (world units): its whole
/// body, not only its middle.
constexpr Vector2 EGG_HALF{0.6f, 0.75f};
/// The arenas' floor surface.
constexpr float FLOOR_TOP = -8.f;

/// The highest point of the screen an egg may reach (a fraction from the
/// bottom): above it the HUD's bars cover it.
constexpr float CLEAR_OF_HUD = 1 - SmoothFollow2D::HUD_SHARE * 0.5f;

/// Runs `seconds` in steps of 0.1 s; after each, both eggs must be wholly
/// inside the camera's view, below the HUD's bars. Returns the first moment one was not, or a
/// negative number.
float RunWatchingBothEggs(FightHarness& h, float seconds, EggController* a, EggController* b, std::string& what,
                          EggController* hidden = nullptr) {
    const int steps = static_cast<int>(std::lround(seconds / 0.1f));
    for (int i = 0; i < steps; ++i) {
        h.RunFor(0.1f);
        for (EggController* egg : {a, b}) {
            // The computer's owl and chameleon hide its egg while they run.
            if (egg == hidden && EggSuperPowerController::PowerActive) continue;
            const Vector3 centre = egg->transform().position();
            if (centre.y < FLOOR_TOP) continue;  // the snake under the floor, out of sight by design
            const Vector3 c = egg->transform().position();
            for (Vector3 corner : {c + Vector3{EGG_HALF.x, EGG_HALF.y, 0}, c - Vector3{EGG_HALF.x, EGG_HALF.y, 0}}) {
                const Vector2 f = h.ScreenFractionOf(corner);
                if (f.x < 0 || f.x > 1 || f.y < 0 || f.y > CLEAR_OF_HUD) {
                    if (!what.empty()) return Time::time;
                    what = std::string(egg->isUserEgg ? "the player's" : "the computer's") + " egg at (" +
                           std::to_string(c.x) + ", " + std::to_string(c.y) + ") shows at (" + std::to_string(f.x) +
                           ", " + std::to_string(f.y) + ") of the screen (the other at " +
                           std::to_string((egg == a ? b : a)->transform().position().x) + ", " +
                           std::to_string((egg == a ? b : a)->transform().position().y) + "; the view " +
                           std::to_string(Camera::main()->orthographicSize) + " high from " +
                           std::to_string(Camera::main()->transform().position().x) + ", " +
                           std::to_string(Camera::main()->transform().position().y) + ")";
                    return Time::time;
                }
            }
        }
    }
    return -1;
}

TEST_P(EveryPower, RunsToItsEndWithoutAnErrorAndLeavesBothEggsFree) {
    const Case c = GetParam();
    auto errors = std::make_shared<ErrorLines>();
    FightHarness h;
    spdlog::default_logger()->sinks().push_back(errors);
    ASSERT_TRUE(h.Load(c.arena));
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggController* firing = c.byPlayer ? h.player() : h.opponent();
    EggController* other = c.byPlayer ? h.opponent() : h.player();
    ASSERT_TRUE(firing && other);
    // Neither egg breaks in this fight: the power is what is watched.
    for (EggController* egg : {firing, other}) {
        egg->MaxHealth = 10000;
        egg->SetHealth(10000);
    }
    EggGuyData* character = EggOfRace(c.race);
    ASSERT_NE(character, nullptr);
    firing->SelectedEgg = character;

    auto* audio = dynamic_cast<HeadlessAudioBackend*>(&Audio::Backend());
    ASSERT_NE(audio, nullptr);
    std::map<std::string, int> before;
    for (const char* clip : {"powers/owl_power", "powers/owl_slash", "powers/parrot_ship"})
        before[clip] = audio->StartedCount(Audio::Clip(clip));

    auto* powers = firing->gameObject()->GetComponent<EggSuperPowerController>();
    powers->PlaySuperPowerHelper();
    EXPECT_TRUE(EggSuperPowerController::PowerActive);
    EXPECT_EQ(EggSuperPowerController::LastPowerType, c.race);
    // A player's parrot and duck act on taps: tap on the other egg now and then.
    // Both eggs stay in the camera's view through the power and after it.
    std::string lost;
    float lostAt = -1;
    for (int i = 0; i < 30 && EggSuperPowerController::PowerActive; ++i) {
        Vector2 at = h.ScreenFractionOf(other->transform().position());
        h.input().Tap(at.x, at.y);
        const bool hides = !c.byPlayer && (c.race == RaceTypes::Owl || c.race == RaceTypes::Chameleon);
        const float t = RunWatchingBothEggs(h, 0.5f, firing, other, lost, hides ? firing : nullptr);
        if (lostAt < 0) lostAt = t;
    }
    EXPECT_FALSE(EggSuperPowerController::PowerActive) << "the power never ended";
    // The longest immunity after a power, and the dizziness it leaves.
    float after = RunWatchingBothEggs(h, 3.f, firing, other, lost);
    if (lostAt < 0) lostAt = after;
    // A kick sends the other egg high while the power's watch still runs:
    // the egg left on the ground stays in view too.
    other->body()->SetVelocity({0, 30});
    after = RunWatchingBothEggs(h, SmoothFollow2D::AFTER_POWER_WATCH - 3.5f, firing, other, lost);
    if (lostAt < 0) lostAt = after;
    EXPECT_LT(lostAt, 0) << "out of view at " << lostAt << " s: " << lost;
    EXPECT_TRUE(Free(firing));
    EXPECT_TRUE(Free(other));

    // The clips made for these powers play where they belong (counted from
    // the power's start: the audio back end outlives a test).
    auto started = [&](const char* clip) { return audio->StartedCount(Audio::Clip(clip)) - before.at(clip); };
    if (c.race == RaceTypes::Owl) {
        EXPECT_EQ(started("powers/owl_power"), 1);
        EXPECT_GE(started("powers/owl_slash"), 1);
    }
    if (c.race == RaceTypes::Parrot) {
        EXPECT_EQ(started("powers/parrot_ship"), 1);
    }

    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), errors), sinks.end());
    for (const std::string& line : errors->lines) ADD_FAILURE() << "error in the log: " << line;
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    for (RaceTypes r : {RaceTypes::Chicken, RaceTypes::Duck, RaceTypes::Chameleon, RaceTypes::Parrot, RaceTypes::Penguin,
                        RaceTypes::Owl, RaceTypes::Snake, RaceTypes::Eagle})
        for (bool byPlayer : {true, false})
            for (const char* arena : {"GameScene01", "GameScene02"}) out.push_back({r, byPlayer, arena});
    return out;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* names[] = {"Chicken", "Duck", "Chameleon", "Parrot", "Penguin", "Owl", "Snake", "Eagle"};
    return std::string(names[static_cast<int>(info.param.race)]) + (info.param.byPlayer ? "ByThePlayer" : "ByTheComputer") +
           (std::string(info.param.arena) == "GameScene01" ? "OnTheFarm" : "OnTheIce");
}

INSTANTIATE_TEST_SUITE_P(Races, EveryPower, ::testing::ValuesIn(AllCases()), CaseName);

// The computer's owl and chameleon hide the player's HUD while they run: the
// player sees neither the opponent nor the bars.
TEST(HiddenOpponent, TheComputersOwlAndChameleonHideTheHudUntilTheyEnd) {
    for (RaceTypes race : {RaceTypes::Owl, RaceTypes::Chameleon}) {
        SCOPED_TRACE(static_cast<int>(race));
        FightHarness h;
        ASSERT_TRUE(h.Load("GameScene01"));
        ASSERT_TRUE(h.RunUntilRoundStarted());
        auto* closer = Singleton<HudCloseingHelper>::TryInstance();
        ASSERT_NE(closer, nullptr);
        GameObject* hud = closer->HudComonent.get();
        ASSERT_NE(hud, nullptr);
        EXPECT_TRUE(hud->activeSelf());
        EggController* computer = h.opponent();
        computer->MaxHealth = 10000;
        computer->SetHealth(10000);
        computer->SelectedEgg = EggOfRace(race);
        computer->gameObject()->GetComponent<EggSuperPowerController>()->PlaySuperPowerHelper();
        h.RunFor(1);
        EXPECT_FALSE(hud->activeSelf());
        EXPECT_TRUE(h.RunUntil([] { return !EggSuperPowerController::PowerActive; }, 12));
        EXPECT_TRUE(hud->activeSelf());
    }
}

}  // namespace
}  // namespace kav::test
