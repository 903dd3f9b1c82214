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
    // Over the step's text and its plate, which share the pointer's panel.
    UiSprite* ripple = Sprite(root, "TutorialRipple", TutorialArt::RING, {}, {0.7f, 0.7f}, 4, Color::Bytes(255, 236, 140));
    auto* grow = ripple->gameObject()->AddComponent<UiTweenScale>();
    grow->from = {0.3f, 0.3f, 1};
    grow->to = {1.3f, 1.3f, 1};
    auto* fade = ripple->gameObject()->AddComponent<UiTweenAlpha>();
    // Never quite gone: a script (and a tester) can always tap the ripple.
    fade->from = 0.9f;
    fade->to = 0.15f;
    for (UiTweener* t : {static_cast<UiTweener*>(grow), static_cast<UiTweener*>(fade)}) {
        t->duration = RIPPLE_SECONDS;
        t->style = UiTweener::Style::Loop;
        t->ignoreTimeScale = true;
        t->playOnEnable = true;
    }
    UiSprite* hand = Sprite(root, "TutorialFinger", TutorialArt::FINGER, TIP_OFFSET, {1, 1}, 5);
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

// The plate reaches this far around the text, canvas units.
constexpr Vector2 PLATE_MARGIN{90, 44};

GameObject* MakeLabel() {
    GameObject* holder = GameObject::Create("TutorialLabelHolder");
    auto* plate = holder->AddComponent<TutorialTextPlate>();
    plate->plate = Sprite(holder, "TutorialLabelPlate", TutorialArt::PLATE, {}, TutorialPointer::LABEL_BOX, 1);
    UiLabel* label = Label(holder, "TutorialLabel", {}, TutorialPointer::LABEL_BOX, 50, 2, Color::White(), 5);
    // The text takes the room it needs (a second line when it is long), so
    // the plate can follow its size.
    label->overflow = UiLabel::Overflow::ResizeFreely;
    label->maxWidth = TutorialPointer::LABEL_BOX.x;
    plate->label = label;
    return holder;
}

GameObject* MakeBlackOut() {
    GameObject* o = GameObject::Create("TutorialBlackOut");
    auto* b = o->AddComponent<TutorialBlackOut>();
    b->spot = Sprite(o, "BlackOutSpot", TutorialArt::SPOT, {}, {1, 1}, 0);
    b->half = Sprite(o, "BlackOutHalf", TutorialArt::EDGE, {}, {1, 1}, 0);
    b->rest = Sprite(o, "BlackOutRest", nullptr, {}, {1, 1}, 0, TutorialArt::SHADE_COLOR);
    // The plain shade around the spot's square: above, below, left, right.
    for (int k = 0; k < 4; ++k)
        b->around[static_cast<size_t>(k)] =
            Sprite(o, "BlackOutAround" + std::to_string(k + 1), nullptr, {}, {1, 1}, 0, TutorialArt::SHADE_COLOR);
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

void TutorialTextPlate::LateUpdate() {
    UiLabel* text = label.get();
    UiSprite* back = plate.get();
    if (!text || !back) return;
    const bool shown = !text->text().empty();
    if (back->gameObject()->activeSelf() != shown) back->gameObject()->SetActive(shown);
    // A label that sizes itself has the size of its text as last drawn.
    back->size = {text->size.x + 2 * PLATE_MARGIN.x, text->size.y + 2 * PLATE_MARGIN.y};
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
    for (const Ref<UiSprite>& part : around)
        if (UiSprite* p = part.get()) p->gameObject()->SetActive(false);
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
    // Around the square the plain shade reaches past every edge of the screen.
    const float h = 0.5f * size, c = 0.5f * COVER;
    const Vector2 places[4] = {{at.x, at.y + h + c}, {at.x, at.y - h - c}, {at.x - h - c, at.y}, {at.x + h + c, at.y}};
    const Vector2 sizes[4] = {{COVER, COVER}, {COVER, COVER}, {COVER, size}, {COVER, size}};
    for (size_t k = 0; k < 4; ++k)
        if (UiSprite* part = around[k].get()) {
            part->gameObject()->SetActive(true);
            part->size = sizes[k];
            part->gameObject()->transform.SetLocalPosition({places[k].x, places[k].y, 0});
        }
}

}  // namespace kav
