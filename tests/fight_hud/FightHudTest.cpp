// The fight HUD in a real arena: the clock's digits and dial, the endless
// counter, the super button's rule and press, the round-win markers, the
// HUD's show and hide, the fade between rounds, and the announcer's
// reactions to the round.

#include "fight/FightHarness.h"

#include <utility>

#include "core/GameEventManager.h"
#include "fight/EggController.h"
#include "fight/FightPictures.h"
#include "fight/announcer/FightTextController.h"
#include "fight/hud/ButtonSuperBar.h"
#include "fight/hud/ClockGUIHandler.h"
#include "fight/hud/FightHud.h"
#include "fight/hud/HudArt.h"
#include "fight/hud/MatchCountShowHandler.h"
#include "fight/hud/ProfileBarController.h"
#include "fight/hud/SuperButtonFader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiWidget.h"
#include "powers/EggSuperPowerController.h"

using namespace kav;
using kav::test::FightHarness;
using kav::test::FightHarnessOptions;

namespace {

// Plays real rounds through FightHarness and checks what the player would see and hear. Each test
// loads an arena, lets simulated time pass, then writes fight state directly or triggers a
// GameEventManager event, and reads the answer from the named widgets. Load has to come before the
// lookups, because they search the loaded scene by object name. Tests that ask UiSystem for drawn
// records build the harness with rendering on; the layout tests at the end read widget geometry
// instead. Game mode, egg count and the power flag are static, so tests set them by hand around
// the harness.
FightHarnessOptions Rendered() {
    FightHarnessOptions o;
    o.render = true;
    return o;
}

// A missing object and a missing component both come back as null, so a test can check both with a
// single pointer assertion.
template <typename T>
T* Find(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// Gives false for a name that finds nothing as well as for an inactive object. Parents count too:
// a child whose own flag is on is still not shown while something above it is off.
bool Shown(const char* name) {
    GameObject* o = GameObject::Find(name);
    return o && o->activeInHierarchy();
}

// Target for an event subscription. The event is given this object's address, so the object must
// be unsubscribed before it goes out of scope.
struct Counter {
    int n = 0;
    void On() { ++n; }
};

}  // namespace

TEST(FightHud, ClockShowsWholeSecondsLeftAndWarnsInTheLastTen) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(1.1f);
    auto* clock = Find<ClockGUIHandler>("Clock");
    auto* digits = Find<UiLabel>("ClockText");
    auto* dial = Find<UiSprite>("ClockFill");
    ASSERT_TRUE(clock && digits && dial);
    ASSERT_NE(UiSystem::FindDrawn("ClockText"), nullptr);
    EXPECT_EQ(UiSystem::FindDrawn("ClockText")->text, digits->text());

    struct Case {
        float left;
        const char* shown;
    };
    for (Case c : {Case{45.7f, "45"}, Case{10.5f, "10"}, Case{9.5f, "09"}, Case{0.2f, "00"}, Case{-1.f, "00"}}) {
        // The time is written and UpdateClock called directly, with no frame between them, so the
        // round's own countdown cannot shift the value under test.
        h.fight()->timeRemainig = c.left;
        clock->UpdateClock();
        EXPECT_EQ(digits->text(), c.shown) << c.left;
        // The dial follows the floored seconds, not the exact time: 45.7 gives 45 / 90 = 0.5 and
        // 9.5 gives 9 / 90 = 0.1. Below zero it is held at 0, as the digits are held at 00.
        EXPECT_NEAR(dial->fillAmount, std::max(0.f, std::floor(c.left)) / 90.f, 1e-6f) << c.left;
    }
    // From ten seconds on the digits have turned and grown; each second
    // flashes and pulses them again.
    h.fight()->timeRemainig = 9.5f;
    clock->UpdateClock();
    h.fight()->timeRemainig = 50;  // the ticks to come leave the warning alone
    // No frame has run since UpdateClock, so the warning has begun but the colour and scale are
    // still at their starting values. The 0.55 s that follow let both reach their end values.
    EXPECT_EQ(digits->color, clock->colorTextInitial);
    EXPECT_NEAR(digits->transform().localScale().x, 1, 1e-4f);
    h.RunFor(0.55f);
    EXPECT_EQ(digits->color, clock->colorTextInLast10Seconds);
    EXPECT_NEAR(digits->transform().localScale().x, ClockGUIHandler::PULSE_SCALE, 1e-4f);
}

TEST(FightHud, EndlessShowsTheBrokenEggCounterAndNoRoundThings) {
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    FightHarness h(Rendered());
    // Set again once the harness exists, so that the mode is Endless when Load builds the arena,
    // whatever constructing the harness did to this static.
    MatchManager::CurrentGameMode = MatchManager::GameType::Endless;
    ASSERT_TRUE(h.Load());
    h.RunFor(1);
    auto* digits = Find<UiLabel>("ClockText");
    ASSERT_NE(digits, nullptr);
    EXPECT_EQ(digits->text(), "0");
    EXPECT_EQ(Find<UiSprite>("ClockDial")->textureName, HudArt::CRACKED_EGG);
    EXPECT_EQ(Find<UiSprite>("ClockDial")->size, Vector2(130, 130));
    EXPECT_FALSE(Shown("ClockFill"));
    EXPECT_FALSE(Shown("SuperButtonHolder"));
    EXPECT_FALSE(Shown("PlayerWinSlot1"));
    EXPECT_EQ(UiSystem::FindDrawn("FightPicture"), nullptr);  // no round picture
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(2);
    EXPECT_EQ(digits->text(), "0");  // no clock: nothing counts down
    // The count must be written before the event is raised: the label is read right afterwards,
    // with no frame in between, so the event itself has to bring the new number to the screen.
    MatchManager::EndlessTotalEggCount = 1;
    MatchManager::NewSurvivalOpponentArrived.Raise();
    EXPECT_EQ(digits->text(), "1");
}

TEST(FightHud, SuperButtonIsLiveOnlyWithAFullBarAndPressingItFiresTheBar) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    auto* super = Find<ButtonSuperBar>("SuperButtonHolder");
    auto* button = Find<UiButton>("SuperButton");
    ASSERT_TRUE(super && button);
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EggController* egg = h.player();
    ASSERT_NE(egg, nullptr);
    auto* power = egg->gameObject()->GetComponent<EggSuperPowerController>();
    // The cases below write FrozenFromDizzy, so the egg needs this component even if the arena did
    // not give it one.
    if (!power) power = egg->gameObject()->AddComponent<EggSuperPowerController>();

    struct Case {
        const char* what;
        float fill;
        bool dizzy, powerInPlay, live;
    };
    // Each case after the first differs from "full" in one condition, so a failure names the
    // condition that the button ignored.
    const Case cases[] = {
        {"full", 1.f, false, false, true},
        // The bar refills by itself (a full bar in 45 s): 0.25 s takes 0.99 to about 0.996.
        {"almost full", 0.99f, false, false, false},
        {"dizzy", 1.f, true, false, false},
        {"a power runs", 1.f, false, true, false},
    };
    for (const Case& c : cases) {
        egg->SuperComboFillPercent = c.fill;
        power->FrozenFromDizzy = c.dizzy;
        // The flag changes without its event, so the button has to notice it by looking at the
        // state during the 0.25 s that follow.
        EggSuperPowerController::PowerActive.SetWithoutEvent(c.powerInPlay);
        h.RunFor(0.25f);
        EXPECT_EQ(super->isButtonActive(), c.live) << c.what;
        EXPECT_EQ(button->isEnabled(), c.live) << c.what;
    }
    // The last case leaves a power in play. All three conditions are put back to live here, and
    // 1.5 s let the button finish brightening before its alpha is read.
    power->FrozenFromDizzy = false;
    EggSuperPowerController::PowerActive.SetWithoutEvent(false);
    egg->SuperComboFillPercent = 1;
    h.RunFor(1.5f);
    ASSERT_TRUE(super->isButtonActive());
    EXPECT_NEAR(UiSystem::FindDrawn("SuperButton")->color.a, 1, 1e-3f);
    EXPECT_TRUE(Shown("SuperButtonGlow"));

    Counter fired;
    // Subscribed just before the tap, so that events from the cases above are not counted.
    GameEventManager::SuperBarFinishUser.Subscribe(&fired, &Counter::On);
    const auto flyState = egg->CurrentFlyState;
    const UiDrawRecord* face = UiSystem::FindDrawn("SuperButton");
    // The drawn centre is in canvas units. It becomes screen pixels here and then a fraction of
    // the 1280 by 720 screen for Tap: pixel 640, 360 would be tapped as 0.5, 0.5.
    Vector2 px = UiCanvas::ToScreen(face->center);
    h.input().Tap(px.x / 1280.f, px.y / 720.f);
    h.Frames(2);
    // Must happen before `fired` leaves scope, since the event would otherwise keep the address of
    // a dead local.
    GameEventManager::SuperBarFinishUser.Unsubscribe(&fired, &Counter::On);
    EXPECT_EQ(fired.n, 1);
    EXPECT_FALSE(super->isButtonActive());
    EXPECT_FALSE(Shown("SuperButtonGlow"));
    EXPECT_EQ(egg->CurrentFlyState, flyState);  // the tap on the button made no jump
}

TEST(FightHud, RoundWinMarkersHudVisibilityAndTheFadeFollowTheRound) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    EXPECT_TRUE(Shown("Hud"));
    EXPECT_FALSE(Shown("Player1Win1"));
    EXPECT_FALSE(Shown("Player2Win1"));
    auto* fade = Find<UiPanel>("Fade");
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->alpha, 0);  // faded in

    // The markers are set from the win counts when the round ends, so the count has to be in place
    // before the event. One win lights the first marker and leaves the second off.
    h.match()->Player1WinCount = 1;
    GameEventManager::TriggerRoundOver();
    EXPECT_FALSE(Shown("Hud"));
    // With the HUD hidden, the markers are reached through their parent and asked for activeSelf,
    // their own flag, which does not depend on whether a parent is active.
    GameObject* hud = GameObject::Find("FightHud");
    ASSERT_NE(hud, nullptr);
    Transform* marker = hud->transform.Find("Player1Win1");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(hud->transform.Find("Player1Win2")->gameObject()->activeSelf());
    EXPECT_FALSE(hud->transform.Find("Player2Win1")->gameObject()->activeSelf());

    GameEventManager::TriggerCameraFadeOut();
    // The fade waits before it darkens. At 2.7 s nothing has changed, at 2.7 + 0.65 = 3.35 s it is
    // about halfway, and at 3.95 s it is complete. Changing the wait or the length of the fade
    // means changing these three steps together.
    h.RunFor(2.7f);
    EXPECT_FLOAT_EQ(fade->alpha, 0);
    h.RunFor(0.65f);
    EXPECT_NEAR(fade->alpha, 0.5f, 0.06f);
    h.RunFor(0.6f);
    EXPECT_FLOAT_EQ(fade->alpha, 1);  // dark by 3.9 s

    GameEventManager::TriggerRoundStarted();
    EXPECT_TRUE(Shown("Hud"));
}

TEST(FightHud, TheFirstHitIsAFirstCrackAndPraiseWaitsForTheVoice) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(3);  // past the fight call
    auto* text = Singleton<FightTextController>::Instance();
    ASSERT_NE(text, nullptr);
    UiLabel* line = text->FightTestLabel.get();
    ASSERT_NE(line, nullptr);
    // Fixes the threshold for this test, so that 1.5 falls below it and 5 above it whatever the
    // default is.
    text->MinDamageToShowText = 2;

    GameEventManager::TriggerHitToOpponent(5);  // the round's first hit, the player's
    ASSERT_TRUE(text->IsTextShowing());
    EXPECT_EQ(line->text(), "First Crack!");
    EXPECT_EQ(line->color, text->GoodTextColor);
    EXPECT_TRUE(text->voiceSource->isPlaying());
    h.RunFor(1.6f);
    ASSERT_FALSE(text->IsTextShowing());

    // The first-crack voice still speaking holds praise back.
    if (text->voiceSource->isPlaying()) {
        // Reached only when the clip outlasts the 1.6 s given to the text, which depends on the
        // length of the recording.
        GameEventManager::TriggerHitToOpponent(5);
        EXPECT_FALSE(text->IsTextShowing());
    }
    // Praise is held back while a voice speaks, so the small hit is tried only in silence.
    // Otherwise the missing text could be the voice's doing and not the threshold's.
    h.RunUntil([&] { return !text->voiceSource->isPlaying(); }, 5);
    GameEventManager::TriggerHitToOpponent(1.5f);  // too small to praise
    EXPECT_FALSE(text->IsTextShowing());
    GameEventManager::TriggerHitToOpponent(5);
    ASSERT_TRUE(text->IsTextShowing());
    EXPECT_EQ(line->color, text->GoodTextColor);
    // Any entry of the praise list is accepted, so the test does not depend on which one the
    // announcer picks.
    bool listed = false;
    for (const TextVoicePair& p : text->ComboTextPairList) listed = listed || p.Text == line->text();
    EXPECT_TRUE(listed) << line->text();
    EXPECT_TRUE(text->voiceSource->isPlaying());
    // Both the line and the voice have to end first, since either one still running could hold
    // back the reaction to the next hit.
    h.RunUntil([&] { return !text->voiceSource->isPlaying() && !text->IsTextShowing(); }, 5);
    GameEventManager::TriggerHitToUser(5);
    ASSERT_TRUE(text->IsTextShowing());
    EXPECT_EQ(line->color, text->BadTextColor);
}

TEST(FightHud, TheComputersFirstHitPassesSilently) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(3);
    auto* text = Singleton<FightTextController>::Instance();
    ASSERT_NE(text, nullptr);
    // Waits for silence, so that a voice heard after the hit could only come from the hit.
    h.RunUntil([&] { return !text->voiceSource->isPlaying(); }, 5);
    GameEventManager::TriggerHitToUser(5);
    EXPECT_FALSE(text->IsTextShowing());
    EXPECT_FALSE(text->voiceSource->isPlaying());
    GameEventManager::TriggerHitToOpponent(5);  // no first crack any more: praise
    EXPECT_TRUE(text->IsTextShowing());
    EXPECT_NE(text->FightTestLabel->text(), "First Crack!");
}

TEST(FightHud, RoundThreeShowsTheFinalRoundPicture) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    h.RunFor(0.7f);
    ASSERT_NE(UiSystem::FindDrawn("FightPicture"), nullptr);
    EXPECT_EQ(UiSystem::FindDrawn("FightPicture")->texture,
              FightPictures::Name(FightPictures::ROUND1, Localization::Language::English));
    // The count is changed before the reload because the arena being built picks its round call
    // from it.
    h.match()->RoundCount = 3;
    ASSERT_TRUE(SceneManager::LoadScene("GameScene01"));
    h.Frames(2);
    h.RunFor(0.7f);
    ASSERT_NE(UiSystem::FindDrawn("FightPicture"), nullptr);
    EXPECT_EQ(UiSystem::FindDrawn("FightPicture")->texture,
              FightPictures::Name(FightPictures::FINAL_ROUND, Localization::Language::English));
    // Asked for only after the reload, so that it is the announcer of the arena just built.
    auto* text = Singleton<FightTextController>::Instance();
    EXPECT_EQ(text->voiceSource->clip, Audio::Clip(text->SoundRoundFinal));
}

TEST(FightHud, BarsFillAtTheStartAndFollowTheEggsHealth) {
    FightHarness h(Rendered());
    ASSERT_TRUE(h.Load());
    auto* hud = Singleton<MatchCountShowHandler>::Instance();
    ASSERT_NE(hud, nullptr);
    ProfileBarController* opponentHealth = hud->OpponentHealthBar.get();
    ProfileBarController* opponentTrail = hud->OpponentHealthBarRed.get();
    ASSERT_TRUE(opponentHealth && opponentTrail);
    // Before the opponent's bar starts filling, nothing of it shows.
    h.RunFor(1.f);
    // The eggs and the HUD must hold the very same bar objects; otherwise health would change on
    // the egg and never reach the screen.
    EXPECT_EQ(h.opponent()->healthbar.get(), opponentHealth);
    EXPECT_EQ(h.player()->healthbar.get(), hud->PlayerHealthBar.get());
    EXPECT_EQ(h.player()->superComboBar.get(), hud->PlayerSuperBar.get());
    EXPECT_FLOAT_EQ(opponentHealth->getFillRate(), 0);
    EXPECT_EQ(UiSystem::FindDrawn("OpponentHealthBar"), nullptr);  // slid out of its frame
    EXPECT_EQ(UiSystem::FindDrawn("OpponentHealthBarRed"), nullptr);
    // Regression: the trail ran ahead of the filling bar and showed a red strip.
    for (int frame = 0; frame < 240; ++frame) {
        // Checked on each frame, because the trail could pass the bar for a moment and be level
        // again by the end. The 1e-5 only allows for rounding.
        h.Frames(1);
        ASSERT_LE(opponentTrail->getFillRate(), opponentHealth->getFillRate() + 1e-5f) << "frame " << frame;
    }
    ASSERT_TRUE(h.RunUntilRoundStarted());
    h.RunFor(2);
    EXPECT_NEAR(opponentHealth->getFillRate(), 1, 0.01f);
    EXPECT_NEAR(opponentTrail->getFillRate(), opponentHealth->getFillRate(), 0.01f);  // hidden under it
    EXPECT_NEAR(hud->PlayerHealthBar->getFillRate(), 1, 0.01f);
    ASSERT_NE(UiSystem::FindDrawn("OpponentHealthBar"), nullptr);

    EggController* opponent = h.opponent();
    HealthReductionMessage blow;
    blow.amountOfHealthReduce = opponent->MaxHealth * 0.25f;
    opponent->healthReduce(blow);
    h.RunFor(0.5f);
    EXPECT_NEAR(opponentHealth->getFillRate(), opponent->Health() / opponent->MaxHealth, 0.01f);
    // The comparison above would hold even if the blow took nothing, so this one proves that
    // health fell: a quarter off a full bar leaves 0.75, which is under 0.8.
    EXPECT_LT(opponentHealth->getFillRate(), 0.8f);
}

// The camera keeps the eggs clear of what the HUD covers by its layout
// numbers: everything the top row shows lies within TOP_ROW_DEPTH of the top
// edge, and the super button's face is where SUPER_BUTTON_* put it, at a wide
// and at a squarer screen.
TEST(FightHud, TheTopRowAndTheSuperButtonStayWhereTheCameraKeepsTheEggsClearOf) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1024, 768}}) {
        SCOPED_TRACE(width);
        FightHarnessOptions o;
        o.screenWidth = width;
        o.screenHeight = height;
        FightHarness h(o);
        ASSERT_TRUE(h.Load("GameScene01"));
        ASSERT_TRUE(h.RunUntilRoundStarted());
        GameObject* row = GameObject::Find("VersusBarAll");
        ASSERT_NE(row, nullptr);
        int seen = 0;
        for (UiWidget* w : row->GetComponentsInChildren<UiWidget>()) {
            if (!w->isVisible()) continue;
            // Counted so that the loop cannot pass merely because it found no visible widget.
            ++seen;
            // Canvas y grows upward from the middle of the screen, so the top edge is HEIGHT / 2
            // and min.y is a widget's lowest point. Half a unit is allowed for rounding.
            EXPECT_GE(w->Geometry().Bounds().min.y, UiCanvas::HEIGHT / 2 - FightHud::TOP_ROW_DEPTH - 0.5f)
                << w->gameObject()->name;
        }
        EXPECT_GT(seen, 10);  // bars, clock, markers, avatars and names
        auto* button = Find<UiSprite>("SuperButton");
        ASSERT_NE(button, nullptr);
        const UiCanvasRect face = button->Geometry().Bounds();
        const float half = FightHud::SUPER_BUTTON_SIZE / 2;
        // The button is placed by its distance from the right edge, so its x moves with the canvas
        // width while its y stays the same on both screens.
        EXPECT_NEAR(face.Center().x, UiCanvas::Width() / 2 - FightHud::SUPER_BUTTON_FROM_EDGE, 0.5f);
        EXPECT_NEAR(face.Center().y, FightHud::SUPER_BUTTON_Y, 0.5f);
        // The face may be smaller than its nominal size but not larger, since the camera keeps
        // clear only of that size.
        EXPECT_LE(face.Size().x, 2 * half + 0.5f);
        EXPECT_LE(face.Size().y, 2 * half + 0.5f);
    }
}

// Where the camera cannot keep the player's egg out from under the super
// button, the button fades while the egg is behind it, still takes a tap,
// and comes back once the egg has moved on.
TEST(FightHud, TheSuperButtonFadesWhileThePlayersEggIsBehindIt) {
    FightHarness h;
    ASSERT_TRUE(h.Load("GameScene01"));
    ASSERT_TRUE(h.RunUntilRoundStarted());
    auto* face = Find<UiSprite>("SuperButton");
    GameObject* holder = GameObject::Find("SuperButtonHolder");
    ASSERT_TRUE(face && holder);
    UiPanel* panel = holder->GetComponent<UiPanel>();
    ASSERT_NE(panel, nullptr);
    EggController* egg = h.player();
    auto* cam = Camera::main();
    ASSERT_TRUE(egg && cam);
    // A live button (the bar full), the egg held still behind its face.
    egg->SuperComboFillPercent = 1;
    // Kinematic, so that gravity and collisions do not carry the egg away from where the test puts
    // it.
    egg->body()->SetKinematic(true);
    // Goes from canvas to screen to world. It is worked out afresh for every step, because the
    // same screen point is another world point once the camera moves.
    auto placeBehindFace = [&] {
        const Vector2 screen = UiCanvas::ToScreen(face->Geometry().Bounds().Center());
        egg->transform().SetPosition(cam->ScreenToWorldPoint(screen));
    };
    for (int i = 0; i < 30; ++i) {
        placeBehindFace();
        h.RunFor(1.f / 60);
    }
    EXPECT_NEAR(panel->alpha, SuperButtonFader::SEE_THROUGH_ALPHA, 1e-3f);
    // The see-through button must still be found as a target for taps; fading changes its look,
    // not its use.
    EXPECT_EQ(UiLookup::Find("SuperButton").status, UiLookup::Status::Found);
    // Canvas 0, 0 is the middle of the screen, well away from the button near the right edge.
    egg->transform().SetPosition(cam->ScreenToWorldPoint(UiCanvas::ToScreen({0, 0})));
    h.RunFor(0.5f);
    EXPECT_FLOAT_EQ(panel->alpha, 1);

    // The rule itself: a circle touching the face's rectangle is behind it.
    const UiCanvasRect r{{0, 0}, {10, 10}};
    // What counts is the distance from the centre to the nearest point of the rectangle. From 12,
    // 5 that point is 10, 5, two away, so radius 2.5 reaches it and 1.5 does not. From 12, 12 it
    // is the corner 10, 10, about 2.83 away, so 2.5 misses and 3 touches; comparing x and y
    // separately would get the 2.5 case wrong.
    struct Case {
        Vector2 centre;
        float radius;
        bool behind;
    } cases[] = {{{5, 5}, 1, true}, {{12, 5}, 2.5f, true}, {{12, 5}, 1.5f, false}, {{12, 12}, 2.5f, false}, {{12, 12}, 3, true}};
    for (const Case& c : cases)
        EXPECT_EQ(SuperButtonFader::Behind(r, c.centre, c.radius), c.behind) << c.centre.x << ", " << c.centre.y << " r " << c.radius;
}
