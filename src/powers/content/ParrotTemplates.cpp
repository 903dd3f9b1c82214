#include "platform/audio/AudioSource.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"
#include "powers/ParrotBombHandler.h"
#include "powers/PirateCanonHandler.h"
#include "powers/PriteShipHandler.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

namespace {

using S = MeshRenderer::Shape;

const Color WOOD = Color::Bytes(128, 78, 42);
const Color WOOD_DARK = Color::Bytes(84, 50, 28);
const Color WOOD_LIGHT = Color::Bytes(170, 112, 62);
const Color IRON = Color::Bytes(48, 50, 58);
const Color SAIL = Color::Bytes(246, 238, 214);

/// The ship's height and depth: sunk in the floor, behind the eggs, its bow
/// toward −x. Its x is set as it comes in, before the parrot's opponent.
constexpr Vector3 SHIP_POSITION{7.5f, -8.5f, -1.5f};
constexpr float SHIP_SCALE = 0.75f;
/// A bomb from any of the three cannons (muzzle speed 18 along x, 2 up) comes
/// down about 11 units ahead of the ship's origin, at an egg's height on the
/// floor: the ship stands that far from the opponent.
constexpr float SHIP_OPPONENT_DISTANCE = 11;
/// The stern reaches 4.2 units behind the origin: inside the walls at ±20.3.
constexpr float SHIP_MAX_X = 16;

// One cannon: a gun port (open until it fires, then shut), a carriage and
// a barrel toward −x that recoils to local x 27 under its mount.
PirateCanonHandler* BuildCannon(GameObject* ship, const char* name, Vector3 at) {
    GameObject* cannon = Child(ship, name, at);
    auto* handler = cannon->AddComponent<PirateCanonHandler>();
    GameObject* open = Part(cannon, "HatchOpen", {0.3f, -0.55f, -0.02f}, S::Quad, {1.3f, 1.0f}, Color::Bytes(24, 16, 10),
                            ORDER_SHIP);
    Part(open, "Frame", {0, 0, -0.01f}, S::Quad, {1.5f, 1.2f}, WOOD_LIGHT, ORDER_SHIP);
    GameObject* closed = Part(cannon, "HatchClose", {0.3f, -0.55f, -0.02f}, S::Quad, {1.5f, 1.2f}, WOOD_DARK, ORDER_SHIP);
    Part(closed, "Plank", {0, 0.2f, 0.01f}, S::Quad, {1.5f, 0.08f}, WOOD, ORDER_SHIP);
    Part(closed, "Plank", {0, -0.2f, 0.01f}, S::Quad, {1.5f, 0.08f}, WOOD, ORDER_SHIP);
    closed->SetActive(false);
    handler->HatchOpen = open;
    handler->HatchClose = closed;

    // The mount puts the barrel's rest at local x 26.4, so the recoil to 27
    // throws it 0.6 back.
    GameObject* mount = Child(cannon, "BarrelMount", {-26.4f, 0, 0});
    GameObject* barrel = Child(mount, "Canon", {26.4f, 0, 0});
    Part(barrel, "Barrel", {-1.3f, 0, 0.02f}, S::Quad, {2.4f, 0.52f}, IRON, ORDER_SHIP);
    Part(barrel, "Muzzle", {-2.5f, 0, 0.03f}, S::Quad, {0.3f, 0.7f}, IRON, ORDER_SHIP);
    Part(barrel, "Breech", {0, 0, 0.03f}, S::Circle, {0.72f, 0.72f}, IRON, ORDER_SHIP);
    Part(barrel, "Band", {-1.7f, 0, 0.03f}, S::Quad, {0.14f, 0.6f}, Color::Bytes(180, 150, 60), ORDER_SHIP);
    handler->Canon = barrel;

    Part(cannon, "Carriage", {-0.2f, -0.35f, 0.01f}, S::Quad, {1.3f, 0.45f}, WOOD_DARK, ORDER_SHIP);
    Part(cannon, "Wheel", {-0.65f, -0.55f, 0.04f}, S::Circle, {0.45f, 0.45f}, WOOD_DARK, ORDER_SHIP);
    Part(cannon, "Wheel", {0.25f, -0.55f, 0.04f}, S::Circle, {0.45f, 0.45f}, WOOD_DARK, ORDER_SHIP);
    return handler;
}

GameObject* BuildShip() {
    GameObject* ship = GameObject::Create(PIRATE_SHIP);
    ship->transform.SetPosition(SHIP_POSITION);
    ship->transform.SetLocalScale({SHIP_SCALE, SHIP_SCALE, 1});

    // The hull: a wide keel rising to a stepped stern castle on the +x side.
    Polygon(Child(ship, "Hull", {0, 0, 0}), {{-5.2f, 3.4f}, {-3.8f, 0}, {4.6f, 0}, {5.6f, 3.4f}}, WOOD, ORDER_SHIP);
    Polygon(Child(ship, "Keel", {0, 0, 0.01f}), {{-4.0f, 0.6f}, {-3.8f, 0}, {4.6f, 0}, {4.9f, 0.6f}}, WOOD_DARK,
            ORDER_SHIP);
    for (int i = 0; i < 3; ++i)
        Part(ship, "Strake", {0.2f, 1.1f + 0.8f * static_cast<float>(i), 0.01f}, S::Quad, {9.6f, 0.07f}, WOOD_DARK,
             ORDER_SHIP);
    Part(ship, "Castle", {3.3f, 4.6f, 0}, S::Quad, {4.6f, 2.4f}, WOOD, ORDER_SHIP);
    Part(ship, "CastleTop", {4.4f, 7.0f, 0}, S::Quad, {2.4f, 2.4f}, WOOD, ORDER_SHIP);
    Part(ship, "Rail", {-1.6f, 3.55f, 0.01f}, S::Quad, {7.4f, 0.3f}, WOOD_LIGHT, ORDER_SHIP);
    Part(ship, "Rail", {3.3f, 5.85f, 0.01f}, S::Quad, {4.6f, 0.25f}, WOOD_LIGHT, ORDER_SHIP);
    Part(ship, "Rail", {4.4f, 8.25f, 0.01f}, S::Quad, {2.4f, 0.25f}, WOOD_LIGHT, ORDER_SHIP);
    Part(ship, "Lantern", {5.3f, 8.9f, 0.02f}, S::Circle, {0.45f, 0.45f}, Color::Bytes(255, 210, 90), ORDER_SHIP);

    // Mast, sails and the black flag.
    Part(ship, "Mast", {-1.2f, 8.6f, -0.02f}, S::Quad, {0.35f, 10.4f}, WOOD_DARK, ORDER_SHIP);
    Polygon(Child(ship, "Sail", {-1.2f, 9.7f, -0.01f}), {{-3.0f, 2.2f}, {-3.4f, -2.0f}, {3.4f, -2.0f}, {3.0f, 2.2f}},
            SAIL, ORDER_SHIP);
    Polygon(Child(ship, "TopSail", {-1.2f, 12.9f, -0.01f}), {{-2.0f, 0.9f}, {-2.3f, -0.9f}, {2.3f, -0.9f}, {2.0f, 0.9f}},
            SAIL, ORDER_SHIP);
    Part(ship, "SailStripe", {-1.2f, 9.4f, 0}, S::Quad, {6.6f, 0.5f}, Color::Bytes(196, 52, 44), ORDER_SHIP);
    GameObject* flag = Part(ship, "Flag", {-2.1f, 14.3f, 0}, S::Quad, {1.8f, 1.1f}, Color::Bytes(22, 22, 26), ORDER_SHIP);
    Part(flag, "Skull", {0, 0.1f, 0.01f}, S::Circle, {0.5f, 0.5f}, Color::White(), ORDER_SHIP);
    Part(flag, "Bones", {0, -0.25f, 0.01f}, S::Quad, {0.9f, 0.1f}, Color::White(), ORDER_SHIP, 25);
    Part(flag, "Bones", {0, -0.25f, 0.01f}, S::Quad, {0.9f, 0.1f}, Color::White(), ORDER_SHIP, -25);

    auto* handler = ship->AddComponent<PriteShipHandler>();
    // Three cannons on three decks, the highest (fired first) at the stern.
    handler->Cannon1 = BuildCannon(ship, "Cannon1", {-2.0f, 4.2f, 0.2f});
    handler->Cannon2 = BuildCannon(ship, "Cannon2", {1.4f, 6.45f, 0.2f});
    handler->Cannon3 = BuildCannon(ship, "Cannon3", {4.4f, 8.85f, 0.2f});
    handler->AllMightyFlightSpeed = 8;
    handler->OpponentDistance = SHIP_OPPONENT_DISTANCE;
    handler->MaxShipX = SHIP_MAX_X;
    handler->ParrotBombPref = PARROT_BOMB;
    handler->ShootEffectPref = "muzzle_flash";
    auto* shot = ship->AddComponent<AudioSource>();
    shot->SetClip("powers/cannon");
    handler->ShootSoundFX = shot;
    return ship;
}

GameObject* BuildBomb() {
    GameObject* bomb = GameObject::Create(PARROT_BOMB);
    auto* rb = bomb->AddComponent<Rigidbody>();
    rb->SetMass(0.5f);
    rb->SetBullet(true);
    ColliderDef shape = ColliderDef::Circle(0.34f);
    shape.isTrigger = true;
    bomb->AddComponent<Collider>(shape);
    Shape(bomb, S::Circle, {0.7f, 0.7f}, Color::Bytes(34, 34, 40), ORDER_FLYING);
    Part(bomb, "Shine", {0.12f, 0.13f, 0.01f}, S::Circle, {0.2f, 0.2f}, Color(1, 1, 1, 0.55f), ORDER_FLYING);
    Part(bomb, "Fuse", {-0.05f, 0.4f, 0.01f}, S::Quad, {0.08f, 0.22f}, Color::Bytes(200, 170, 110), ORDER_FLYING);
    Part(bomb, "Spark", {-0.05f, 0.53f, 0.02f}, S::Circle, {0.16f, 0.16f}, Color::Bytes(255, 200, 60), ORDER_FLYING);
    auto* handler = bomb->AddComponent<ParrotBombHandler>();
    handler->Damage = 9;
    handler->DizzyDuration = 1.5f;
    handler->ShootingVelocity = {-18, 2, 0};
    handler->ExplodeEffect = "explosion";
    handler->ExplodeSound = "powers/bomb";
    return bomb;
}

// A pirate's black patch over one eye, with its strap across the shell.
GameObject* BuildEyePatch() {
    GameObject* patch = GameObject::Create(EYE_PATCH);
    Part(patch, "Strap", {0, 0.42f, 0.3f}, S::Quad, {1.35f, 0.09f}, Color::Bytes(20, 20, 24), ORDER_ON_EGG, -16);
    Part(patch, "Patch", {-0.22f, 0.36f, 0.32f}, S::Circle, {0.42f, 0.42f}, Color::Bytes(20, 20, 24), ORDER_ON_EGG);
    Part(patch, "Hat", {0, 1.0f, 0.3f}, S::Quad, {1.25f, 0.32f}, Color::Bytes(30, 28, 36), ORDER_ON_EGG);
    Part(patch, "HatCrown", {0, 1.28f, 0.3f}, S::Circle, {0.75f, 0.55f}, Color::Bytes(30, 28, 36), ORDER_ON_EGG);
    Part(patch, "HatSkull", {0, 1.25f, 0.31f}, S::Circle, {0.2f, 0.2f}, Color::White(), ORDER_ON_EGG);
    return patch;
}

}  // namespace

void RegisterParrotTemplates() {
    AddTemplate(PIRATE_SHIP, BuildShip);
    AddTemplate(PARROT_BOMB, BuildBomb);
    AddTemplate(EYE_PATCH, BuildEyePatch);
}

Template EyePatch() { return {EYE_PATCH, BuildEyePatch}; }

}  // namespace kav::PowerTemplates
