// What the interface keeps between frames instead of finding it again: an
// anchored object is placed again only when its placing changed, a widget
// remembers its root, panel and the faders above it until the object tree
// changes. Each case changes one thing and checks the drawn result follows.

#include "UiFixture.h"

#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

#include <functional>

using namespace kav;

namespace {

constexpr float EPS = 0.01f;

// Compares positions in canvas units, not local ones, so the result does not depend on which
// parent the object hangs under.
void ExpectAt(const Transform& t, Vector2 canvas, const std::string& what) {
    Vector2 at = UiRoot::ToCanvas(t);
    EXPECT_NEAR(at.x, canvas.x, EPS) << what;
    EXPECT_NEAR(at.y, canvas.y, EPS) << what;
}

}  // namespace

TEST_F(UiTest, AnAnchorIsPlacedAgainWhenAnythingItIsPlacedFromChanges) {
    GameObject* holder = Make("Holder", {50, 20});
    auto* frame = Make("Frame", {100, 0}, holder)->AddComponent<UiSprite>();
    frame->size = {300, 40};
    GameObject* group = Make("Group", {0, -30});
    GameObject* tip = Make("Tip", {}, group);
    auto* anchor = tip->AddComponent<UiAnchor>();
    anchor->container = frame;
    anchor->side = UiAnchor::Side::Left;
    Frames(1);
    // The frame's centre is 50 + 100 = 150 across and 20 up, and half its width is 150, so its
    // left edge is at 0, 20. The group's -30 does not show, because the object is placed at a
    // canvas point whatever its parent's position.
    ExpectAt(tip->transform, {0, 20}, "placed at the frame's left edge");
    // False means that nothing was placed. Without this check an anchor that is placed again on
    // every frame would pass all the cases below.
    EXPECT_FALSE(anchor->ApplyIfChanged()) << "nothing changed since the frame placed it";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up, so the order matters. The first moves the left edge to 250 - 150 = 100,
    // 30; the second to 160 - 150 = 10, 10; the third, with a width of 120, to 160 - 60 = 100, 10.
    // The canvas resize comes last because the canvas size counts only once the anchor has let go
    // of its container.
    const std::vector<Case> cases = {
        {"the container moves", [&] { frame->transform().SetLocalPosition({200, 10, 0}); }},
        {"an object above the container moves", [&] { holder->transform.SetLocalPosition({-40, 0, 0}); }},
        {"the container resizes", [&] { frame->size = {120, 40}; }},
        {"the container turns", [&] { frame->transform().SetLocalEulerAngles({0, 0, 90}); }},
        {"the container's pivot changes", [&] { frame->pivot = {0, 0.5f}; }},
        {"the anchored object is moved by something else", [&] { tip->transform.SetLocalPosition({500, 500, 0}); }},
        {"its parent moves", [&] { group->transform.SetLocalPosition({300, 300, 0}); }},
        {"its parent turns", [&] { group->transform.SetLocalEulerAngles({0, 0, 30}); }},
        {"it gets another parent", [&] { tip->transform.SetParent(&holder->transform, false); }},
        {"its side changes", [&] { anchor->side = UiAnchor::Side::TopRight; }},
        {"its offset changes", [&] { anchor->offset = {-10, 7}; }},
        {"its relative offset changes", [&] { anchor->relativeOffset = {0.25f, -0.5f}; }},
        {"it anchors to the canvas instead", [&] { anchor->container = nullptr; }},
        {"the canvas resizes", [&] {
             // Shuts the backend down and starts it again at the new size. No object or anchor
             // field is touched, so the anchor has to notice the canvas size itself.
             backend.Shutdown();
             BackendConfig config;
             config.width = 1024;
             config.height = 768;
             backend.Init(config);
         }},
    };
    for (const Case& c : cases) {
        // The position is read between the change and the frame, while the object is still where
        // the change left it.
        c.change();
        // Left where the change put it, the object would be off its point.
        const Vector2 leftAt = UiRoot::ToCanvas(tip->transform);
        Frames(1);
        // The expected point comes from the anchor itself, so this shows that the object was
        // placed again, not that the point is right. The fixed numbers before and after the loop
        // check that.
        ExpectAt(tip->transform, anchor->AnchorPoint(), c.what);
        // Guards the case itself: if the change left the object within half a unit of its new
        // point, the case would pass even when nothing was placed again.
        EXPECT_GT((anchor->AnchorPoint() - leftAt).Magnitude(), 0.5f) << c.what << ": the case must need a new placing";
    }
    // The last case: the top right corner of a 4:3 canvas.
    ExpectAt(tip->transform, {512 + 0.25f * 1024 - 10, 384 - 0.5f * 768 + 7}, "the 4:3 canvas");
}

TEST_F(UiTest, AnAnchorUnderAnAnchoredParentFollowsItInTheSameFrame) {
    GameObject* bar = Make("Bar");
    auto* barAnchor = bar->AddComponent<UiAnchor>();
    barAnchor->side = UiAnchor::Side::Top;
    auto* barSprite = bar->AddComponent<UiSprite>();
    barSprite->size = {400, 60};
    GameObject* badge = Make("Badge", {}, bar);
    auto* badgeAnchor = badge->AddComponent<UiAnchor>();
    badgeAnchor->container = barSprite;
    badgeAnchor->side = UiAnchor::Side::Right;
    Frames(1);
    // The bar sits at the top centre, 0, 384, and half its width of 400 puts its right end at 200.
    ExpectAt(badge->transform, {200, 384}, "at the bar's right end");

    // Both the place and the size of the bar change, and only one frame follows. The bar has to be
    // placed before the badge, or the badge would still be at the old height of 384 instead of 384
    // - 100 = 284, with x at 600 / 2 = 300.
    barAnchor->offset = {0, -100};
    barSprite->size = {600, 60};
    Frames(1);
    ExpectAt(badge->transform, {300, 284}, "the bar moved down and grew");
    // The draw record has to show the new height too, so placing must be finished before the frame
    // is drawn.
    const UiDrawRecord* drawn = UiSystem::FindDrawn("Bar");
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->center.y, 284, EPS);
}

TEST_F(UiTest, AWidgetFindsTheRootPanelAndFadersOfWhereItIsNow) {
    GameObject* otherRoot = GameObject::Create("Other Root");
    otherRoot->transform.SetLocalPosition({1000, 0, 0});  // a root placed off the origin moves its canvas
    otherRoot->AddComponent<UiRoot>();
    GameObject* faded = GameObject::Create("Faded", &otherRoot->transform);
    auto* fadedPanel = faded->AddComponent<UiPanel>();
    fadedPanel->alpha = 0.5f;
    fadedPanel->depth = 3;

    GameObject* item = Make("Item", {40, 0});
    auto* sprite = item->AddComponent<UiSprite>();
    auto* loose = Make("Loose")->AddComponent<UiSprite>();
    // This first frame lets the widget remember its root and its lack of a panel, so the moves
    // below test whether that memory is dropped.
    Frames(1);
    ASSERT_NE(UiSystem::FindDrawn("Item"), nullptr);
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->center.x, 40, EPS);
    EXPECT_EQ(sprite->panel(), nullptr);
    EXPECT_TRUE(UiSystem::DrawsBefore(*sprite, *loose));  // same depth: creation order

    // Moved under the other root, into its faded panel: the canvas, the
    // alpha and the drawing order all come from the new place.
    item->transform.SetParent(&faded->transform, false);
    item->transform.SetLocalPosition({40, 0, 0});
    Frames(1);
    ASSERT_NE(UiSystem::FindDrawn("Item"), nullptr);
    // The item is now 1040 from the origin, but its new root starts at 1000, so it is still drawn
    // at 40. With the old root remembered it would be at 1040.
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->center.x, 40, EPS) << "canvas units of the new root";
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->color.a, 0.5f, 1e-5f);
    EXPECT_EQ(sprite->panel(), fadedPanel);
    // The reverse of the order before the move: the panel's depth of 3 now puts the item after the
    // loose sprite.
    EXPECT_TRUE(UiSystem::DrawsBefore(*loose, *sprite));

    // A root added between: the widget's canvas starts there.
    GameObject* inner = GameObject::Create("Inner", &faded->transform);
    inner->transform.SetLocalPosition({-300, 0, 0});
    item->transform.SetParent(&inner->transform, false);
    item->transform.SetLocalPosition({40, 0, 0});
    Frames(1);
    // Without a root of its own, Inner is an ordinary parent, so the item is at -300 + 40 = -260
    // on the outer canvas.
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->center.x, -260, EPS);
    // Nothing is moved here; only a component is added. That alone has to make the item forget its
    // old root and measure from Inner, at 40.
    inner->AddComponent<UiRoot>();
    Frames(1);
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->center.x, 40, EPS) << "the nearer root counts";

    // The panel taken away: full alpha, no panel.
    GameObject::Destroy(fadedPanel);
    Frames(1);
    EXPECT_NEAR(UiSystem::FindDrawn("Item")->color.a, 1.f, 1e-5f);
    EXPECT_EQ(sprite->panel(), nullptr);
}

TEST_F(UiTest, AlphaChangedAboveAWidgetAfterItWasDrawnReachesIt) {
    GameObject* group = Make("Group");
    auto* outer = group->AddComponent<UiPanel>();
    GameObject* card = Make("Card", {}, group);
    auto* cardSprite = card->AddComponent<UiSprite>();
    auto* inner = card->AddComponent<UiPanel>();
    auto* icon = Make("Icon", {}, card)->AddComponent<UiSprite>();
    // Draws everything once at full alpha, so each later change has to get past values that have
    // already been worked out. The object tree stays the same from here on.
    Frames(1);
    ASSERT_NE(UiSystem::FindDrawn("Icon"), nullptr);
    EXPECT_NEAR(UiSystem::FindDrawn("Icon")->color.a, 1.f, 1e-5f);

    struct Case {
        const char* what;
        std::function<void()> change;
        float iconAlpha;
        float cardPanelAlpha;
    };
    // The changes add up, and the icon's alpha is the product of what is switched on above it. It
    // goes from 0.5 to 0.5 * 0.4 = 0.2, then with the card's sprite to 0.2 * 0.5 = 0.1. Without
    // the outer panel it is 0.4 * 0.5 = 0.2, without the sprite as well 0.4, and with the outer
    // panel back 0.5 * 0.4 = 0.2.
    const std::vector<Case> cases = {
        {"the outer panel fades", [&] { outer->alpha = 0.5f; }, 0.5f, 0.5f},
        {"the card's own panel fades", [&] { inner->alpha = 0.4f; }, 0.2f, 0.2f},
        {"the card's sprite fades", [&] { cardSprite->SetAlpha(0.5f); }, 0.1f, 0.2f},
        {"the outer panel is switched off", [&] { outer->SetEnabled(false); }, 0.2f, 0.2f},
        {"the card's sprite is switched off", [&] { cardSprite->SetEnabled(false); }, 0.4f, 0.2f},
        {"the outer panel is back", [&] { outer->SetEnabled(true); }, 0.2f, 0.2f},
    };
    for (const Case& c : cases) {
        c.change();
        Frames(1);
        ASSERT_NE(UiSystem::FindDrawn("Icon"), nullptr) << c.what;
        // The drawn colour and the value from finalAlpha() are checked separately, so neither may
        // lag behind the other.
        EXPECT_NEAR(UiSystem::FindDrawn("Icon")->color.a, c.iconAlpha, 1e-5f) << c.what;
        EXPECT_NEAR(icon->finalAlpha(), c.iconAlpha, 1e-5f) << c.what;
        EXPECT_NEAR(inner->finalAlpha(), c.cardPanelAlpha, 1e-5f) << c.what;
    }
}
