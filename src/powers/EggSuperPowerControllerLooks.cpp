// What the owl, parrot, penguin, duck and chameleon powers share: the egg's
// look (its shell material swapped or the shell hidden), the fight HUD, the
// body held still and let go, the shield, and settling on the ground.

#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/hud/HudCloseingHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

EggController* EggSuperPowerController::MyEgg() const { return gameObject()->GetComponent<EggController>(); }

EggController* EggSuperPowerController::OpponentEgg() const {
    GameObject* other = OpponentEggObject();
    return other ? other->GetComponent<EggController>() : nullptr;
}

MeshRenderer* EggSuperPowerController::HoldShellRenderer() {
    if (!tempMeshHolder) tempMeshHolder = VisibleBody().gameObject()->GetComponentInChildren<MeshRenderer>(true);
    if (!tempMeshHolder) Log::Warn("EggSuperPowerController on \"{}\": the egg has no shell renderer", gameObject()->name);
    return tempMeshHolder.get();
}

void EggSuperPowerController::WearMaterial(const Material& look, int sortingOrder) {
    MeshRenderer* shell = HoldShellRenderer();
    if (!shell) return;
    tempMaterialHolder = shell->material();
    shell->material() = look;
    // A hit flash fades back to the egg's colour: while the look is worn,
    // that is the look's, or a blow would bring the egg's own back too soon.
    if (EggController* egg = MyEgg()) {
        if (!wearing_) tempColorInitial_ = egg->colorInitial;
        egg->colorInitial = look.color;
    }
    wearing_ = true;
    tempSortingOrder_ = KEEP_SORTING_ORDER;
    if (sortingOrder != KEEP_SORTING_ORDER) {
        tempSortingOrder_ = shell->sortingOrder;
        shell->sortingOrder = sortingOrder;
    }
}

void EggSuperPowerController::RestoreMaterial() {
    MeshRenderer* shell = tempMeshHolder.get();
    if (!shell) return;
    shell->material() = tempMaterialHolder;
    if (wearing_)
        if (EggController* egg = MyEgg()) {
            egg->colorInitial = tempColorInitial_;
            // Saved in the middle of a flash, the material holds a flash tint.
            shell->material().color = tempColorInitial_;
        }
    wearing_ = false;
    if (tempSortingOrder_ != KEEP_SORTING_ORDER) shell->sortingOrder = tempSortingOrder_;
    tempSortingOrder_ = KEEP_SORTING_ORDER;
}

void EggSuperPowerController::SetShellVisible(bool visible) {
    if (MeshRenderer* shell = HoldShellRenderer()) shell->SetEnabled(visible);
}

void EggSuperPowerController::HideFromPlayer(bool hidden) {
    SetShellVisible(!hidden);
    JumpEffectsActive = !hidden;
    SetFightHudVisible(!hidden);
}

void EggSuperPowerController::SetFightHudVisible(bool visible) {
    // A round that has ended hides the HUD for good; a power ending after it
    // must not bring it back.
    if (visible && !GameManager::GameInProgress) return;
    if (auto* closer = Singleton<HudCloseingHelper>::TryInstance())
        if (GameObject* hud = closer->HudComonent.get()) hud->SetActive(visible);
}

void EggSuperPowerController::SetBodyKinematic(bool kinematic) {
    if (Rigidbody* body = rigidbody.get()) body->SetKinematic(kinematic);
}

void EggSuperPowerController::NudgeUp() {
    if (Rigidbody* body = rigidbody.get()) body->AddForce({0, 1});
}

void EggSuperPowerController::ShowShield(bool show) {
    if (show) {
        if (!ShielfPrefInstance)
            if (GameObject* shield = Pool::Spawn(ShielfPref, transform().position(), 0, &transform())) {
                shield->transform.SetLocalPosition({0, 0, 0});
                ShielfPrefInstance = shield;
            }
        ShildEffectOn = true;
        return;
    }
    if (GameObject* shield = ShielfPrefInstance.get()) Pool::Recycle(shield);
    ShielfPrefInstance.reset();
    ShildEffectOn = false;
}

bool EggSuperPowerController::SettleOnGround(Vector3& groundPoint) {
    groundPoint = {0, 0, 0};
    Scene* scene = gameObject()->scene();
    if (!scene) return false;
    Vector3 from = transform().position();
    auto hit = scene->physics().RayCast(from.xy(), {0, -1}, GROUND_RAY_LENGTH, GROUND_RAY_MASK, false);
    if (!hit) return false;
    groundPoint = {hit->point.x, hit->point.y, from.z};
    Tweens::Move(gameObject(), groundPoint + Vector3{0, 1, 0}, SETTLE_MOVE_TIME).SetEase(Ease::InOutSine);
    Tweens::RotateZ(gameObject(), 0, SETTLE_TURN_TIME).SetEase(Ease::OutQuart);
    return true;
}

}  // namespace kav
