// Property tweens: values over time, reversing from where they are, delays,
// loops, and tweens that outlive nothing they point at.

#include "UiFixture.h"

#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenAlpha.h"
#include "platform/ui/UiTweenColor.h"
#include "platform/ui/UiTweenFill.h"
#include "platform/ui/UiTweenPosition.h"
#include "platform/ui/UiTweenScale.h"

using namespace kav;

namespace {
// Counts completions instead of setting a flag, so a test can tell one onFinished call from two.
// The tweener passed in is ignored.
struct Finished {
    int n = 0;
    void On(UiTweener*) { ++n; }
};
}  // namespace

// The event is subscribed before any play, so an early or extra finish would show in the count.
// Halfway through a one-second run the alpha is 0.3 + 0.7 × 0.5 = 0.65.
TEST_F(UiTest, AlphaTweenRunsForwardAndBackFromWhereItIs) {
    GameObject* o = Make("Button");
    auto* sprite = o->AddComponent<UiSprite>();
    auto* tw = o->AddComponent<UiTweenAlpha>();
    tw->from = 0.3f;
    tw->to = 1;
    tw->duration = 1;
    Finished f;
    tw->onFinished.Subscribe(&f, &Finished::On);
    tw->ResetToBeginning();
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.3f);
    tw->PlayForward();
    RunFor(0.5f);
    EXPECT_NEAR(sprite->alpha(), 0.65f, 0.02f);
    // Reversed halfway: back at the start in half the time.
    tw->PlayReverse();
    // After 0.4 s of reverse the alpha is about 0.65 - 0.28 = 0.37, still above the start. The
    // next 0.14 s brings the total to 0.54 s, just past the 0.5 s needed.
    RunFor(0.4f);
    EXPECT_GT(sprite->alpha(), 0.3f);
    RunFor(0.14f);
    EXPECT_NEAR(sprite->alpha(), 0.3f, 1e-5f);
    EXPECT_EQ(f.n, 1);  // only the reverse run finished
    EXPECT_FALSE(tw->isPlaying());
}

TEST_F(UiTest, FadeWithDelayOverAPanel) {
    GameObject* screen = Make("Fade");
    auto* panel = screen->AddComponent<UiPanel>();
    auto* tw = screen->AddComponent<UiTweenAlpha>();  // no widget: the panel fades
    tw->from = 0;
    tw->to = 1;
    tw->duration = 1.1f;
    // Puts the panel at its opaque end first, so the reverse run has a full 1.1 s to cover and the
    // panel stays at 1 during the delay.
    tw->Sample(1);
    tw->delay = 2.8f;
    tw->PlayReverse();
    // Stops 0.02 s short of the delay. The next check falls 0.54 s into the fade, 1 - 0.54 / 1.1 ≈
    // 0.51, and the last at 3.94 s, past the end at 3.9 s.
    RunFor(2.78f);
    EXPECT_FLOAT_EQ(panel->alpha, 1);
    RunFor(0.56f);
    EXPECT_NEAR(panel->alpha, 0.5f, 0.03f);
    RunFor(0.6f);
    EXPECT_FLOAT_EQ(panel->alpha, 0);
}

TEST_F(UiTest, BeginTweensStartFromTheCurrentValue) {
    GameObject* o = Make("Text", {10, 20});
    auto* sprite = o->AddComponent<UiSprite>();
    sprite->color = Color(1, 1, 1, 1);
    sprite->fillDirection = UiSprite::FillDirection::Radial360;
    sprite->fillAmount = 1;
    UiTweenPosition::Begin(o, 1, {110, 20, 0});
    UiTweenScale::Begin(o, 0.5f, {1.2f, 1.2f, 1});
    UiTweenColor::Begin(o, 0.4f, Color(1, 0, 0, 1));
    UiTweenFill::Begin(o, 2, 0);
    // At 0.5 s the move is half done (10 + 50 = 60), the scale has just ended, the colour ended at
    // 0.4 s, and the fill is at 1 - 0.5 / 2 = 0.75.
    RunFor(0.5f);
    EXPECT_NEAR(o->transform.localPosition().x, 60, 0.5f);
    EXPECT_NEAR(o->transform.localScale().x, 1.2f, 1e-5f);
    EXPECT_EQ(sprite->color, Color(1, 0, 0, 1));
    EXPECT_NEAR(sprite->fillAmount, 0.75f, 0.01f);
    RunFor(2);
    EXPECT_NEAR(sprite->fillAmount, 0, 1e-6f);
    EXPECT_EQ(o->transform.localPosition(), Vector3(110, 20, 0));
}

TEST_F(UiTest, PingPongKeepsGoingAndStopsWhenDisabled) {
    GameObject* glow = Make("Glow");
    auto* sprite = glow->AddComponent<UiSprite>();
    auto* tw = glow->AddComponent<UiTweenAlpha>();
    tw->from = 0.2f;
    tw->to = 1;
    tw->duration = 0.5f;
    tw->style = UiTweener::Style::PingPong;
    tw->PlayForward();
    RunFor(0.5f);
    EXPECT_NEAR(sprite->alpha(), 1, 0.01f);
    RunFor(0.5f);
    EXPECT_NEAR(sprite->alpha(), 0.2f, 0.01f);
    EXPECT_TRUE(tw->isPlaying());
    // Leaves the tween partway through a run, so the held alpha is not one of the end values.
    RunFor(0.24f);
    tw->SetEnabled(false);
    float held = sprite->alpha();
    RunFor(1);
    EXPECT_FLOAT_EQ(sprite->alpha(), held);
}

TEST_F(UiTest, ATweenWhoseComponentIsDestroyedStopsQuietly) {
    GameObject* o = Make("Gone");
    o->AddComponent<UiSprite>();
    auto* tw = UiTweenAlpha::Begin(o, 1, 0);
    Frames(2);
    // Destroys the component alone, after two frames of running; its object and sprite live on
    // until the later Destroy.
    GameObject::Destroy(tw);
    Frames(60);  // under the sanitizers: nothing touches the destroyed tween
    GameObject::Destroy(o);
    Frames(2);
    SUCCEED();
}
