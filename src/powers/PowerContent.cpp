/*
 * Builds the powers' pictures from plain coloured shapes and hands them out as templates. Apart
 * from the chicken's burst, which is looked up among the particle effects, each function returns a
 * name with a build function that makes a root object, hangs its shapes under it and returns the
 * root. The build functions capture nothing, so a template can outlive the call that made it.
 * Layering comes from the sorting orders below, with small z steps between a shape and the one it
 * sits on.
 */
#include "powers/PowerContent.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffects.h"
#include "platform/render/ParticleSystem.h"
#include "powers/DizzyStars.h"
#include "powers/SnakePowerImage.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerContent {

namespace {

using PowerTemplates::Child;

// Markers and bubbles are drawn over the eggs' shells (order 20) and the
// arena's floor (30); the snake picture goes behind the shells and the floor's
// face, so it seems to shoot out of the ground.
constexpr int EFFECT_ORDER = 40;
// The snake's parts run from two below this to two above: body 15, belly 16, head and tongue 17,
// eyes 18, pupils 19. Raising it by one would put the pupils level with the shells at 20.
constexpr int SNAKE_ORDER = 17;

}  // namespace

Template DizzyMarker() {
    return {"DizzyMarker", [] {
                GameObject* root = GameObject::Create("DizzyMarker");
                for (int i = 0; i < 5; ++i) {
                    // Every star starts at the root's centre; the ring's radius and tilt are given
                    // to the DizzyStars component below.
                    GameObject* star = Child(root, "Star", {});
                    // Alternating yellow and white stars read as "seeing stars";
                    // each is a bright core with a four-pointed glint.
                    const Color c = i % 2 ? Color::Bytes(255, 255, 235) : Color::Bytes(255, 210, 50);
                    PowerTemplates::Shape(star, MeshRenderer::Shape::Circle, {0.3f, 0.3f}, c, EFFECT_ORDER + 1);
                    // Two thin bars crossed at right angles make the four points, each reaching
                    // 0.25 from the star's centre.
                    for (float turn : {0.f, 90.f}) {
                        GameObject* glint = Child(star, "Glint", {0, 0, 0.01f});
                        glint->transform.SetLocalEulerAngles({0, 0, turn});
                        PowerTemplates::Shape(glint, MeshRenderer::Shape::Quad, {0.5f, 0.09f}, c, EFFECT_ORDER + 2);
                    }
                }
                auto* stars = root->AddComponent<DizzyStars>();
                stars->radius = 0.62f;
                stars->tilt = 0.3f;
                return root;
            }};
}

Template ShieldBubble() {
    return {"ShieldBubble", [] {
                GameObject* root = GameObject::Create("ShieldBubble");
                // The low alpha keeps the egg visible through the bubble, which is drawn above its
                // shell.
                PowerTemplates::Shape(root, MeshRenderer::Shape::Circle, {3.4f, 3.4f}, Color(0.55f, 0.85f, 1.0f, 0.28f),
                         EFFECT_ORDER);
                GameObject* rim = Child(root, "Shine", {-0.55f, 0.7f, 0.01f});
                PowerTemplates::Shape(rim, MeshRenderer::Shape::Circle, {0.6f, 0.6f}, Color(1, 1, 1, 0.45f), EFFECT_ORDER + 1);
                return root;
            }};
}

Template ChickenBurst() {
    // Returns a copy of the registered template, or an empty one when the effect is not
    // registered, so a caller must be ready for a template that builds nothing.
    if (const Template* burst = ParticleEffects::Find("power_burst")) return *burst;
    return {};
}

Template SnakePicture() {
    return {"SnakePicture", [] {
                GameObject* root = GameObject::Create("SnakePicture");
                const Color green = Color::Bytes(70, 160, 60);
                const Color belly = Color::Bytes(200, 220, 110);
                // A body of overlapping scales rising to a head with eyes and a tongue.
                for (int i = 0; i < 6; ++i) {
                    // The root lies near the top of the snake: segments go down from y 0 to -4.5,
                    // swaying 0.12 left and right in turn. The 0.9 step is less than the 1.1
                    // width, so neighbours overlap and leave no gaps.
                    GameObject* seg = Child(root, "Body", {0.12f * ((i % 2) ? 1.f : -1.f), -0.9f * i, 0});
                    PowerTemplates::Shape(seg, MeshRenderer::Shape::Circle, {1.1f, 1.1f}, green, SNAKE_ORDER - 2);
                    GameObject* spot = Child(seg, "Belly", {0, 0, 0.01f});
                    PowerTemplates::Shape(spot, MeshRenderer::Shape::Circle, {0.55f, 0.55f}, belly, SNAKE_ORDER - 1);
                }
                GameObject* head = Child(root, "Head", {0, 0.75f, 0.02f});
                PowerTemplates::Shape(head, MeshRenderer::Shape::Egg, {1.5f, 1.2f}, Color::Bytes(60, 140, 50), SNAKE_ORDER);
                for (float side : {-0.35f, 0.35f}) {
                    GameObject* eye = Child(head, "Eye", {side, 0.15f, 0.01f});
                    PowerTemplates::Shape(eye, MeshRenderer::Shape::Circle, {0.34f, 0.34f}, Color::Bytes(250, 230, 60),
                             SNAKE_ORDER + 1);
                    GameObject* pupil = Child(eye, "Pupil", {0, 0, 0.01f});
                    PowerTemplates::Shape(pupil, MeshRenderer::Shape::Quad, {0.07f, 0.26f}, Color::Black(), SNAKE_ORDER + 2);
                }
                // The tongue spans y 0.5 to 1.0 above the head's centre. It shares the head's
                // order, so the negative z is what sets the two apart in depth.
                GameObject* tongue = Child(head, "Tongue", {0, 0.75f, -0.01f});
                PowerTemplates::Shape(tongue, MeshRenderer::Shape::Quad, {0.09f, 0.5f}, Color::Bytes(220, 40, 50), SNAKE_ORDER);
                root->AddComponent<SnakePowerImage>();
                return root;
            }};
}

void PlayEffect(GameObject* effect) {
    if (!effect) return;
    // Looks only on the effect's own object; one without a particle system there is left as it is.
    if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play(true);
}

}  // namespace kav::PowerContent
