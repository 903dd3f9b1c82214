// Every race's power, fired by the player's egg and by the computer's, runs
// to its end in a real fight scene of either arena without a single error in
// the log, keeps both eggs on the screen through it and after it, and leaves
// both eggs free.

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
#include "fight/AutoPlayer.h"
#include "fight/EggAIDiveKick.h"
#include "fight/FightHarness.h"
#include "fight/SmoothFollow2D.h"
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Time.h"
#include "platform/physics/EggOutline.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiWidget.h"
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
    bool wide;  ///< a 16:9 screen, else 4:3
};

/// How long after a power both eggs are watched.
constexpr float AFTERMATH = 8.f;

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

/// The arenas' floor surface: below it the snake is out of sight by design.
constexpr float FLOOR_TOP = -8.f;

/// A rectangle on the screen, as fractions of its width and height (y up).
struct ScreenBox {
    float left = 1, right = 0, bottom = 1, top = 0;
    void Add(Vector2 f) {
        left = std::min(left, f.x), right = std::max(right, f.x);
        bottom = std::min(bottom, f.y), top = std::max(top, f.y);
    }
    bool Overlaps(const ScreenBox& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

/// The egg's shell outline as the renderer draws it (turned and scaled with
/// its object), seen through the fight camera.
ScreenBox EggOnScreen(FightHarness& h, EggController* egg) {
    ScreenBox box;
    MeshRenderer* shell = egg->transformEggForMaterial.get();
    if (!shell) {
        box.Add(h.ScreenFractionOf(egg->transform().position()));
        return box;
    }
    for (Vector2 corner : EggOutline::Points(shell->size.x, shell->size.y))
        box.Add(h.ScreenFractionOf(shell->transform().TransformPoint({corner.x, corner.y, 0})));
    return box;
}

/// A widget's rectangle on the screen (the canvas is 768 high at every aspect).
ScreenBox WidgetOnScreen(const UiWidget& w) {
    const UiCanvasRect r = w.Geometry().Bounds();
    ScreenBox box;
    for (Vector2 c : {r.min, r.max})
        box.Add({c.x / UiCanvas::Width() + 0.5f, c.y / UiCanvas::HEIGHT + 0.5f});
    return box;
}

/// The lowest edge of what the HUD's top row shows now (bars, clock,
/// avatars and names), as a fraction of the screen's height.
float HudTopRowBottom() {
    float bottom = 1;
    auto* closer = Singleton<HudCloseingHelper>::TryInstance();
    GameObject* hud = closer ? closer->HudComonent.get() : nullptr;
    Transform* row = hud ? hud->transform.Find("VersusBarAll") : nullptr;
    if (!row) return bottom;
    for (UiWidget* w : row->gameObject()->GetComponentsInChildren<UiWidget>())
        if (w->isVisible()) bottom = std::min(bottom, WidgetOnScreen(*w).bottom);
    return bottom;
}

/// Runs `seconds` in steps of 0.1 s; after each, both eggs must be wholly
/// inside the camera's view, below the HUD's top row, and the super button
/// must not cover the player's egg (it may lie over it faded out). Returns the first moment one was not
/// (and says what in `what`), or a negative number.
float RunWatchingBothEggs(FightHarness& h, float seconds, EggController* a, EggController* b, std::string& what,
                          EggController* hidden = nullptr) {
    const int steps = static_cast<int>(std::lround(seconds / 0.1f));
    UiWidget* button = UiLookup::Find("SuperButton").widget;
    for (int i = 0; i < steps; ++i) {
        // One power at a time is watched: neither side's bar fills to fire another.
        for (EggController* egg : {a, b}) egg->SuperComboFillPercent = 0;
        h.RunFor(0.1f);
        const float hudBottom = HudTopRowBottom();
        for (EggController* egg : {a, b}) {
            // The computer's owl and chameleon hide its egg while they run.
            if (egg == hidden && EggSuperPowerController::PowerActive) continue;
            const Vector3 c = egg->transform().position();
            if (c.y < FLOOR_TOP) continue;
            const ScreenBox seen = EggOnScreen(h, egg);
            std::string fault;
            if (seen.left < 0 || seen.right > 1 || seen.bottom < 0) fault = "off the screen";
            else if (seen.top > hudBottom) fault = "under the HUD's top row";
            else if (egg->isUserEgg && button && button->finalAlpha() > 0.5f && seen.Overlaps(WidgetOnScreen(*button)))
                fault = "under the super button";  // faded, it lets the egg show through
            if (fault.empty()) continue;
            if (!what.empty()) return Time::time;
            const Vector3 o = (egg == a ? b : a)->transform().position();
            const Camera* cam = Camera::main();
            what = std::string(egg->isUserEgg ? "the player's" : "the computer's") + " egg " + fault + ": at (" +
                   std::to_string(c.x) + ", " + std::to_string(c.y) + "), seen from x " + std::to_string(seen.left) +
                   " to " + std::to_string(seen.right) + " and y " + std::to_string(seen.bottom) + " to " +
                   std::to_string(seen.top) + " (the HUD's row down to " + std::to_string(hudBottom) +
                   "; the other egg at " + std::to_string(o.x) + ", " + std::to_string(o.y) + "; the view " +
                   std::to_string(cam->orthographicSize) + " high from " + std::to_string(cam->transform().position().x) +
                   ", " + std::to_string(cam->transform().position().y) + ")";
            return Time::time;
        }
    }
    return -1;
}

TEST_P(EveryPower, RunsToItsEndWithoutAnErrorAndLeavesBothEggsFree) {
    const Case c = GetParam();
    auto errors = std::make_shared<ErrorLines>();
    // A fight as it is played: the computer fights back, the automatic
    // player taps for the player's egg (at the other egg while a power wants
    // taps), on a wide or a squarer screen.
    FightHarnessOptions options;
    options.computerFighter = true;
    options.screenWidth = c.wide ? 1280 : 1024;
    options.screenHeight = c.wide ? 720 : 768;
    FightHarness h(options);
    spdlog::default_logger()->sinks().push_back(errors);
    ASSERT_TRUE(h.Load(c.arena));
    GameObject* tapper = GameObject::Create("AutoPlayer");
    auto* autoPlayer = tapper->AddComponent<AutoPlayer>();
    autoPlayer->input = &h.input();
    autoPlayer->skill = AutoPlayer::Skill::ForLevel(0.6f);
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
    // Both eggs stay in the camera's view through the power and for the
    // longest aftermath after it (the penguins' last blasts, the immunity
    // and the dizziness a power leaves), whatever the fight does meanwhile.
    std::string lost;
    float lostAt = -1;
    for (int i = 0; i < 30 && EggSuperPowerController::PowerActive; ++i) {
        const bool hides = !c.byPlayer && (c.race == RaceTypes::Owl || c.race == RaceTypes::Chameleon);
        const float t = RunWatchingBothEggs(h, 0.5f, firing, other, lost, hides ? firing : nullptr);
        if (lostAt < 0) lostAt = t;
    }
    EXPECT_FALSE(EggSuperPowerController::PowerActive) << "the power never ended";
    const float after = RunWatchingBothEggs(h, AFTERMATH, firing, other, lost);
    if (lostAt < 0) lostAt = after;
    EXPECT_LT(lostAt, 0) << "out of view at " << lostAt << " s: " << lost;
    // The fight goes on: let the last blow land before the eggs are looked at.
    GameObject::Destroy(tapper);
    for (EggController* egg : {firing, other})
        if (EggAIDiveKick* fighter = egg->gameObject()->GetComponentInChildren<EggAIDiveKick>(true)) fighter->SetEnabled(false);
    h.RunUntil([&] { return !EggSuperPowerController::PowerActive; }, 15);
    h.RunFor(4);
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
            for (const char* arena : {"GameScene01", "GameScene02"})
                for (bool wide : {true, false}) out.push_back({r, byPlayer, arena, wide});
    return out;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* names[] = {"Chicken", "Duck", "Chameleon", "Parrot", "Penguin", "Owl", "Snake", "Eagle"};
    return std::string(names[static_cast<int>(info.param.race)]) + (info.param.byPlayer ? "ByThePlayer" : "ByTheComputer") +
           (std::string(info.param.arena) == "GameScene01" ? "OnTheFarm" : "OnTheIce") +
           (info.param.wide ? "Wide" : "Square");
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
