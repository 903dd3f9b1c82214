/*
 * Registers two trail templates for a flying egg: a streak drawn by FlyEffectChicken, and a
 * particle effect looked up by name and driven by FlyEffectParticle.
 */
#include "platform/engine/GameObject.h"
#include "platform/render/ParticleEffects.h"
#include "powers/FlyEffectChicken.h"
#include "powers/FlyEffectParticle.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"
#include "powers/content/ShapeKit.h"

namespace kav::PowerTemplates {

namespace {

GameObject* BuildStreak() {
    GameObject* root = GameObject::Create(FLY_TRAIL);
    auto* trail = root->AddComponent<FlyEffectChicken>();
    trail->trailColor = Color(1, 0.97f, 0.85f, 0.7f);
    trail->width = 0.55f;
    trail->sortingOrder = ORDER_TRAIL;
    return root;
}

// A trail of soft particles left in the air behind the egg.
GameObject* BuildSparks() {
    // If the effect is not found or yields no object, a bare object takes its place, so the recipe
    // still returns a root that carries FlyEffectParticle.
    const Template* effect = ParticleEffects::Find("fly_trail");
    GameObject* root = effect ? effect->Instantiate() : nullptr;
    if (!root) root = GameObject::Create(FLY_TRAIL_SPARKS);
    // An instance of the effect may bear another name; both paths end with this one.
    root->name = FLY_TRAIL_SPARKS;
    root->AddComponent<FlyEffectParticle>();
    return root;
}

}  // namespace

void RegisterFlyTrailTemplates() {
    AddTemplate(FLY_TRAIL, BuildStreak);
    AddTemplate(FLY_TRAIL_SPARKS, BuildSparks);
}

}  // namespace kav::PowerTemplates
