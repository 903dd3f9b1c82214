// The duck power on the controller's side: the duck egg settles on the ground
// behind its shield and calls down diving ducks (DuckTargetObject) — where
// the player taps, or, for the computer, where the player was at its
// previous shot.

#include "fight/EggController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "powers/DuckTargetObject.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
constexpr float DUCK_BURST_DELAY = 0.7f;
/// At most ten of the player's ducks a second.
constexpr float PLAYER_DUCK_GAP = 0.1f;

// AIDiff is −7 until the computer fighter's difficulty has been read (and
// stays so without one); the duck's timing and aim take it as a difficulty.
float Difficulty(float aiDiff) { return Mathf::Clamp01(aiDiff); }
}  // namespace

void EggSuperPowerController::PlayDuckPower() {
    DuckTargetObject::NumberOfEggsHit = 0;
    PlayOwnSound(DuckSoundFloak);
    if (DuckTargetPref.build) Pool::CreatePool(DuckTargetPref);

    PowerImmunityOn = true;
    PowerActive = true;
    FrozenFromPower = true;
    SetBodyKinematic(true);
    if (EggSuperPowerController* other = OpponentController()) other->LostAIMode = true;

    Vector3 ground;
    SettleOnGround(ground);

    AIShootTime = Time::time + Random::Range(0.f, 1 - Difficulty(AIDiff));
    if (EggController* target = OpponentEgg()) LastPos = target->transform().position();
    DuckPowerActive = true;
    Invoke("StopDuckPower", DuckPowerDuration, [this] { StopDuckPower(); });

    StartCoroutine(PlayEffectLocal(ChickenPowerEffect, DUCK_BURST_DELAY));
    ShowShield(true);
}

void EggSuperPowerController::DuckUpdate() {
    if (Time::time <= AIShootTime) return;
    const float z = transform().position().z;
    if (SteeredByPerson()) {
        Vector2 tapped;
        if (!OwnerTapped(tapped)) return;
        Camera* camera = Camera::main();
        if (!camera) return;
        Vector3 world = camera->ScreenToWorldPoint(tapped);
        SendDuck({world.x, world.y, z});
        AIShootTime = Time::time + PLAYER_DUCK_GAP;
        return;
    }
    const float d = Difficulty(AIDiff);
    AIShootTime = Time::time + Random::Range(0.1f, 1 - 0.8f * d);
    LastPos.x += Random::Range(0.1f, 2 - 1.4f * d);
    LastPos.y += Random::Range(0.1f, 2 - 1.4f * d);
    SendDuck(LastPos);
    if (EggController* target = OpponentEgg()) LastPos = target->transform().position();
}

void EggSuperPowerController::SendDuck(Vector3 target) {
    if (!DuckTargetPref.build) return;
    GameObject* duck = Pool::Spawn(DuckTargetPref, target);
    if (auto* diver = duck ? duck->GetComponent<DuckTargetObject>() : nullptr)
        diver->PlayAnimationOnTouch(target, rigidbody.get());
}

void EggSuperPowerController::ReceiveRemoteDuckTouch(float x, float y) {
    SendDuck({-x, y, transform().position().z});
}

void EggSuperPowerController::StopDuckPower() {
    FrozenFromPower = false;
    SetBodyKinematic(false);
    DuckPowerActive = false;
    if (EggSuperPowerController* other = OpponentController()) other->LostAIMode = false;
    NudgeUp();
    ShowShield(false);
    CleanAfterPower();
    PowerActive = false;
    PowerImmunityOn = false;
}

}  // namespace kav
