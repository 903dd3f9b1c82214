// The small menu widgets: the overlay count that blocks the buttons behind
// overlays, and the loading arrows' timing.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "../fight/FightHarness.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/ButtonClickController.h"
#include "menus/CloseCollidersWithBlackOut.h"
#include "menus/CoinFlyAnimator.h"
#include "menus/DragPanelCardMover.h"
#include "menus/GenericFightButton.h"
#include "menus/LoadingArrowMover.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiRoot.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Scene.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

// Each test gets a freshly loaded Sandbox scene and an empty screen whose root carries the UiRoot,
// so widgets built under `root` belong to a working UI tree. The helpers only build objects. Tests
// then change their state and let frames pass, because components do their work when the harness
// steps the engine.
class MenuWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        root = UiBuild::Child(GameObject::Create("Screen"), "Root");
        root->AddComponent<UiRoot>();
    }
    void TearDown() override { h.reset(); }

    // The collider is fetched, not added, so it has to come with the components added just before
    // it. Its state is set before a frame runs, so that is the state the button has when it
    // registers.
    UiCollider* BlockedButton(const char* name, bool enabled) {
        UiSprite* s = UiBuild::Sprite(root, name, nullptr, {}, {50, 50});
        s->gameObject()->AddComponent<UiButton>();
        s->gameObject()->AddComponent<CloseCollidersWithBlackOut>();
        auto* c = s->gameObject()->GetComponent<UiCollider>();
        c->SetEnabled(enabled);
        return c;
    }
    // The object is switched off before the component is added, so an overlay does not count as up
    // until a test activates it.
    GameObject* Overlay(const char* name) {
        GameObject* o = UiBuild::Child(root, name);
        o->SetActive(false);
        o->AddComponent<BlackOutColliderCloser>();
        return o;
    }

    std::unique_ptr<FightHarness> h;
    GameObject* root = nullptr;
};

// One button starts on and one off, which separates "restore" from "switch everything on". Two
// overlays show that the buttons follow the count rather than the last event: it goes 0, 2, 1, 0,
// and the colliders come back only at 0.
TEST_F(MenuWidgets, OverlaysBlockUntilTheLastGoesAndGiveBackOnlyWhatWasOn) {
    UiCollider* on = BlockedButton("On", true);
    UiCollider* off = BlockedButton("Off", false);
    GameObject* first = Overlay("First");
    GameObject* second = Overlay("Second");
    h->Frames(1);  // the buttons register when they start
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 0);

    first->SetActive(true);
    second->SetActive(true);
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 2);
    EXPECT_FALSE(on->enabled());
    first->SetActive(false);
    EXPECT_FALSE(on->enabled()) << "one overlay is still up";
    second->SetActive(false);
    EXPECT_TRUE(on->enabled());
    EXPECT_FALSE(off->enabled()) << "a button that was off before came back on";

    // Hidden twice and destroyed: the count stays at 0.
    second->SetActive(false);
    GameObject::Destroy(second);
    h->Frames(1);
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 0);
    EXPECT_TRUE(on->enabled());
}

// The count and the collider list are static members, so they outlive the objects of a scene. The
// overlay is left active on purpose: the load itself has to bring the count from 1 to 0.
TEST_F(MenuWidgets, ANewSceneStartsWithNoOverlayCounted) {
    Overlay("Left up")->SetActive(true);
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 1);
    ASSERT_TRUE(h->Load("Sandbox"));
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 0);
    EXPECT_TRUE(CloseCollidersWithBlackOut::ColliderList.empty());
}

// An arrow's fill is the time since its own delay divided by the duration, held between 0 and 1.
// With delays 0 and 0.5 and a duration of 1, the first arrow at 0.5 s is half full, while the
// second at 0.4 s has not begun and stays at 0.
TEST_F(MenuWidgets, LoadingArrowFillsInExactlyItsDuration) {
    GameObject* o = UiBuild::Child(root, "Arrows");
    auto* mover = o->AddComponent<LoadingArrowMover>();
    mover->Delay1 = 0;
    mover->Delay2 = 0.5f;
    mover->DurationOfOne = 1;
    UiSprite* first = UiBuild::Sprite(o, "Arrow1", nullptr, {}, {10, 10});
    UiSprite* second = UiBuild::Sprite(o, "Arrow2", nullptr, {}, {10, 10});
    // Two of the four places stay empty, so the frames below also run the mover with fewer arrows
    // than it has room for.
    mover->Arrows = {first, second, {}, {}};

    // The rule itself on each side of the moment.
    EXPECT_FLOAT_EQ(mover->FillAt(0, 0.5f), 0.5f);
    EXPECT_LT(mover->FillAt(0, 0.999f), 1.f);
    EXPECT_FLOAT_EQ(mover->FillAt(0, 1.0f), 1.f);
    EXPECT_FLOAT_EQ(mover->FillAt(1, 0.4f), 0.f);

    // And on the arrows as frames pass.
    h->Frames(1);
    // Elapsed time is measured from the mover's own start, read after a frame has run, not from
    // the beginning of the test.
    const float start = mover->StartTime;
    // The small allowance keeps float rounding of the summed frame times from costing an extra
    // frame. The frame after it lets the arrows be drawn for a time of at least one duration, so
    // the second arrow is expected near 1 + 1/60 - 0.5, about 0.517, with a tolerance slightly
    // wider than one frame.
    h->RunUntil([&] { return Time::time - start >= 1.0f - 1e-4f; }, 2);
    h->Frames(1);
    EXPECT_FLOAT_EQ(first->fillAmount, 1.f);
    EXPECT_NEAR(second->fillAmount, 0.5f + 1.f / 60, 0.02f);
    // The second arrow is only about half full here, so reaching 1 without another frame shows
    // that the call does not wait for the timing.
    mover->JustFillIt();
    EXPECT_FLOAT_EQ(second->fillAmount, 1.f);
}

// The expected fractions fit 42 divided by the distance to the cell, capped at 1: 84 away gives
// 0.5, 168 gives 0.25, and 21 would give 2 and is held at 1. The cases lie on both sides of the
// cell, so the sign of the distance must not matter.
TEST_F(MenuWidgets, CardMoverMovesPartsByTheNearnessOfTheirCell) {
    GameObject* panel = UiBuild::Child(root, "Panel");
    GameObject* card = UiBuild::Child(panel, "Card");
    GameObject* part = UiBuild::Child(card, "Part");
    auto* mover = card->AddComponent<DragPanelCardMover>();
    mover->currentCellIndex = 1;
    mover->LastX = 1;
    // The part moves from x 0 to 100 over the first 0.5 of the fraction and turns from 0 to 90
    // degrees over all of it. At a fraction of 0.25 it is therefore at x 50 and turned 22.5
    // degrees.
    mover->cards.push_back({part, {0, 0, 0}, {100, 0, 0}, 0.5f, 0, 90, 1});
    struct Case {
        float panelX, fraction;
    };
    // The card's cell is at x −325: right on it everything is at its end.
    for (const Case c : {Case{-325, 1}, Case{-325 + 84, 0.5f}, Case{-325 - 168, 0.25f}, Case{-325 + 21, 1}}) {
        SCOPED_TRACE(c.panelX);
        EXPECT_FLOAT_EQ(mover->FractionAt(c.panelX), c.fraction);
        panel->transform.SetLocalPosition({c.panelX, 0, 0});
        h->Frames(1);
        // The move takes half the time of the turn, so it goes twice as far.
        EXPECT_NEAR(part->transform.localPosition().x, 100 * std::min(1.f, c.fraction / 0.5f), 1e-3f);
        EXPECT_NEAR(part->transform.localEulerAngles().z, 90 * c.fraction, 1e-3f);
    }
}

// Each case starts from Sandbox again, since an earlier click may have left another scene active.
// Sandbox is also the expected scene of two cases, so the log line checked after the loop is what
// shows that a button reported having no control.
TEST_F(MenuWidgets, ConfiguredButtonsLoadTheirScenesOrSayTheyHaveNoControl) {
    struct Case {
        ButtonClickController::ButtonType type;
        const char* scene;
    };
    using T = ButtonClickController::ButtonType;
    for (const Case c : {Case{T::EggSeletion_PlayGame, "LoadingFromMenuToGame"}, Case{T::Game_RestartToMenu, "MainMenu01"},
                         Case{T::MainMenuTable_QuickPlay, "Sandbox"}, Case{T::NaN, "Sandbox"}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ASSERT_TRUE(h->Load("Sandbox"));
        auto* button = GameObject::Create("Configured")->AddComponent<ButtonClickController>();
        button->buttonType = c.type;
        button->OnClick();
        h->Frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), c.scene);
    }
    EXPECT_TRUE(Log::CapturedContains("No control for button 10"));
}

// The handlers are plain functions with counters at namespace scope, so the same function can be
// named again to unsubscribe it.
int jumps = 0, lefts = 0, rights = 0;
void Jumped() { ++jumps; }
void WentLeft() { ++lefts; }
void WentRight() { ++rights; }

// One tap is both a press and a click, and each raises the events, hence 2 per tap. Jump and left
// are both set on the one button and both fire; right is not set and stays at 0.
TEST_F(MenuWidgets, FightButtonRaisesItsEventsOnPressAndClickOnlyWhileSet) {
    GameEventManager::ButtonJumpClicked.Subscribe(&Jumped);
    GameEventManager::ButtonLeftWalkClicked.Subscribe(&WentLeft);
    GameEventManager::ButtonRightWalkClicked.Subscribe(&WentRight);
    UiSprite* s = UiBuild::Sprite(root, "JumpLeft", nullptr, {0, 0}, {200, 200});
    s->gameObject()->AddComponent<UiButton>();
    auto* button = s->gameObject()->AddComponent<GenericFightButton>();
    button->isButtonJump = true;
    button->isButtonLeft = true;
    h->Frames(1);
    for (bool works : {true, false}) {
        jumps = lefts = rights = 0;
        button->shouldWorkOnPress = works;
        h->input().TapNamed("JumpLeft");
        h->Frames(3);
        EXPECT_EQ(jumps, works ? 2 : 0);
        EXPECT_EQ(lefts, works ? 2 : 0);
        EXPECT_EQ(rights, 0);
    }
    // The events are static members, so the handlers are taken off by hand instead of being left
    // for later tests.
    GameEventManager::ButtonJumpClicked.Unsubscribe(&Jumped);
    GameEventManager::ButtonLeftWalkClicked.Unsubscribe(&WentLeft);
    GameEventManager::ButtonRightWalkClicked.Unsubscribe(&WentRight);
}

TEST_F(MenuWidgets, FlyingCoinLandsOnTimeScaledAsAskedAndGoesBackToItsPool) {
    struct Case {
        float scaleFrom, scaleTo;
        float coinScale;
    };
    // The second case uses different scales to tell the two apart: the coin's own transform takes
    // the target scale at launch, 1.5, while the model inside it begins at the starting scale,
    // 0.5.
    for (const Case c : {Case{1, 1, 1}, Case{0.5f, 1.5f, 1.5f}}) {
        CoinFlyAnimator* coin =
            CoinFlyAnimator::Send(CoinFlyAnimator::GoldCoin(), {-200, 0}, {300, 100}, &root->transform, c.scaleFrom,
                                  c.scaleTo, 0.5f);
        ASSERT_NE(coin, nullptr);
        EXPECT_FLOAT_EQ(coin->transform().localScale().x, c.coinScale);
        EXPECT_FLOAT_EQ(coin->CoinModel->transform.localScale().y, c.scaleFrom);
        h->RunFor(0.25f);
        EXPECT_TRUE(coin->flying());
        // The flight runs from x -200 to 300, so 50 is the midpoint that a linear flight would
        // have reached at half of its 0.5 s.
        EXPECT_GT(coin->transform().localPosition().x, 50) << "ease-out: more than half the way at half the time";
        // This brings the total to 0.55 s, just past the flight time.
        h->RunFor(0.3f);
        EXPECT_FALSE(coin->flying());
        EXPECT_FALSE(coin->gameObject()->activeSelf()) << "back in its pool";
    }
    // A second coin built for the second flight would leave 2 in the pool.
    EXPECT_EQ(Pool::CountAvailable(CoinFlyAnimator::GOLD_TEMPLATE), 1) << "the second flight reused the first coin";
}

}  // namespace
}  // namespace kav::test
