/*
 * Builds a coin from three stacked discs whose one rigid body and one circular collider sit on the
 * root, so the two child discs are looks only and move with it.
 */
#include "fight/ScatteredCoin.h"

#include "fight/CollectableCoinHandler.h"
#include "fight/EggTemplates.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace kav::ScatteredCoin {

using namespace EggTemplates;

GameObject* Build() {
    GameObject* coin = GameObject::Create("Coin");
    coin->tag = "Coin";
    coin->layer = COIN_LAYER;
    auto* rim = coin->AddComponent<MeshRenderer>();
    rim->shape = MeshRenderer::Shape::Circle;
    rim->size = {COIN_RADIUS * 2, COIN_RADIUS * 2};
    rim->material().color = Color::Bytes(214, 150, 30);
    // Each disc is drawn one step above the last, starting just over the shells, so the face
    // covers the rim and the shine covers the face.
    rim->sortingOrder = SHELL_SORTING_ORDER + 1;
    GameObject* face = GameObject::Create("Face", &coin->transform);
    face->transform.SetLocalPosition({0, 0, 0.01f});
    auto* inner = face->AddComponent<MeshRenderer>();
    inner->shape = MeshRenderer::Shape::Circle;
    // Three quarters of the rim's diameter, which leaves a ring a quarter of the radius wide.
    inner->size = {COIN_RADIUS * 1.5f, COIN_RADIUS * 1.5f};
    inner->material().color = Color::Bytes(255, 212, 70);
    inner->sortingOrder = SHELL_SORTING_ORDER + 2;
    GameObject* shine = GameObject::Create("Shine", &coin->transform);
    // The centre lies about 0.42 radii out and the spot's own radius is 0.225, so it ends near
    // 0.65, inside the face's 0.75.
    shine->transform.SetLocalPosition({COIN_RADIUS * 0.3f, COIN_RADIUS * 0.3f, 0.02f});
    auto* spot = shine->AddComponent<MeshRenderer>();
    spot->shape = MeshRenderer::Shape::Circle;
    spot->size = {COIN_RADIUS * 0.45f, COIN_RADIUS * 0.45f};
    spot->material().color = Color::Bytes(255, 246, 200);
    spot->sortingOrder = SHELL_SORTING_ORDER + 3;

    auto* rb = coin->AddComponent<Rigidbody>();
    rb->SetMass(COIN_MASS);
    ColliderDef shape = ColliderDef::Circle(COIN_RADIUS);
    shape.restitution = 0.45f;
    shape.friction = 0.5f;
    coin->AddComponent<Collider>(shape);
    coin->AddComponent<CollectableCoinHandler>();
    return coin;
}

}  // namespace kav::ScatteredCoin
