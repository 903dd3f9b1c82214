/*
 * Turns an arena's layout into live objects in one pass; the layout is read while building, and
 * the objects then carry their own copies of its values. Build fixes the order of the steps and
 * keeps what later ones need: the two cameras and the spawn points are made early, then handed to
 * the fight manager and the effects. The helpers share no state, so whatever one step owes another
 * goes through local variables in Build.
 */
#include "fight/arena/ArenaBuilder.h"

#include "fight/CameraOffsetController.h"
#include "fight/EggTemplates.h"
#include "fight/GroundColliderController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "fight/arena/ArenaEffects.h"
#include "fight/arena/ArenaLayout.h"
#include "fight/hud/FightHud.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Template.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace kav::ArenaBuilder {

namespace {

// Multiplies channel by channel and keeps the alpha of c, so the light never changes how
// transparent a thing is. White under a light of (1, 0.97, 0.92) comes out as exactly that light.
Color Lit(Color c, Color light) { return {c.r * light.r, c.g * light.g, c.b * light.b, c.a}; }

MeshRenderer* AddQuad(GameObject* o, Vector2 size, Color color, const std::string& texture, int order) {
    auto* r = o->AddComponent<MeshRenderer>();
    r->shape = MeshRenderer::Shape::Quad;
    r->size = size;
    r->material().color = color;
    r->material().mainTexture = texture;
    r->sortingOrder = order;
    return r;
}

GameObject* MakeCamera(const char* name, Vector3 at, float zoom, Color background) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(at);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = zoom;
    cam->backgroundColor = background;
    return o;
}

void AddLayers(const ArenaLayout& a) {
    for (const ArenaLayout::Layer& l : a.layers) {
        GameObject* o = GameObject::Create(l.name);
        o->transform.SetPosition(l.position);
        AddQuad(o, l.size, Lit(l.tint, a.light), l.texture, l.sortingOrder);
        if (l.parallax) o->AddComponent<CameraOffsetController>();
    }
}

void AddProps(const ArenaLayout& a) {
    for (const ArenaLayout::Prop& p : a.props) {
        GameObject* o = GameObject::Create(p.name);
        o->transform.SetPosition(p.position);
        o->transform.SetRotationZ(p.rotation);
        auto* r = o->AddComponent<MeshRenderer>();
        r->size = p.size;
        r->points = p.points;
        r->sortingOrder = p.sortingOrder;
        r->material().color = Lit(p.color, a.light);
        r->material().mainTexture = p.texture;
        switch (p.shape) {
            case ArenaLayout::Prop::Shape::Quad: r->shape = MeshRenderer::Shape::Quad; break;
            case ArenaLayout::Prop::Shape::Circle: r->shape = MeshRenderer::Shape::Circle; break;
            case ArenaLayout::Prop::Shape::Polygon: r->shape = MeshRenderer::Shape::Polygon; break;
        }
    }
}

// Drawn over the eggs: they rise out of the ground at the start of a round.
constexpr int FLOOR_SORTING_ORDER = 30;
// Independent of the collider's depth: with the floor at −8 the painted face reaches down to
// −13.2, while a box 3 deep ends at −11.
constexpr float FLOOR_FACE_HEIGHT = 5.2f;

void AddFloor(const ArenaLayout& a) {
    // Reaches 4 units past the outer face of each wall, so no gap opens between floor and wall.
    // With wallInner 19.6 and wallThickness 1 it is 2 * 20.6 + 8 = 49.2.
    const float width = 2 * (a.wallInner + a.wallThickness) + 8;
    GameObject* floor = GameObject::Create(FLOOR);
    floor->tag = "Ground";
    // The box is centred on its object, so the object is lowered by half the depth to bring the
    // top face to floorTop: −8 − 1.5 = −9.5, for a box from −11 to −8.
    floor->transform.SetPosition({0, a.floorTop - a.floorDepth * 0.5f, 0});
    ColliderDef box = ColliderDef::Box({width * 0.5f, a.floorDepth * 0.5f});
    box.friction = a.floorFriction;
    box.restitution = a.floorRestitution;
    floor->AddComponent<Collider>(box);
    auto* dust = floor->AddComponent<GroundColliderController>();
    dust->smokeEffect = a.floorSmokeEffect;
    dust->hayEffect = a.floorHayEffect;

    GameObject* face = GameObject::Create("Ground Face", &floor->transform);
    face->transform.SetPosition({0, a.floorTop - FLOOR_FACE_HEIGHT * 0.5f, 1});
    // With a texture the base colour is white, so the picture is tinted by the light alone;
    // floorColor counts only when no texture is set.
    AddQuad(face, {width, FLOOR_FACE_HEIGHT}, Lit(a.floorTexture.empty() ? a.floorColor : Color::White(), a.light),
            a.floorTexture, FLOOR_SORTING_ORDER);
}

void AddWalls(const ArenaLayout& a) {
    for (float side : {1.f, -1.f}) {
        GameObject* wall = GameObject::Create(side > 0 ? "Border Left" : "Border Right");
        wall->tag = "Border";
        // Half a thickness is added so that the inner face lands on wallInner: 19.6 + 0.5 = 20.1.
        // The foot rests on floorTop. The walls are colliders only; what is seen there comes from
        // the layout's props.
        wall->transform.SetPosition({side * (a.wallInner + a.wallThickness * 0.5f), a.floorTop + a.wallHeight * 0.5f, 0});
        ColliderDef box = ColliderDef::Box({a.wallThickness * 0.5f, a.wallHeight * 0.5f});
        box.friction = a.wallFriction;
        box.restitution = a.wallRestitution;
        wall->AddComponent<Collider>(box);
    }
}

GameObject* AddSpawnPoint(const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform.SetPosition(at);
    return o;
}

// The end-of-match screen and the pause come with the menus: an arena built
// without them (the simulation, a fight test) plays on and rematches.
void AddScreensAfterMatch() {
    if (!MatchManager::ShowScreensAfterMatch) return;
    // A template that is not registered is skipped, so each screen is optional on its own.
    for (const char* name :
         {MatchManager::END_SCREEN_TEMPLATE, MatchManager::PAUSE_TEMPLATE, MatchManager::TUTORIAL_TEMPLATE})
        if (auto t = Resources::TryLoad<Template>(name)) t->Instantiate();
}

}  // namespace

void Build(Scene& scene, const ArenaLayout& a) {
    scene.physics().SetGravity(a.gravity);
    EggTemplates::ConfigureLayers(scene.physics());

    GameObject* camera = MakeCamera(MAIN_CAMERA, a.cameraStart, a.cameraZoom, a.skyColor);
    GameObject* versus = MakeCamera(VERSUS_CAMERA, a.versusCameraPosition, a.versusCameraZoom, a.skyColor);
    // Stays off until something turns it on through fight->versusCamera, so the main camera has
    // the view at first.
    versus->SetActive(false);

    AddLayers(a);
    AddProps(a);
    AddFloor(a);
    AddWalls(a);
    GameObject* spawn1 = AddSpawnPoint(SPAWN_POINT_1, a.spawnPoint1);
    GameObject* spawn2 = AddSpawnPoint(SPAWN_POINT_2, a.spawnPoint2);

    // The fight's own objects: the match first, so that a new match has
    // begun before the fight scene manager builds its eggs.
    GameObject* hud = FightHud::Build();
    GameObject::Create("MatchManager")->AddComponent<MatchManager>();
    auto* fight = GameObject::Create("GameManager")->AddComponent<GameManager>();
    fight->SpawnPoint1 = Ref<GameObject>(spawn1);
    fight->SpawnPoint2 = Ref<GameObject>(spawn2);
    fight->SameEggOpponentColor = a.sameEggOpponentColor;
    fight->versusCamera = Ref<GameObject>(versus);
    // Comes after the wiring because it needs the camera, the HUD and the fight manager to exist:
    // it puts the follower on the camera and stores it in fight->cameraScript.
    ArenaEffects::Build(a, *camera, hud, *fight);
    AddScreensAfterMatch();
}

}  // namespace kav::ArenaBuilder
