/*
 * Checks tweens by running them for known times and comparing the value with the one their curve
 * gives. Move, rotate, value, punch and shake tweens are each bound to a target object and end
 * with it. End values are compared exactly, because a finished tween must land on its target and
 * not merely near it; values on the way get a tolerance.
 */
#include "EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Tween.h"

using namespace kav;

TEST_F(EngineTest, TweensReachTheirEndValuesAtTheirEndTimes) {
    GameObject* o = GameObject::Create("o");
    bool completed = false;
    Tweens::Move(o, {10, 0, 0}, 1.0f).SetEase(Ease::OutQuart).OnComplete([&] { completed = true; });
    RunFor(0.5f);
    float half = o->transform.position().x;
    // Out-quart gives 1 - (1 - 0.5)^4 = 0.9375, so x is about 9.375 at half time.
    EXPECT_NEAR(half, 10 * (1 - 0.0625f), 0.05f);  // out-quart at t = 0.5
    RunFor(0.48f);
    EXPECT_FALSE(completed);
    EXPECT_LT(o->transform.position().x, 10.f);
    RunFor(0.02f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(o->transform.position().x, 10.f);
}

TEST_F(EngineTest, RotateTakesTheShorterWay) {
    GameObject* o = GameObject::Create("o");
    o->transform.SetRotationZ(350);
    Tweens::RotateZ(o, 10, 1.0f).SetEase(Ease::Linear);
    RunFor(0.5f);
    // From 350 the short way to 10 is 20 degrees up through 360, so half time is at 0. The long
    // way down would be at 180. Repeat360 makes 360 and 0 compare alike.
    EXPECT_NEAR(Mathf::Repeat360(o->transform.rotationZ()), 0.f, 0.01f);
    RunFor(0.5f);
    EXPECT_NEAR(Mathf::Repeat360(o->transform.rotationZ()), 10.f, 0.001f);
}

TEST_F(EngineTest, DelayedTweenReadsItsStartWhenItStartsAndCanIgnoreTimeScale) {
    GameObject* o = GameObject::Create("o");
    Time::timeScale = 0.25f;
    // If the tween followed the time scale, the 0.6 real seconds run below would be only 0.15 s of
    // game time, less than the delay.
    Tweens::MoveLocal(o, {0, 4, 0}, 0.4f).SetDelay(0.2f).SetIgnoreTimeScale().SetEase(Ease::Linear);
    o->transform.SetLocalPosition({0, 2, 0});  // before the delay ends: this is the start
    RunFor(0.4f);  // real seconds: 0.2 delay + half the tween
    // The tween starts from 2, not from the 0 at its creation, so half way to 4 is 3.
    EXPECT_NEAR(o->transform.localPosition().y, 3.f, 0.06f);
    RunFor(0.2f);
    EXPECT_EQ(o->transform.localPosition().y, 4.f);
}

TEST_F(EngineTest, ValueTweenBackwardsRestartAndKill) {
    GameObject* o = GameObject::Create("o");
    float v = -1;
    auto h = Tweens::Value(o, 0.f, 1.f, 1.0f, [&v](float x) { v = x; }).SetEase(Ease::Linear);
    RunFor(0.6f);
    EXPECT_NEAR(v, 0.6f, 0.011f);
    h.PlayBackwards();
    // The value is back from about 0.6 to 0 within this run, which ends the tween.
    RunFor(0.6f);
    EXPECT_EQ(v, 0.f);
    EXPECT_FALSE(h.IsActive());
    // The handle still works after the tween has ended, and restarting keeps the direction: 0.3 s
    // from 1 downward leaves about 0.7.
    h.Restart();
    EXPECT_TRUE(h.IsActive());
    RunFor(0.3f);
    EXPECT_GT(v, 0.6f);  // still backwards: from 1 toward 0
    // Passing true finishes the tween as it is killed, and the end of a backward run is 0.
    h.Kill(true);
    EXPECT_EQ(v, 0.f);
}

TEST_F(EngineTest, TweensDieWithTheirTarget) {
    GameObject* o = GameObject::Create("o");
    int updates = 0;
    Tweens::Value(o, 0.f, 1.f, 1.0f, [&updates](float) { ++updates; });
    Tweens::PunchScale(o, {0.5f, 0.5f, 0}, 0.5f);
    EXPECT_EQ(Tweens::CountFor(o), 2);
    GameObject::Destroy(o);
    Frames(1);
    // Taken after the frame that destroys the target, so updates during that frame do not count
    // against the tween.
    int after = updates;
    Frames(10);
    EXPECT_EQ(updates, after);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(EngineTest, ShakeAndPunchEndWhereTheyBegan) {
    GameObject* o = GameObject::Create("o");
    o->transform.SetLocalPosition({1, 2, 0});
    Tweens::ShakePosition(o, 0.5f, {1, 1, 0});
    Tweens::PunchScale(o, {0.3f, 0.3f, 0}, 0.4f);
    RunFor(0.2f);
    EXPECT_NE(o->transform.localPosition(), Vector3(1, 2, 0));
    // 0.6 s in total, past the end of both the 0.5 s shake and the 0.4 s punch.
    RunFor(0.4f);
    EXPECT_EQ(o->transform.localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(o->transform.localScale(), Vector3(1, 1, 1));
}

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::OutQuart, Ease::OutCubic, Ease::InCubic, Ease::InOutSine, Ease::OutElastic,
                   Ease::OutExpo, Ease::InOutCirc}) {
        // Exact on purpose: tweens can land on their end values only if the curves are exact at
        // both ends.
        EXPECT_EQ(Evaluate(e, 0), 0.f);
        EXPECT_EQ(Evaluate(e, 1), 1.f);
    }
    EXPECT_NEAR(Evaluate(Ease::OutQuart, 0.5f), 0.9375f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InCubic, 0.5f), 0.125f, 1e-6f);
    // The expected value is (1 - cos(pi / 4)) / 2; the two above it are 1 - 0.5^4 and 0.5^3.
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.25f), 0.14644661f, 1e-6f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.f);  // overshoots
}
