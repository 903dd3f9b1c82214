#include "platform/engine/GameObject.h"
#include "powers/FlyEffectChicken.h"
#include "powers/content/AddTemplate.h"
#include "powers/content/PowerTemplates.h"

namespace kav::PowerTemplates {

namespace {

GameObject* BuildStreak() {
    GameObject* root = GameObject::Create(FLY_TRAIL);
    auto* trail = root->AddComponent<FlyEffectChicken>();
    trail->trailColor = Color(1, 0.97f, 0.85f, 0.7f);
    trail->width = 0.55f;
    return root;
}

}  // namespace

void RegisterFlyTrailTemplates() { AddTemplate(FLY_TRAIL, BuildStreak); }

}  // namespace kav::PowerTemplates
