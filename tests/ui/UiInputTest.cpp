// Touches on the interface: buttons press and click, the topmost collider
// takes the finger, fingers taken by the interface are consumed, scroll
// views drag, coast and spring back.

#include "UiFixture.h"

#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiDragScrollView.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiSprite.h"

using namespace kav;

namespace {

// Counts what a button raises.
struct ButtonLog {
    int clicks = 0, downs = 0, ups = 0;
    void Clicked(UiButton*) { ++clicks; }
    void Pressed(UiButton*, bool down) { down ? ++downs : ++ups; }
    void Watch(UiButton* b) {
        b->onClick.Subscribe(this, &ButtonLog::Clicked);
        b->onPress.Subscribe(this, &ButtonLog::Pressed);
    }
};

UiButton* MakeButton(GameObject* o, Vector2 size) {
    auto* s = o->AddComponent<UiSprite>();
    s->size = size;
    return o->AddComponent<UiButton>();
}

}  // namespace

TEST_F(UiTest, TapOnAButtonPressesClicksAndIsConsumed) {
    UiButton* button = MakeButton(Make("Super", {500, -250}), {120, 120});
    ButtonLog log;
    log.Watch(button);

    Tap({530, -230});
    Frames(1);  // down
    EXPECT_EQ(log.downs, 1);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(UiSystem::IsTouchConsumed(Input::GetTouch(0).fingerId));
    EXPECT_NE(UiSystem::FindDrawn("Super")->color, Color::White());  // shown pressed
    Frames(1);  // up
    EXPECT_EQ(log.ups, 1);
    EXPECT_EQ(log.clicks, 1);
    EXPECT_TRUE(UiSystem::IsTouchConsumed(Input::GetTouch(0).fingerId));  // its last frame too
    Frames(1);
    EXPECT_EQ(UiSystem::FindDrawn("Super")->color, Color::White());

    // A tap in the arena belongs to the game.
    Tap({-300, 0});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(UiSystem::IsTouchConsumed(Input::GetTouch(0).fingerId));
    Frames(1);
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(UiTest, ReleasingAwayFromTheButtonIsNoClick) {
    UiButton* button = MakeButton(Make("Play"), {200, 80});
    ButtonLog log;
    log.Watch(button);
    Down({0, 0});
    Frames(1);
    MoveTo({0, 300});
    Frames(1);
    input.Up();
    Frames(2);
    EXPECT_EQ(log.downs, 1);
    EXPECT_EQ(log.ups, 1);
    EXPECT_EQ(log.clicks, 0);

    // A small wobble on the button is still a click.
    Down({0, 0});
    Frames(1);
    MoveTo({30, 10});
    Frames(1);
    input.Up();
    Frames(2);
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(UiTest, TheTopmostColliderTakesTheTouchAndDisabledOnesLetItThrough) {
    UiButton* behind = MakeButton(Make("Behind"), {300, 300});
    ButtonLog behindLog;
    behindLog.Watch(behind);
    GameObject* overlayObject = Make("BlackOut");
    overlayObject->AddComponent<UiPanel>()->depth = 10;
    auto* blackout = overlayObject->AddComponent<UiSprite>();
    blackout->size = {2000, 2000};
    auto* blocker = overlayObject->AddComponent<UiCollider>();

    Tap({0, 0});
    Frames(2);
    EXPECT_EQ(behindLog.downs, 0);  // the overlay has no handler but takes the finger
    EXPECT_EQ(UiSystem::HitTest(UiCanvas::ToScreen({0, 0})), overlayObject);

    blocker->SetEnabled(false);
    Tap({0, 0});
    Frames(2);
    EXPECT_EQ(behindLog.clicks, 1);

    // A disabled button is skipped entirely: the tap goes to the game.
    behind->SetIsEnabled(false);
    Tap({0, 0});
    Frames(1);
    EXPECT_FALSE(UiSystem::IsTouchConsumed(Input::GetTouch(0).fingerId));
    Frames(1);
    EXPECT_EQ(behindLog.clicks, 1);
    EXPECT_EQ(UiSystem::FindDrawn("Behind")->color, behind->disabledColor);
}

TEST_F(UiTest, ATouchOutsideAClipRegionMissesTheCutAwayButton) {
    GameObject* list = Make("List");
    auto* panel = list->AddComponent<UiPanel>();
    panel->clipping = true;
    panel->clipSize = {200, 200};
    UiButton* card = MakeButton(Make("Card", {150, 0}, list), {200, 200});  // half outside
    ButtonLog log;
    log.Watch(card);
    Tap({200, 0});  // on the card, but where it is cut away
    Frames(2);
    EXPECT_EQ(log.downs, 0);
    Tap({80, 0});
    Frames(2);
    EXPECT_EQ(log.clicks, 1);
}

TEST_F(UiTest, DraggingCardsScrollsTheListWithoutClickingAndSpringsBack) {
    GameObject* list = Make("List");
    auto* panel = list->AddComponent<UiPanel>();
    panel->clipping = true;
    panel->clipSize = {600, 300};
    auto* scroll = list->AddComponent<UiScrollView>();
    ButtonLog log;
    for (int i = 0; i < 4; ++i) {
        GameObject* card = Make("Card" + std::to_string(i), {-200.f + 250.f * static_cast<float>(i), 0}, list);
        log.Watch(MakeButton(card, {200, 280}));
        card->AddComponent<UiDragScrollView>();
    }
    // Content spans −300 .. 650 against a region of −300 .. 300.

    Down({50, 0});  // on the second card, which stays under the finger
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        MoveTo({50.f - 20.f * static_cast<float>(i), 0});
        Frames(1);
    }
    EXPECT_NEAR(list->transform.localPosition().x, -200, 1e-3f);
    EXPECT_NEAR(panel->clipOffset.x, 200, 1e-3f);  // the region stays where it was
    EXPECT_TRUE(scroll->isDragging());
    input.Up();
    Frames(2);
    EXPECT_EQ(log.clicks, 0);
    EXPECT_EQ(log.downs, 1);
    EXPECT_EQ(log.ups, 1);
    EXPECT_FALSE(scroll->isDragging());
    // The drag's speed carries the list on a little further left.
    EXPECT_LT(list->transform.localPosition().x, -200);

    // Dragged past the end: it comes back so the last card meets the right edge.
    Down({0, 0});
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        MoveTo({-40.f * static_cast<float>(i), 0});
        Frames(1);
    }
    input.Up();
    RunFor(3.f);
    EXPECT_NEAR(list->transform.localPosition().x, -350, 0.05f);
    EXPECT_NEAR(list->transform.localPosition().x + panel->clipOffset.x, 0, 1e-3f);
    auto* spring = list->GetComponent<UiSpringMover>();
    ASSERT_NE(spring, nullptr);
    EXPECT_FALSE(spring->enabled());  // it stops itself on arrival
}

TEST_F(UiTest, SpringMoverArrivesAndTellsItsListeners) {
    GameObject* o = Make("Panel");
    auto* panel = o->AddComponent<UiPanel>();
    struct Done {
        int n = 0;
        void Finished(UiSpringMover*) { ++n; }
    } done;
    UiSpringMover* m = UiSpringMover::Begin(o, {-390, 0, 0}, 5);
    m->onFinished.Subscribe(&done, &Done::Finished);
    Frames(1);
    // One frame of 0.02 s closes 1 − e^(−0.1) of the gap.
    EXPECT_NEAR(o->transform.localPosition().x, -390 * (1 - std::exp(-0.1f)), 0.01f);
    RunFor(5.f);
    EXPECT_EQ(o->transform.localPosition(), Vector3(-390, 0, 0));
    EXPECT_EQ(panel->clipOffset, Vector2(390, 0));
    EXPECT_EQ(done.n, 1);
    EXPECT_FALSE(m->enabled());
}
