// The HUD bars: blending toward a target frame by frame, the strip's slide
// and texture scroll for both directions, the start delay, colour cycling.

#include "ui/UiFixture.h"

#include "fight/hud/ProfileBarController.h"
#include "platform/ui/UiTexture.h"

using namespace kav;

namespace {

// Plain pointers into the object MakeBar creates. The struct owns nothing, so they are no longer
// good once that object is destroyed.
struct Bar {
    GameObject* object;
    ProfileBarController* bar;
    UiTexture* strip;
};

// Builds a strip with a bar on it under the given parent. The object is switched off while the bar
// is added, so the settings are in place when it wakes. Under an inactive parent the last
// SetActive does not wake it yet, which leaves the caller time for more settings.
Bar MakeBar(GameObject* parent, ProfileBarController::BarFillingDirection dir, float initialFill = 1) {
    GameObject* o = GameObject::Create("Strip", &parent->transform);
    // A position away from zero shows whether the bar adds its slide to where the strip stood or
    // overwrites it.
    o->transform.SetLocalPosition({5, 2, 0});
    o->transform.SetLocalScale({30, 2, 1});  // 300 wide: 30 × the multiplier of 10
    auto* strip = o->AddComponent<UiTexture>();
    strip->size = {10, 10};
    strip->color = Color(0.2f, 0.8f, 0.2f, 1);
    // The bar's settings are content: set before it wakes, as a template does.
    o->SetActive(false);
    auto* bar = o->AddComponent<ProfileBarController>();
    bar->fillingDirection = dir;
    bar->initialFillRate = initialFill;
    o->SetActive(true);
    return {o, bar, strip};
}

}  // namespace

TEST_F(UiTest, BarBlendsTheSameFractionOfTheGapEveryFrame) {
    Bar b = MakeBar(root, ProfileBarController::BarFillingDirection::leftToRight);
    b.bar->setFillRateImmediate(1);
    b.bar->setFillRate(0.5f, 0.3f);
    b.bar->setFillRate(0.5f, 0);  // keeps 0.3
    EXPECT_FLOAT_EQ(b.bar->smoothnessOfFillingRate, 0.3f);
    // Each frame closes 0.3 of the gap that is left: 1 becomes 0.85, then 0.745, then 0.6715.
    // Frames of 0.01 s and 0.05 s take turns, so a blend scaled by time would drift from these
    // numbers.
    float expected = 1;
    for (int frame = 0; frame < 5; ++frame) {
        Frames(1, frame % 2 ? 0.05f : 0.01f);  // not scaled by the frame's length
        expected += (0.5f - expected) * 0.3f;
        EXPECT_NEAR(b.bar->getFillRate(), expected, 1e-5f) << "frame " << frame;
    }
}

TEST_F(UiTest, BarStripSlidesAndScrollsForBothDirections) {
    struct Case {
        ProfileBarController::BarFillingDirection dir;
        float fill;
        float x;        // strip's local x: remembered 5 + offset 0 ± o × 300
        float offsetU;  // texture offset
    };
    using D = ProfileBarController::BarFillingDirection;
    // Right to left gives x = 5 + 300 × fill and an offset of 1 - fill; left to right gives x = 5
    // + 300 × (1 - fill) and an offset of fill - 1. A fill outside 0 to 1 is clamped first: 1.4
    // lands where 1 does, and -0.2 where 0 would.
    const Case cases[] = {
        {D::rightToLeft, 1, 5 + 300, 0}, {D::rightToLeft, 0.25f, 5 + 75, 0.75f}, {D::rightToLeft, 1.4f, 5 + 300, 0},
        {D::leftToRight, 1, 5, 0},       {D::leftToRight, 0.25f, 5 + 225, -0.75f}, {D::leftToRight, -0.2f, 5 + 300, -1},
    };
    for (const Case& c : cases) {
        Bar b = MakeBar(root, c.dir);
        b.bar->setFillRateImmediate(c.fill);
        Frames(1);
        EXPECT_NEAR(b.object->transform.localPosition().x, c.x, 1e-3f) << static_cast<int>(c.dir) << " " << c.fill;
        EXPECT_NEAR(b.object->transform.localPosition().y, 2, 1e-5f);
        EXPECT_NEAR(b.strip->textureOffset.x, c.offsetU, 1e-5f) << static_cast<int>(c.dir) << " " << c.fill;
        GameObject::Destroy(b.object);
        Frames(1);
    }
}

TEST_F(UiTest, BarWaitsOutItsDelayThenFillsFromEmpty) {
    GameObject* holder = Make("Holder");
    // With the holder off, the bar stays asleep through MakeBar, so the delay can still be set
    // before it wakes.
    holder->SetActive(false);
    Bar b = MakeBar(holder, ProfileBarController::BarFillingDirection::leftToRight, 0);
    b.bar->initialDelay = 0.5f;
    holder->SetActive(true);
    b.bar->setFillRate(1, 0.07f);  // the opponent's health bar at the start
    Frames(24, 0.02f);             // 0.48 s
    EXPECT_FLOAT_EQ(b.bar->getFillRate(), 0);
    // An empty left-to-right bar that had been placed would stand at 5 + 300 = 305.
    EXPECT_EQ(b.object->transform.localPosition().x, 5);  // not placed yet
    // The 25th frame reaches 0.5 s and the 26th makes the first blend: 0 + (1 - 0) × 0.07 = 0.07.
    Frames(2, 0.02f);  // the delay runs out in this frame; the next one moves
    EXPECT_NEAR(b.bar->getFillRate(), 0.07f, 1e-5f);
    RunFor(3);
    EXPECT_NEAR(b.bar->getFillRate(), 1, 1e-3f);
}

TEST_F(UiTest, OnlyColourChangerBarsCycleAndStoppingRestoresTheColour) {
    Bar super = MakeBar(root, ProfileBarController::BarFillingDirection::rightToLeft);
    super.bar->isEchoLoginColorChanger = true;
    super.bar->colorToChange = Color(1, 1, 0, 1);
    super.bar->timeForColorChangeLoop = 0.5f;
    // Set up like the first bar except for the colour changer flag, so the flag alone decides
    // whether startChangeColor does anything.
    Bar health = MakeBar(root, ProfileBarController::BarFillingDirection::rightToLeft);
    health.bar->colorToChange = Color(1, 1, 0, 1);

    super.bar->startChangeColor();
    health.bar->startChangeColor();
    RunFor(0.5f);
    EXPECT_NEAR(super.strip->color.b, 0, 0.05f);  // at the other colour after one way
    EXPECT_NEAR(super.strip->color.r, 1, 0.05f);
    RunFor(0.5f);
    EXPECT_NEAR(super.strip->color.r, 0.2f, 0.05f);  // and back
    EXPECT_EQ(health.strip->color, Color(0.2f, 0.8f, 0.2f, 1));
    // Stops partway through a change, so the exact match below shows the first colour being put
    // back and not a lucky moment in the cycle.
    RunFor(0.2f);
    super.bar->stopChangeColor();
    EXPECT_EQ(super.strip->color, Color(0.2f, 0.8f, 0.2f, 1));
    RunFor(0.3f);
    EXPECT_EQ(super.strip->color, Color(0.2f, 0.8f, 0.2f, 1));
}

TEST_F(UiTest, ShownBarsResetTheirTextureOffsetAndPointsSetTheTarget) {
    Bar b = MakeBar(root, ProfileBarController::BarFillingDirection::rightToLeft);
    EXPECT_EQ(b.strip->textureOffset, Vector2(1, 1));
    b.object->SetActive(false);
    EXPECT_EQ(b.strip->textureOffset, Vector2(0, 0));
    b.object->SetActive(true);
    EXPECT_EQ(b.strip->textureOffset, Vector2(1, 1));
    // Points earned over points possible become the target: 3 / 4 = 0.75. A total of 0 has no such
    // ratio, so the old target stays, and addFillRate then adds to it: 0.75 + 0.1 = 0.85. No frame
    // runs here, so these checks read the target and not the fill on show.
    b.bar->PointEarn(3, 4);
    EXPECT_FLOAT_EQ(b.bar->nextFillRate, 0.75f);
    b.bar->PointEarn(3, 0);  // logged, target kept
    EXPECT_FLOAT_EQ(b.bar->nextFillRate, 0.75f);
    b.bar->addFillRate(0.1f);
    EXPECT_FLOAT_EQ(b.bar->nextFillRate, 0.85f);
}
