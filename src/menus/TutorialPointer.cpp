#include "menus/TutorialPointer.h"

#include "menus/PopUpWidgets.h"
#include "menus/TutorialArt.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenAlpha.h"
#include "platform/ui/UiTweenPosition.h"
#include "platform/ui/UiTweenScale.h"

namespace kav {

namespace {

using namespace PopUpWidgets;

// The hand's picture is one unit wide at the root's scale; the fingertip
// sits on the root.
constexpr Vector2 TIP_OFFSET{0.5f - TutorialArt::FINGER_TIP.x, TutorialArt::FINGER_TIP.y - 0.5f};
// How far the hand bobs toward the point and back, and how long one way takes.
constexpr float BOB = 0.12f;
constexpr float BOB_SECONDS = 0.45f;
constexpr float RIPPLE_SECONDS = 0.9f;
// Wide enough for 21:9 and the largest spot anywhere on the canvas.
constexpr float COVER = 6000;

GameObject* MakeFinger() {
    GameObject* root = GameObject::Create("TutorialPointer");
    UiSprite* ripple = Sprite(root, "TutorialRipple", TutorialArt::RING, {}, {0.7f, 0.7f}, 0, Color::Bytes(255, 236, 140));
    auto* grow = ripple->gameObject()->AddComponent<UiTweenScale>();
    grow->from = {0.3f, 0.3f, 1};
    grow->to = {1.3f, 1.3f, 1};
    auto* fade = ripple->gameObject()->AddComponent<UiTweenAlpha>();
    fade->from = 0.9f;
    fade->to = 0;
    for (UiTweener* t : {static_cast<UiTweener*>(grow), static_cast<UiTweener*>(fade)}) {
        t->duration = RIPPLE_SECONDS;
        t->style = UiTweener::Style::Loop;
        t->ignoreTimeScale = true;
        t->playOnEnable = true;
    }
    UiSprite* hand = Sprite(root, "TutorialFinger", TutorialArt::FINGER, TIP_OFFSET, {1, 1}, 1);
    auto* bob = hand->gameObject()->AddComponent<UiTweenPosition>();
    // Along the finger, which leans a little to the left of straight up.
    bob->from = {TIP_OFFSET.x + 0.4f * BOB, TIP_OFFSET.y - BOB, 0};
    bob->to = {TIP_OFFSET.x, TIP_OFFSET.y, 0};
    bob->duration = BOB_SECONDS;
    bob->ease = Ease::InOutSine;
    bob->style = UiTweener::Style::PingPong;
    bob->ignoreTimeScale = true;
    bob->playOnEnable = true;
    return root;
}

GameObject* MakeLabel() {
    GameObject* holder = GameObject::Create("TutorialLabelHolder");
    Label(holder, "TutorialLabel", {}, TutorialPointer::LABEL_BOX, 50, 2, Color::White(), 5);
    return holder;
}

GameObject* MakeBlackOut() {
    GameObject* o = GameObject::Create("TutorialBlackOut");
    auto* b = o->AddComponent<TutorialBlackOut>();
    b->spot = Sprite(o, "BlackOutSpot", TutorialArt::SPOT, {}, {1, 1}, 0);
    b->half = Sprite(o, "BlackOutHalf", TutorialArt::EDGE, {}, {1, 1}, 0);
    b->rest = Sprite(o, "BlackOutRest", nullptr, {}, {1, 1}, 0, Color::Bytes(8, 10, 30, 200));
    return o;
}

void RegisterTemplate(const char* name, GameObject* (*make)()) {
    Resources::Register<Template>(name, [name, make] { return std::make_shared<Template>(Template{name, make}); });
}

}  // namespace

void TutorialPointer::Register() {
    TutorialArt::Register();
    RegisterTemplate(FINGER_TEMPLATE, MakeFinger);
    RegisterTemplate(LABEL_TEMPLATE, MakeLabel);
    RegisterTemplate(BLACKOUT_TEMPLATE, MakeBlackOut);
}

void TutorialBlackOut::ShadeLeft() { Shade(-1); }

void TutorialBlackOut::ShadeRight() { Shade(1); }

void TutorialBlackOut::Shade(float side) {
    UiSprite* s = spot.get();
    UiSprite* edge = half.get();
    UiSprite* solid = rest.get();
    if (!s || !edge || !solid) return;
    const float w = UiCanvas::Width(), h = UiCanvas::Height() + 40;
    s->gameObject()->SetActive(false);
    // The fade ends at the middle; the solid part reaches past the edge.
    const float fadeWidth = 0.5f * w;
    edge->gameObject()->SetActive(true);
    edge->size = {fadeWidth, h};
    // The picture fades toward its right: seen in a mirror for the right half.
    edge->uv = side < 0 ? UvRect{} : UvRect{1, 0, -1, 1};
    edge->gameObject()->transform.SetLocalPosition({side * 0.5f * fadeWidth, 0, 0});
    solid->gameObject()->SetActive(true);
    solid->size = {COVER, h};
    solid->gameObject()->transform.SetLocalPosition({side * (fadeWidth + 0.5f * COVER - 1), 0, 0});
}

void TutorialBlackOut::Spot(Vector2 at) {
    UiSprite* s = spot.get();
    if (!s) return;
    if (UiSprite* edge = half.get()) edge->gameObject()->SetActive(false);
    if (UiSprite* solid = rest.get()) solid->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    const float size = TutorialPointer::SPOT_RADIUS / TutorialArt::SPOT_HOLE;
    s->size = {size, size};
    s->gameObject()->transform.SetLocalPosition({at.x, at.y, 0});
}

}  // namespace kav
