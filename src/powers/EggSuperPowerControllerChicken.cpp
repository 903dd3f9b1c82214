// The chicken's super jump: the chicken rises above the opponent, who is held
// in the air, turns its head at it and drills down into it. Every race
// without a power of its own uses it too.

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/engine/Rigidbody.h"
#include "platform/engine/Tween.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {
constexpr float RISE_SIDE_OFFSET = 8;
constexpr float RISE_HEIGHT = 6;
constexpr float RISE_X_LIMIT = 18;
constexpr float RISE_DURATION = 1.0f;
constexpr float CAMERA_STOP_DELAY = 0.7f;
constexpr float AIM_DELAY = 0.2f;
constexpr float AIM_DURATION = 2.45f;
constexpr float SHAKE_DELAY = 1.3f;
constexpr float SHAKE_DURATION = 1.3f;
constexpr float SHAKE_STRENGTH = 0.15f;
constexpr float LINE_EFFECT_STRENGTH = 1.6f;
constexpr float DIVE_AT = 2.7f;
constexpr float DRILL_TURN = 0.22f;
constexpr float DRILL_TURN_DURATION = 0.2f;
constexpr float POWER_END_AFTER_DIVE = 1.0f;
}  // namespace

void EggSuperPowerController::PlayChickenPower() {
    EggSuperPowerController* opponent = OpponentController();
    GameObject* otherEgg = OpponentEggObject();
    if (!opponent || !otherEgg) {
        Log::Warn("EggSuperPowerController on \"{}\": no opponent egg for the chicken power", gameObject()->name);
        return;
    }
    PlayAnnouncerSound(ChickenSoundFXHalo);
    PowerActive = true;
    PowerImmunityOn = true;
    FrozenFromPower = true;
    SuperSpeedPossible = true;

    opponent->FreezeInAir(true);
    SetFlyTrail(gameObject(), false);
    SetFlyTrail(otherEgg, false);

    Invoke("SuperBonusEffectStart", CAMERA_STOP_DELAY, [this] { SuperBonusEffectStart(); });
    StartCoroutine(PlayEffectLocal(ChickenPowerEffect, CAMERA_STOP_DELAY));
    if (Rigidbody* body = rigidbody.get()) body->SetKinematic(true);

    // Rise to the side of the opponent on which the chicken already stands,
    // kept inside the arena.
    const Vector3 o = otherEgg->transform.position();
    const Vector3 p = transform().position();
    Vector3 target;
    target.x = (o.x - p.x < 0) ? o.x + RISE_SIDE_OFFSET : o.x - RISE_SIDE_OFFSET;
    target.x = Mathf::Clamp(target.x, -RISE_X_LIMIT, RISE_X_LIMIT);
    target.y = o.y + RISE_HEIGHT;
    target.z = o.z;
    Tweens::Move(gameObject(), target, RISE_DURATION).SetEase(Ease::InOutSine);

    // The head points along the line from the rise target down to the opponent.
    const float a = std::atan2(o.y - (o.y + RISE_HEIGHT), target.x - o.x) * RAD2DEG;
    Tweens::RotateZ(gameObject(), 90 - a, AIM_DURATION).SetDelay(AIM_DELAY).SetEase(Ease::OutQuart);
    Tweens::ShakePosition(gameObject(), SHAKE_DURATION, {SHAKE_STRENGTH, SHAKE_STRENGTH, 0}).SetDelay(SHAKE_DELAY);
    StartSuperBonusLines(a, LINE_EFFECT_STRENGTH);
    StartCoroutine(ChickenSuperJump(Ref<GameObject>(otherEgg), DIVE_AT));
}

Routine EggSuperPowerController::ChickenSuperJump(Ref<GameObject> otherEgg, float delayTime) {
    co_await Wait(delayTime - DRILL_TURN);
    PlayOwnSound(ChickenSoundFXDrill);
    if (GameObject* other = otherEgg.get()) {
        // Aim at where the opponent is now: it may have been nudged while held.
        const Vector3 o = other->transform.position();
        const Vector3 p = transform().position();
        const float a = std::atan2(o.y - p.y, p.x - o.x) * RAD2DEG;
        const float z = 90 - ((90 - a < 0) ? a - 360 : a);
        Tweens::RotateZ(gameObject(), z, DRILL_TURN_DURATION).SetEase(Ease::OutQuart);
    }
    co_await Wait(DRILL_TURN);
    SuperBonusEffectStop();
    Invoke("stopChickenPower", POWER_END_AFTER_DIVE, [this] { stopChickenPower(); });
    if (EggSuperPowerController* opponent = OpponentController()) opponent->FreezeInAir(false);
    if (Rigidbody* body = rigidbody.get()) body->SetKinematic(false);
    EggSuperJump();
}

void EggSuperPowerController::stopChickenPower() {
    FrozenFromPower = false;
    PowerImmunityOn = false;
    SuperSpeedPossible = false;
    CleanAfterPower();
    PowerActive = false;
}

}  // namespace kav
