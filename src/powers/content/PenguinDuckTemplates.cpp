#include <memory>

#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Rigidbody.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RgbaImage.h"
#include "powers/DuckTargetObject.h"
#include "powers/PenguenKamikazeHandler.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

namespace {

using S = MeshRenderer::Shape;

/// The penguins' own collision layer: not one the ground ray of the penguin
/// and duck powers looks at, so a penguin is never taken for the floor.
constexpr int PENGUIN_LAYER = 14;

// A penguin's body: dark back, white belly. An egg shape shows the left half
// of its texture (the right half is the far side, for a turning egg).
RgbaImage PaintPenguinSkin(Color back) {
    RgbaImage img(128, 64);
    ProceduralTexture::Fill(img, back);
    ProceduralTexture::AddNoise(img, 0.05f, 6, 11, true);
    for (float u : {0.25f, 0.75f}) {
        ProceduralTexture::DrawCircle(img, {u, 0.68f}, 0.135f, 0.02f, Color::Bytes(248, 248, 244));
        ProceduralTexture::DrawCircle(img, {u, 0.5f}, 0.1f, 0.02f, Color::Bytes(248, 248, 244));
    }
    return img;
}

GameObject* BuildPenguin() {
    GameObject* root = GameObject::Create(PENGUIN_FIGHTER);
    root->tag = "SuperPowerEgg";
    root->layer = PENGUIN_LAYER;
    auto* rb = root->AddComponent<Rigidbody>();
    // Light and floaty, so the righting torque stands the penguin up against
    // its own weight and a hop shows.
    rb->SetMass(0.5f);
    rb->SetGravityScale(0.5f);
    rb->SetAngularDamping(3);
    // Flat feet: a penguin stands, it does not roll like an egg.
    ColliderDef shape = ColliderDef::Box({0.36f, 0.52f});
    shape.friction = 0.6f;
    shape.layer = PENGUIN_LAYER;
    root->AddComponent<Collider>(shape);

    auto* body = Shape(root, S::Egg, {0.8f, 1.05f}, Color::White(), ORDER_PENGUIN);
    body->material().mainTexture = PENGUIN_SKIN;
    for (float side : {-0.14f, 0.14f}) {
        GameObject* eye = Part(root, "Eye", {side, 0.22f, 0.02f}, S::Circle, {0.15f, 0.15f}, Color::White(),
                               ORDER_PENGUIN);
        Part(eye, "Pupil", {0, 0, 0.01f}, S::Circle, {0.07f, 0.07f}, Color::Black(), ORDER_PENGUIN);
    }
    Polygon(Child(root, "Beak", {0, 0.09f, 0.03f}), {{-0.1f, 0.04f}, {0.1f, 0.04f}, {0, -0.1f}},
            Color::Bytes(255, 160, 30), ORDER_PENGUIN);
    for (float side : {-0.16f, 0.16f})
        Part(root, "Foot", {side, -0.5f, 0.02f}, S::Quad, {0.22f, 0.08f}, Color::Bytes(255, 150, 30), ORDER_PENGUIN);
    // The fuse on its head: a kamikaze.
    Part(root, "Fuse", {0, 0.6f, 0.01f}, S::Quad, {0.05f, 0.18f}, Color::Bytes(200, 170, 110), ORDER_PENGUIN);
    Part(root, "Spark", {0, 0.7f, 0.02f}, S::Circle, {0.12f, 0.12f}, Color::Bytes(255, 200, 60), ORDER_PENGUIN);

    auto* cry = root->AddComponent<AudioSource>();
    cry->SetClip("powers/penguin_cry");
    auto* penguin = root->AddComponent<PenguenKamikazeHandler>();
    penguin->Damage = 6;
    penguin->JumpSpeedMin = 80;
    penguin->JumpSpeedMax = 130;
    penguin->EnemyTexture = PENGUIN_ENEMY_SKIN;
    penguin->ExplodeEffect = "explosion";
    penguin->rigidBody = rb;
    penguin->audioSource = cry;
    return root;
}

// A yellow duck diving beak first.
GameObject* BuildDuck() {
    GameObject* root = GameObject::Create(DUCK_TARGET);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->SetMass(0.4f);
    rb->SetBullet(true);
    ColliderDef shape = ColliderDef::Circle(0.45f);
    shape.isTrigger = true;
    root->AddComponent<Collider>(shape);

    const Color yellow = Color::Bytes(255, 214, 48);
    GameObject* body = Part(root, "Body", {0, 0.15f, 0}, S::Egg, {0.8f, 1.1f}, yellow, ORDER_FLYING);
    body->transform.SetLocalEulerAngles({0, 0, 180});
    Part(root, "Head", {0, -0.48f, 0.01f}, S::Circle, {0.62f, 0.62f}, yellow, ORDER_FLYING);
    Polygon(Child(root, "Beak", {0, -0.82f, 0.02f}), {{-0.16f, 0.08f}, {0.16f, 0.08f}, {0, -0.2f}},
            Color::Bytes(255, 130, 20), ORDER_FLYING);
    for (float side : {-0.14f, 0.14f})
        Part(root, "Eye", {side, -0.5f, 0.02f}, S::Circle, {0.1f, 0.1f}, Color::Black(), ORDER_FLYING);
    for (float side : {-1.f, 1.f})
        Polygon(Child(root, "Wing", {side * 0.38f, 0.3f, 0.015f}),
                {{0, -0.25f}, {side * 0.45f, 0.35f}, {side * 0.1f, 0.3f}}, Color::Bytes(236, 178, 30), ORDER_FLYING);

    auto* cry = root->AddComponent<AudioSource>();
    auto* duck = root->AddComponent<DuckTargetObject>();
    duck->Damage = 2;
    duck->ExplodeEffect = "explosion";
    duck->TargetEffect = "target_marker";
    duck->ExplodeSound = "powers/duck_explode";
    duck->FlySound = {"powers/duck_fly1", "powers/duck_fly2"};
    duck->rigidBody = rb;
    duck->audioSource = cry;
    return root;
}

}  // namespace

void RegisterPenguinTemplates() {
    AddTemplate(PENGUIN_FIGHTER, BuildPenguin);
    Resources::Register<RgbaImage>(PENGUIN_SKIN, [] {
        return std::make_shared<RgbaImage>(PaintPenguinSkin(Color::Bytes(34, 40, 58)));
    });
    Resources::Register<RgbaImage>(PENGUIN_ENEMY_SKIN, [] {
        return std::make_shared<RgbaImage>(PaintPenguinSkin(Color::Bytes(120, 28, 36)));
    });
}

void RegisterDuckTemplates() { AddTemplate(DUCK_TARGET, BuildDuck); }

Template DuckTarget() { return {DUCK_TARGET, BuildDuck}; }

}  // namespace kav::PowerTemplates
