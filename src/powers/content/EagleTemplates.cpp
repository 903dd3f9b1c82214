/*
 * Builds the eagle's pair of wings from flat shapes. One routine draws both: every x offset and
 * turn is multiplied by the side, so the left wing mirrors the right, and a WingFlap on the root
 * beats them.
 */
#include "platform/engine/GameObject.h"
#include "powers/WingFlap.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

namespace {

using S = MeshRenderer::Shape;

const Color FEATHER = Color::Bytes(222, 170, 64);
const Color FEATHER_DARK = Color::Bytes(176, 120, 40);
const Color FEATHER_TIP = Color::Bytes(252, 246, 228);

// One wing from its shoulder outward along x (side +1 or −1): a broad
// covert over three long flight feathers with pale tips.
void BuildWing(GameObject* root, float side) {
    // WingFlap finds its wings by this exact name and takes the side from the sign of the local x,
    // so both must be kept.
    GameObject* wing = Child(root, "Wing", {side * 0.62f, 0.12f, -0.05f});
    auto at = [side](float x, float y) { return Vector2{side * x, y}; };
    Polygon(Child(wing, "Covert", {0, 0, 0.01f}), {at(0, 0.28f), at(0.75f, 0.42f), at(1.05f, 0.1f), at(0.6f, -0.28f), at(0, -0.22f)},
            FEATHER, ORDER_WINGS);
    // From i = 0 to 2 the feathers sit further out (x 0.55 to 1.11), get shorter (0.95 to 0.71)
    // and droop more (28 to 56 degrees).
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        GameObject* feather = Part(wing, "Feather", {side * (0.55f + 0.28f * f), -0.12f - 0.06f * f, 0}, S::Quad,
                                   {0.95f - 0.12f * f, 0.2f}, i == 1 ? FEATHER_DARK : FEATHER, ORDER_WINGS,
                                   side * (-28.f - 14.f * f));
        Part(feather, "Tip", {side * (0.4f - 0.05f * f), 0, 0.01f}, S::Circle, {0.24f, 0.2f}, FEATHER_TIP, ORDER_WINGS);
    }
}

GameObject* BuildEagleWings() {
    GameObject* root = GameObject::Create(EAGLE_WINGS);
    BuildWing(root, 1);
    BuildWing(root, -1);
    // Added after both wings, because its Awake gathers the children only once.
    root->AddComponent<WingFlap>();
    return root;
}

}  // namespace

void RegisterEagleTemplates() { AddTemplate(EAGLE_WINGS, BuildEagleWings); }

Template EagleWings() { return {EAGLE_WINGS, BuildEagleWings}; }

}  // namespace kav::PowerTemplates
