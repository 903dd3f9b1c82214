// The small menu widgets: the overlay count that blocks the buttons behind
// overlays, and the loading arrows' timing.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "../fight/FightHarness.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/CloseCollidersWithBlackOut.h"
#include "menus/LoadingArrowMover.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"

namespace kav::test {
namespace {

class MenuWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        h = std::make_unique<FightHarness>();
        ASSERT_TRUE(h->Load("Sandbox"));
        root = UiBuild::Child(GameObject::Create("Screen"), "Root");
        root->AddComponent<UiRoot>();
    }
    void TearDown() override { h.reset(); }

    UiCollider* BlockedButton(const char* name, bool enabled) {
        UiSprite* s = UiBuild::Sprite(root, name, nullptr, {}, {50, 50});
        s->gameObject()->AddComponent<UiButton>();
        s->gameObject()->AddComponent<CloseCollidersWithBlackOut>();
        auto* c = s->gameObject()->GetComponent<UiCollider>();
        c->SetEnabled(enabled);
        return c;
    }
    GameObject* Overlay(const char* name) {
        GameObject* o = UiBuild::Child(root, name);
        o->SetActive(false);
        o->AddComponent<BlackOutColliderCloser>();
        return o;
    }

    std::unique_ptr<FightHarness> h;
    GameObject* root = nullptr;
};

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

TEST_F(MenuWidgets, ANewSceneStartsWithNoOverlayCounted) {
    Overlay("Left up")->SetActive(true);
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 1);
    ASSERT_TRUE(h->Load("Sandbox"));
    EXPECT_EQ(BlackOutColliderCloser::BlackOutCount, 0);
    EXPECT_TRUE(CloseCollidersWithBlackOut::ColliderList.empty());
}

TEST_F(MenuWidgets, LoadingArrowFillsInExactlyItsDuration) {
    GameObject* o = UiBuild::Child(root, "Arrows");
    auto* mover = o->AddComponent<LoadingArrowMover>();
    mover->Delay1 = 0;
    mover->Delay2 = 0.5f;
    mover->DurationOfOne = 1;
    UiSprite* first = UiBuild::Sprite(o, "Arrow1", nullptr, {}, {10, 10});
    UiSprite* second = UiBuild::Sprite(o, "Arrow2", nullptr, {}, {10, 10});
    mover->Arrows = {first, second, {}, {}};

    // The rule itself on each side of the moment.
    EXPECT_FLOAT_EQ(mover->FillAt(0, 0.5f), 0.5f);
    EXPECT_LT(mover->FillAt(0, 0.999f), 1.f);
    EXPECT_FLOAT_EQ(mover->FillAt(0, 1.0f), 1.f);
    EXPECT_FLOAT_EQ(mover->FillAt(1, 0.4f), 0.f);

    // And on the arrows as frames pass.
    h->Frames(1);
    const float start = mover->StartTime;
    h->RunUntil([&] { return Time::time - start >= 1.0f - 1e-4f; }, 2);
    h->Frames(1);
    EXPECT_FLOAT_EQ(first->fillAmount, 1.f);
    EXPECT_NEAR(second->fillAmount, 0.5f + 1.f / 60, 0.02f);
    mover->JustFillIt();
    EXPECT_FLOAT_EQ(second->fillAmount, 1.f);
}

}  // namespace
}  // namespace kav::test
