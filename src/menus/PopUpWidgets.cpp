/*
 * Builds the small widget pieces that menus and pop-ups share. Each function makes a child object,
 * adds the component it needs, sets it up and returns it, so the caller can go on changing it. No
 * state is kept between calls.
 */
#include "menus/PopUpWidgets.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"

namespace kav::PopUpWidgets {

namespace {
// Wider and taller than any canvas (768 high, up to 21:9 wide), wherever the
// pop-up's own root is moved.
constexpr Vector2 BACKDROP_SIZE{6000, 3000};
}  // namespace

// The label comes back without text; callers set it through SetText or SetKey.
UiLabel* Label(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, float fontSize, int depth,
               Color color, float outline) {
    auto* l = Child(parent, name, at)->AddComponent<UiLabel>();
    l->fontSize = fontSize;
    l->overflow = UiLabel::Overflow::ShrinkContent;
    l->size = box;
    l->depth = depth;
    l->color = color;
    l->outline = outline;
    l->outlineColor = Color(0.05f, 0.05f, 0.1f, 1);
    return l;
}

// The button component sits on the sprite's own object, so hiding that object hides the picture,
// the button and any label placed under it together.
UiButton* Button(GameObject* parent, const std::string& name, const char* texture, Vector2 at, Vector2 size,
                 int depth, Color color) {
    UiSprite* s = Sprite(parent, name, texture, at, size, depth, color);
    return s->gameObject()->AddComponent<UiButton>();
}

GameObject* PopUpPanel(GameObject* owner, const std::string& rootName, const std::string& panelName, int depth) {
    GameObject* root = Child(owner, rootName);
    root->AddComponent<UiRoot>();
    GameObject* panel = Child(root, panelName);
    panel->AddComponent<UiPanel>()->depth = depth;
    return panel;
}

// Centred on the panel, it reaches 3000 to each side. The widest canvas reaches 768 * 21 / 9 / 2 =
// 896, so the root may move about 2100 sideways before an edge shows.
UiSprite* ModalBackdrop(GameObject* panel, const std::string& name, float alpha) {
    UiSprite* backdrop = Sprite(panel, name, nullptr, {}, BACKDROP_SIZE, 0, Color(0, 0, 0, alpha));
    backdrop->gameObject()->AddComponent<UiCollider>();
    return backdrop;
}

}  // namespace kav::PopUpWidgets
