#include "platform/engine/GameObject.h"
#include "powers/AnimatedEye.h"
#include "powers/OwlSuperPowerHandler.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

namespace {

using S = MeshRenderer::Shape;

// Glowing almond eyes with slit pupils and a faint halo: what gathers in
// the dark and sits on the owl egg. Drawn over the eggs, so the eyes that
// strike show on their target.
GameObject* BuildEvilEye() {
    const int order = ORDER_EYES;
    GameObject* root = GameObject::Create(OWL_EVIL_EYE);
    for (float side : {-0.42f, 0.42f}) {
        GameObject* socket = Child(root, "Socket", {side, 0, 0});
        Part(socket, "Glow", {0, 0, -0.02f}, S::Circle, {0.9f, 0.9f}, Color(1, 0.8f, 0.2f, 0.22f), order);
        GameObject* eye = Part(socket, "Eye", {0, 0, 0}, S::Circle, {0.5f, 0.36f}, Color::Bytes(255, 214, 40), order);
        eye->transform.SetLocalScale({1, 0.72f, 1});
        Part(eye, "Pupil", {0, 0, 0.01f}, S::Quad, {0.08f, 0.46f}, Color::Bytes(30, 10, 0), order);
        // A brow slanting down toward the middle makes the eyes angry.
        Part(socket, "Brow", {side * 0.1f, 0.26f, 0.01f}, S::Quad, {0.5f, 0.08f}, Color::Bytes(20, 15, 40), order,
             side < 0 ? -18.f : 18.f);
    }
    root->AddComponent<AnimatedEye>();
    return root;
}

// Big round white eyes with small pupils: the startled opponent.
GameObject* BuildFunnyEye() {
    GameObject* root = GameObject::Create(OWL_FUNNY_EYE);
    for (float side : {-0.36f, 0.36f}) {
        GameObject* eye = Part(root, "Eye", {side, 0, 0}, S::Circle, {0.62f, 0.62f}, Color::White(), ORDER_EYES);
        Part(eye, "Rim", {0, 0, -0.01f}, S::Circle, {0.7f, 0.7f}, Color::Bytes(30, 30, 40), ORDER_EYES - 1);
        Part(eye, "Pupil", {side * 0.15f, 0.08f, 0.01f}, S::Circle, {0.16f, 0.16f}, Color::Black(), ORDER_EYES);
    }
    auto* blink = root->AddComponent<AnimatedEye>();
    blink->minBlinkGap = 0.6f;  // startled: blinking often
    blink->maxBlinkGap = 1.4f;
    return root;
}

GameObject* BuildNight() {
    GameObject* root = GameObject::Create(OWL_HANDLER);
    auto* handler = root->AddComponent<OwlSuperPowerHandler>();
    handler->BlackBoxFadeDuration = 1.0f;
    handler->Damage = 24;
    handler->EyeAttackDuration = 1.5f;
    handler->MaxX = 15;
    handler->MinY = -6.5f;
    handler->MaxY = 3.5f;
    handler->NumberOfEyes = 10;
    handler->EvilEyeAnimationPref = OWL_EVIL_EYE;
    handler->FunnyEyeAnimationPref = OWL_FUNNY_EYE;
    handler->SlashPref = "slash";
    handler->SlashSortingOrder = ORDER_SLASH;

    // Far larger than any view of the arena, so no edge ever shows.
    GameObject* box = Child(root, "BlackBox", {0, 0, -2});
    handler->BlackBox = Shape(box, S::Quad, {400, 400}, Color(0.02f, 0.03f, 0.12f, 0.86f), ORDER_NIGHT);

    GameObject* moon = Child(root, "MoonAndSun", {-6, 1.8f, -1.5f});
    Part(moon, "Halo", {0, 0, -0.02f}, S::Circle, {5.5f, 5.5f}, Color(0.85f, 0.9f, 1, 0.12f), ORDER_IN_THE_DARK);
    Part(moon, "Glow", {0, 0, -0.01f}, S::Circle, {3.4f, 3.4f}, Color(0.9f, 0.93f, 1, 0.22f), ORDER_IN_THE_DARK);
    Part(moon, "Moon", {0, 0, 0}, S::Circle, {2.2f, 2.2f}, Color::Bytes(244, 240, 210), ORDER_IN_THE_DARK);
    Part(moon, "Crater", {0.35f, 0.3f, 0.01f}, S::Circle, {0.5f, 0.5f}, Color::Bytes(222, 216, 184), ORDER_IN_THE_DARK);
    Part(moon, "Crater", {-0.45f, -0.35f, 0.01f}, S::Circle, {0.35f, 0.35f}, Color::Bytes(222, 216, 184),
         ORDER_IN_THE_DARK);
    handler->MoonAndSun = moon;
    return root;
}

}  // namespace

void RegisterOwlTemplates() {
    AddTemplate(OWL_HANDLER, BuildNight);
    AddTemplate(OWL_EVIL_EYE, BuildEvilEye);
    AddTemplate(OWL_FUNNY_EYE, BuildFunnyEye);
}

}  // namespace kav::PowerTemplates
